#!/usr/bin/env bash
# Remakes every picture of the manual in docs/manual/pictures (and docs/help-window.png): it
# draws scenes with ImageMagick, fills them with patchfill-cli for the before/after pairs, and
# takes screenshots of the real program in an Xvfb server on display :12 (or $PICTURES_DISPLAY).
# Builds the two programs first when they are missing or out of date. Installs ImageMagick, Xvfb
# and xdotool when run as root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/common.sh"
build=$top/build
out=$top/docs/manual/pictures
display=${PICTURES_DISPLAY:-:12}

ensure_packages "${BUILD_PACKAGES[@]}" imagemagick xvfb xdotool

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"${JOBS:-2}" --target patchfill patchfill-cli
cli=$build/app/cli/patchfill-cli
app=$build/app/patchfill

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
cd "$work"

# Every picture is made twice: at the size the page shows it, and at twice that size as
# "<name>@2x.png", which the help window shows in its place on screens scaled to 200 % or more.
# The scenes are drawn at $1 times their size in the folder x$1, and the screenshots are taken
# with the program scaled by $1 on a screen large enough for both.
mkdir -p x1 x2

# Writes the picture $1 of x1 to the pages, at most $2 pixels wide (600 unless given) so that it
# fits the help window's page, and the same picture of x2 as its twin at exactly twice that size.
keep() {
    local name=$1 w h
    convert "x1/$name" -resize "${2:-600}x>" -strip "$out/$name"
    read -r w h <<< "$(identify -format '%w %h' "$out/$name")"
    convert "x2/$name" -resize "$((2 * w))x$((2 * h))!" -strip "$out/${name%.png}@2x.png"
}

# --- Scenes ------------------------------------------------------------------------------------
# Draws the scenes and fills them at $1 times their size. The shapes are given at the size 1;
# "scale" in the drawing commands enlarges them.
draw_scenes() {
    local s=$1
    local scale="scale $s,$s"
    cd "$work/x$s"
    # A brick wall with a grey kerb, a bush, and a dark brown pole (the object to remove) beside
    # the bush. No part of the window has the pole's colour: the screenshots find the pole by it.
    convert -size 160x107 pattern:bricks -scale $((300 * s))% \
        -crop $((480 * s))x$((320 * s))+0+0 +repage \
        -fill '#b5562f' -opaque black -fill '#e0c8a8' -opaque white bricks.png
    convert bricks.png \
        -fill '#2f7a2f' -draw "$scale circle 330,230 330,150" \
        -fill '#3f9a3a' -draw "$scale circle 305,200 305,150" \
        -draw "$scale circle 360,260 360,205" \
        -fill '#5fb84a' -draw "$scale circle 320,170 320,140" \
        -fill '#777777' -draw "$scale rectangle 0,300 480,320" \
        -fill '#4a3020' -draw "$scale rectangle 200,30 240,300" \
        -fill '#cc2222' -draw "$scale circle 220,30 220,15" wall.png
    convert -size $((480 * s))x$((320 * s)) xc:black \
        -fill white -draw "$scale rectangle 192,10 248,306" wall-mask.png
    convert -size $((480 * s))x$((320 * s)) xc:black \
        -fill white -draw "$scale rectangle 20,10 180,320" wall-donor.png

    # Grass rising across a brick wall, and the same pole standing across the edge between them.
    convert -size 240x160 xc: -seed 3 +noise Random \
        -channel R -fx 'r*0.15+0.2' -channel G -fx 'g*0.3+0.4' -channel B -fx 'b*0.1+0.1' \
        +channel -scale $((200 * s))% -blur 0x"$s" +dither -colors 32 grass.png
    convert grass.png bricks.png \
        \( -size $((480 * s))x$((320 * s)) xc:black \
           -fill white -draw "$scale polygon 0,0 480,0 480,90 0,250" \) -composite \
        -fill '#4a3020' -draw "$scale rectangle 205,30 255,310" \
        -fill '#cc2222' -draw "$scale circle 230,30 230,15" slope.png
    convert -size $((480 * s))x$((320 * s)) xc:black \
        -fill white -draw "$scale rectangle 196,10 264,316" slope-mask.png
    echo "[[0, $((250 * s)), $((480 * s)), $((90 * s))]]" > slope-guides.json

    # --- Before/after pairs --------------------------------------------------------------------
    # The marks drawn over a picture as the window shows them: the object red, the donor green.
    convert wall.png \
        -fill 'rgba(255,0,0,0.5)' -draw "$scale rectangle 192,10 248,306" \
        -fill 'rgba(0,200,0,0.35)' -draw "$scale rectangle 20,10 180,320" donor-before.png
    "$cli" --quiet --seed 1 wall.png wall-mask.png donor-without.png
    "$cli" --quiet --seed 1 --donor wall-donor.png wall.png wall-mask.png donor-after.png

    convert slope.png \
        -fill 'rgba(255,0,0,0.5)' -draw "$scale rectangle 196,10 264,316" \
        -stroke '#ffd700' -strokewidth 3 -draw "$scale line 0,250 480,90" guides-before.png
    "$cli" --quiet --seed 1 --guides slope-guides.json slope.png slope-mask.png guides-after.png
}
draw_scenes 1
draw_scenes 2
cd "$work"
for name in donor-before donor-without donor-after guides-before guides-after; do
    keep "$name.png"
