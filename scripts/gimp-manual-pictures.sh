#!/usr/bin/env bash
# Remakes the pictures of the manual's GIMP page in docs/manual/pictures: gimp-menu.png (the
# Filters menu with Enhance open at Patchfill Selection) and gimp-before.png and gimp-after.png (a
# selected pole before and after the fill), each with its twin twice as dense, "<name>@2x.png".
# It runs the real GIMP 2.10 with a private profile that finds the plug-in of the build folder,
# in an Xvfb server on display :12 (or $PICTURES_DISPLAY), and works its menus with xdotool as a
# user would. Builds the plug-in first when it is missing or out of date. Installs GIMP,
# ImageMagick, Xvfb and xdotool when run as root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/common.sh"
build=$top/build
out=$top/docs/manual/pictures
display=${PICTURES_DISPLAY:-:12}

ensure_packages "${BUILD_PACKAGES[@]}" gimp imagemagick xvfb xdotool

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"${JOBS:-2}" --target patchfill-gimp
plug_ins=$build/gimp-plug-ins

work=$(mktemp -d)
xvfb=
gimp=
# GIMP may outlive a polite request to end.
stop_gimp() {
    kill "$gimp" 2> /dev/null || return 0
    for _ in $(seq 20); do kill -0 "$gimp" 2> /dev/null || break; sleep 0.1; done
    kill -KILL "$gimp" 2> /dev/null || true
    wait "$gimp" 2> /dev/null || true
    gimp=
}
cleanup() {
    [ -n "$gimp" ] && stop_gimp
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
cd "$work"

export GIMP2_DIRECTORY=$work/profile HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
    XDG_CACHE_HOME=$work/home/.cache DISPLAY=$display
Xvfb "$display" -screen 0 2400x1600x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

# The id of the first visible window of GIMP whose title matches $1, once it is there (GIMP
# takes a while to start).
window_named() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --pid "$gimp" --name "$1" 2> /dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}

# The newest visible window of GIMP other than those in $1: the menu that just opened. Prints
# its x, y, width and height.
new_menu() {
    local id
    for _ in $(seq 50); do
        for id in $(xdotool search --onlyvisible --pid "$gimp" 2> /dev/null); do
            grep -qw "$id" <<< "$1" && continue
            # A window that was only passing by is gone again.
            local geometry X= Y= WIDTH= HEIGHT= WINDOW= SCREEN=
            geometry=$(xdotool getwindowgeometry --shell "$id" 2> /dev/null) || continue
            eval "$geometry"
            # Menus open below the menu bar; the image window is at the screen's top.
            [ -n "$HEIGHT" ] && [ "$Y" -gt 0 ] || continue
            echo "$X $Y $WIDTH $HEIGHT"
            return
        done
        sleep 0.1
    done
    echo "no menu opened" >&2
    return 1
}

# How many pixels of the colour $2 the picture $1 has.
pixels_of() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# The scene at $1 times its size: a brick wall with a grey kerb and a dark brown pole, the
# object to remove. Nothing else in GIMP's window has the pole's colour: it tells where the
# picture is on the screen and whether the fill has run. True colour, as the plug-in fills no
# indexed picture.
draw_scene() {
    local s=$1
    convert -size 160x107 pattern:bricks -scale $((300 * s))% \
        -crop $((480 * s))x$((320 * s))+0+0 +repage \
        -fill '#b5562f' -opaque black -fill '#e0c8a8' -opaque white \
        -fill '#777777' -draw "scale $s,$s rectangle 0,300 480,320" \
        -fill '#4a3020' -draw "scale $s,$s rectangle 200,30 240,300" \
        -fill '#cc2222' -draw "scale $s,$s circle 220,30 220,15" "PNG24:wall-$s.png"
}

