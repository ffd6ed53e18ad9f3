#!/usr/bin/env bash
# Remakes every picture of the manual in docs/manual/pictures (and docs/help-window.png): it
# draws scenes with ImageMagick, fills them with patchfill-cli for the before/after pairs, and
# takes screenshots of the real program in an Xvfb server on display :12. Builds the two
# programs first when they are missing or out of date. Installs ImageMagick, Xvfb and xdotool
# when run as root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/common.sh"
build=$top/build
out=$top/docs/manual/pictures
display=:12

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

# Pictures for the pages: PNG, at most $3 pixels wide (600 unless given), so that they fit the
# help window's page.
keep() {
    convert "$1" -resize "${3:-600}x>" -strip "$out/$2"
}

# --- Scenes ------------------------------------------------------------------------------------
# A brick wall with a grey kerb, a bush, and a dark brown pole (the object to remove) beside the
# bush. No part of the window has the pole's colour: the screenshots find the pole by it.
convert -size 160x107 pattern:bricks -scale 300% -crop 480x320+0+0 +repage \
    -fill '#b5562f' -opaque black -fill '#e0c8a8' -opaque white bricks.png
convert bricks.png \
    -fill '#2f7a2f' -draw "circle 330,230 330,150" \
    -fill '#3f9a3a' -draw "circle 305,200 305,150" -draw "circle 360,260 360,205" \
    -fill '#5fb84a' -draw "circle 320,170 320,140" \
    -fill '#777777' -draw "rectangle 0,300 480,320" \
    -fill '#4a3020' -draw "rectangle 200,30 240,300" \
    -fill '#cc2222' -draw "circle 220,30 220,15" wall.png
convert -size 480x320 xc:black -fill white -draw "rectangle 192,10 248,306" wall-mask.png
convert -size 480x320 xc:black -fill white -draw "rectangle 20,10 180,320" wall-donor.png

# Grass rising across a brick wall, and the same pole standing across the edge between them.
convert -size 240x160 xc: -seed 3 +noise Random \
    -channel R -fx 'r*0.15+0.2' -channel G -fx 'g*0.3+0.4' -channel B -fx 'b*0.1+0.1' \
    +channel -scale 200% -blur 0x1 +dither -colors 32 grass.png
convert grass.png bricks.png \
    \( -size 480x320 xc:black -fill white -draw "polygon 0,0 480,0 480,90 0,250" \) -composite \
    -fill '#4a3020' -draw "rectangle 205,30 255,310" \
    -fill '#cc2222' -draw "circle 230,30 230,15" slope.png
convert -size 480x320 xc:black -fill white -draw "rectangle 196,10 264,316" slope-mask.png
echo '[[0, 250, 480, 90]]' > slope-guides.json

# --- Before/after pairs ------------------------------------------------------------------------
# The marks drawn over a picture as the window shows them: the object red, the donor green.
convert wall.png \
    -fill 'rgba(255,0,0,0.5)' -draw "rectangle 192,10 248,306" \
    -fill 'rgba(0,200,0,0.35)' -draw "rectangle 20,10 180,320" donor-before.png
"$cli" --quiet --seed 1 wall.png wall-mask.png donor-without.png
"$cli" --quiet --seed 1 --donor wall-donor.png wall.png wall-mask.png donor-after.png
keep donor-before.png donor-before.png
keep donor-without.png donor-without.png
keep donor-after.png donor-after.png

convert slope.png \
    -fill 'rgba(255,0,0,0.5)' -draw "rectangle 196,10 264,316" \
    -stroke '#ffd700' -strokewidth 3 -draw "line 0,250 480,90" guides-before.png
"$cli" --quiet --seed 1 --guides slope-guides.json slope.png slope-mask.png guides-after.png
keep guides-before.png guides-before.png
keep guides-after.png guides-after.png

# --- Screenshots of the program ----------------------------------------------------------------
mkdir -p home/.config/Norvane
printf '[Settings]\nShowFirstStartScreen=false\n' > home/.config/Norvane/Patchfill.conf
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config DISPLAY=$display
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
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

"$app" wall.png > /dev/null 2>&1 &
app_pid=$!
main=$(window_named 'wall')
xdotool windowmove "$main" 0 0 windowsize "$main" 1000 700
sleep 1

# Circles the pole with the lasso; its box on the screen tells where to draw.
import -window root screen.png
box=$(convert screen.png -crop 1000x700+0+0 +repage -fill white +opaque '#4a3020' \
    -fill black -opaque '#4a3020' -negate -trim -format '%w %h %X %Y' info:)
read -r w h x y <<< "${box//+/}"
left=$((x - 8)) right=$((x + w + 8)) upper=$((y - 30)) lower=$((y + h + 6))
xdotool windowfocus --sync "$main" key l
xdotool mousemove "$left" "$upper" mousedown 1
for point in "$right $upper" "$right $lower" "$left $lower" "$left $upper"; do
    read -r px py <<< "$point"
    xdotool mousemove "$px" "$py"
    sleep 0.1
done
xdotool mouseup 1
xdotool mousemove 990 690
sleep 0.5
import -window "$main" main-window.png
keep main-window.png main-window.png 520

# Donor mode shows the automatic donor area that the mark brought with it.
xdotool windowfocus --sync "$main" key g
sleep 0.5
import -window "$main" donor-auto.png
keep donor-auto.png donor-auto.png 520

kill "$app_pid"
wait "$app_pid" 2> /dev/null || true

# The manual in its own window, as F1 opens it: from a program built with the pictures above.
cmake --build "$build" -j"${JOBS:-2}" --target patchfill > /dev/null
"$app" wall.png > /dev/null 2>&1 &
app_pid=$!
main=$(window_named 'wall')
xdotool windowfocus --sync "$main" key F1
help=$(window_named 'Patchfill Help')
xdotool windowmove "$help" 100 50 windowsize "$help" 960 620
sleep 1
import -window "$help" help-window.png
keep help-window.png help-window.png 800
cp "$out/help-window.png" "$top/docs/help-window.png"

kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
echo "pictures written to $out"