done

# --- Screenshots of the program ----------------------------------------------------------------
mkdir -p home/.config/Norvane
printf '[Settings]\nShowFirstStartScreen=false\n' > home/.config/Norvane/Patchfill.conf
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config DISPLAY=$display
Xvfb "$display" -screen 0 3200x2000x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

# The id of the first visible window whose title matches $1, once it is there.
window_named() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}

# The main window scaled by $1, with the pole circled, in x$1/main-window.png, and in donor mode
# in x$1/donor-auto.png. Both show the same picture, which the window then zooms alike.
shoot_main_window() {
    local s=$1
    cd "$work/x$s"
    QT_SCALE_FACTOR=$s "$app" ../x1/wall.png > /dev/null 2>&1 &
    app_pid=$!
    main=$(window_named 'wall')
    xdotool windowmove "$main" 0 0 windowsize "$main" $((1000 * s)) $((700 * s))
    sleep 1

    # Circles the pole with the lasso; its box on the screen tells where to draw.
    import -window root screen.png
    box=$(convert screen.png -crop $((1000 * s))x$((700 * s))+0+0 +repage \
        -fill white +opaque '#4a3020' -fill black -opaque '#4a3020' -negate -trim \
        -format '%w %h %X %Y' info:)
    read -r w h x y <<< "${box//+/}"
    left=$((x - 8 * s)) right=$((x + w + 8 * s)) upper=$((y - 30 * s)) lower=$((y + h + 6 * s))
    xdotool windowfocus --sync "$main" key l
    xdotool mousemove "$left" "$upper" mousedown 1
    for point in "$right $upper" "$right $lower" "$left $lower" "$left $upper"; do
        read -r px py <<< "$point"
        xdotool mousemove "$px" "$py"
        sleep 0.1
    done
    xdotool mouseup 1
    xdotool mousemove $((990 * s)) $((690 * s))
    sleep 0.5
    import -window "$main" main-window.png

    # Donor mode shows the automatic donor area that the mark brought with it.
    xdotool windowfocus --sync "$main" key g
    sleep 0.5
    import -window "$main" donor-auto.png

    kill "$app_pid"
    wait "$app_pid" 2> /dev/null || true
}
shoot_main_window 1
shoot_main_window 2
cd "$work"
keep main-window.png 520
keep donor-auto.png 520

# The manual in its own window scaled by $1, as F1 opens it, in x$1/help-window.png.
shoot_help_window() {
    local s=$1
    cd "$work/x$s"
    QT_SCALE_FACTOR=$s "$app" ../x1/wall.png > /dev/null 2>&1 &
    app_pid=$!
    main=$(window_named 'wall')
    xdotool windowfocus --sync "$main" key F1
    help=$(window_named 'Patchfill Help')
    xdotool windowmove "$help" $((100 * s)) $((50 * s)) windowsize "$help" $((960 * s)) $((620 * s))
    sleep 1
    import -window "$help" help-window.png
    kill "$app_pid"
    wait "$app_pid" 2> /dev/null || true
}
# From a program built with the pictures above.
cmake --build "$build" -j"${JOBS:-2}" --target patchfill > /dev/null
shoot_help_window 1
shoot_help_window 2
cd "$work"
keep help-window.png 800
cp "$out/help-window.png" "$top/docs/help-window.png"

echo "pictures written to $out"