# GIMP's profile, settings and caches stay in the scratch folder. The profile adds the build's
# plug-in to GIMP's own, shows neither tips nor tooltips, and opens pictures at 100 % whatever
# the window's size, in a window of their own without the docks and tool box around them.
#
# Opens the scene at $1 times its size in GIMP with the pole selected, screenshots it, runs
# Filters > Enhance > Patchfill Selection from the menu and screenshots the result: in
# before-$1.png, after-$1.png and menu-$1.png, the image window's menu bar and the menus open
# from it.
fill_in_gimp() {
    local s=$1
    draw_scene "$s"
    # A fresh profile for each run: GIMP stores the last run's windows in it.
    rm -rf profile home
    mkdir -p profile home
    cat > profile/gimprc << EOF
(plug-in-path "\${gimp_plug_in_dir}/plug-ins:$plug_ins")
(show-tips no)
(show-tooltips no)
(initial-zoom-to-fit no)
EOF
    cat > profile/sessionrc << EOF
(hide-docks yes)
(single-window-mode no)
EOF
    # GIMP 2.10 cannot scale its interface. Fonts and menu icons twice as large come close:
    # the menus are then twice as dense but not quite twice as large, and show a little more.
    if [ "$s" -gt 1 ]; then
        printf 'gtk-font-name = "Sans %d"\ngtk-icon-sizes = "gtk-menu=%d,%d"\n' \
            $((10 * s)) $((16 * s)) $((16 * s)) > profile/gtkrc
    fi
    gimp-2.10 --no-splash -b "
        (let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$work/wall-$s.png\" \"wall.png\"))))
          (gimp-image-select-rectangle image CHANNEL-OP-REPLACE
                                       $((190 * s)) $((8 * s)) $((60 * s)) $((306 * s)))
          (gimp-image-clean-all image)
          (gimp-display-new image))" > "gimp-$s.log" 2>&1 &
    gimp=$!
    local main
    main=$(window_named 'wall')
    xdotool windowmove "$main" 0 0 windowsize "$main" $((1000 * s)) $((700 * s))
    sleep 2
    # The picture in the middle of the larger window (View > Center Image in Window).
    xdotool windowfocus --sync "$main" key shift+j
    sleep 1

    # The picture's place on the screen, from the pole's box (x 200, y 30 in the picture).
    import -window root screen.png
    local box w h x y
    box=$(convert screen.png -crop $((1000 * s))x$((700 * s))+0+0 +repage \
        -fill white +opaque '#4a3020' -fill black -opaque '#4a3020' -negate -trim \
        -format '%w %h %X %Y' info:)
    read -r w h x y <<< "${box//+/}"
    local left=$((x - 210 * s)) top=$((y - 40 * s))
    convert screen.png -crop $((500 * s))x$((340 * s))+$left+$top +repage "before-$s.png"

    # The menus, opened with the mouse as a user opens them: first with the keyboard, to learn
    # where Filters and Enhance open their menus. The Enhance row is level with the top of its
    # menu, and in that menu Patchfill Selection comes before the last entry, Wavelet-decompose.
    xdotool windowfocus --sync "$main"
    local shown menu fx fy fw fh ex ey ew eh
    shown=$(xdotool search --onlyvisible --pid "$gimp")
    xdotool key alt+r
    menu=$(new_menu "$shown")
    read -r fx fy fw fh <<< "$menu"
    shown=$(xdotool search --onlyvisible --pid "$gimp")
    xdotool key h
    menu=$(new_menu "$shown")
    read -r ex ey ew eh <<< "$menu"
    xdotool key Escape sleep 0.3 key Escape sleep 0.3 key Escape
    sleep 0.5
    xdotool mousemove $((fx + 25 * s)) $((fy / 2)) click 1
    sleep 0.5
    xdotool mousemove $((fx + 60 * s)) $((ey + 12 * s))
    sleep 1
    xdotool key Right sleep 0.3 key End sleep 0.3 key Up
    sleep 1
    import -window root screen.png
    convert screen.png -crop $((600 * s))x$((470 * s))+$((fx - 6 * s))+0 +repage "menu-$s.png"

    xdotool key Return
    # The fill has run when the pole is gone.
    for _ in $(seq 300); do
        sleep 0.2
        import -window root screen.png
        [ "$(pixels_of screen.png '#4a3020')" -eq 0 ] && break
    done
    [ "$(pixels_of screen.png '#4a3020')" -eq 0 ] || { echo "the fill did not run" >&2; exit 1; }
    xdotool mousemove $((990 * s)) $((690 * s))
    sleep 1
    import -window root screen.png
    convert screen.png -crop $((500 * s))x$((340 * s))+$left+$top +repage "after-$s.png"

    stop_gimp
}
fill_in_gimp 1
fill_in_gimp 2

# Writes the picture $1 (x1) and its twin twice as dense to the pages.
keep() {
    convert "$1-1.png" -strip "$out/$2.png"
    convert "$1-2.png" -strip "$out/$2@2x.png"
}
keep menu gimp-menu
keep before gimp-before
keep after gimp-after
echo "pictures written to $out"
