#!/usr/bin/env bash
# Takes the screenshots of README.md: docs/screenshot.png (the main window with a drawn beach
# scene, the ball marked in red), docs/screenshot-right-to-left.png (the same in Arabic) and
# docs/screenshot-de.png, -ar.png, -ja.png (the Open dialog in German, Arabic and Japanese: Qt's
# own dialog speaks the chosen language too). Xvfb on display :17 (SCREENSHOT_DISPLAY to change
# it), a window of 1200 x 760 (1000 x 680 for the dialogs), fresh settings for each shot. Builds
# the program first when it is missing or out of date. Installs ImageMagick, Xvfb and xdotool
# when run as root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/common.sh"
build=$top/build
display=${SCREENSHOT_DISPLAY:-:17}

ensure_packages "${BUILD_PACKAGES[@]}" imagemagick xvfb xdotool

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"${JOBS:-2}" --target patchfill
app=$build/app/patchfill

work=$(mktemp -d -t readme.XXXX)
xvfb=
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A beach with a ball on the sand: the ball's colour is in no other part of the window, so the
# script finds the ball on the screen by it.
ball='#9a2a5e'
mkdir -p "$work/Photos"
convert -size 900x600 xc:'#dcc394' \
    \( -size 900x260 gradient:'#4a7cc0'-'#b8d3ea' \) -geometry +0+0 -composite \
    \( -size 900x110 gradient:'#2a6590'-'#3a8fa8' \) -geometry +0+260 -composite \
    -fill '#f0f3f5' -draw "ellipse 250,80 110,22 0,360" -draw "ellipse 350,65 70,25 0,360" \
    -draw "ellipse 750,120 100,18 0,360" \
    -fill '#00000040' -draw "ellipse 620,505 75,10 0,360" \
    -fill "$ball" -draw "circle 600,450 600,505" \
    -fill '#b84b7e' -draw "circle 585,430 585,460" "$work/Photos/beach.png"
# Some more photographs for the Open dialog to list.
for name in bench city fence garden harbour lake mountains street; do
    convert "$work/Photos/beach.png" -modulate 100,$((60 + ${#name} * 8)),$((80 + ${#name} * 5)) \
        "$work/Photos/$name.jpg"
done

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp &
xvfb=$!
for _ in $(seq 50); do DISPLAY=$display xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

# start <locale> <width> <height>: the window with the beach, fresh settings in that language.
start() {
    local config=$work/config-$1
    rm -rf "$config"
    mkdir -p "$config/Norvane"
    printf '[Settings]\nShowFirstStartScreen=false\nLocale=%s\nMarkerSize=30\n' "$1" \
        > "$config/Norvane/Patchfill.conf"
    XDG_CONFIG_HOME=$config HOME=$work "$app" "$work/Photos/beach.png" &
    program=$!
    window=$(xdotool search --sync --onlyvisible --class patchfill | head -1)
    xdotool windowsize --sync "$window" "$2" "$3"
    xdotool windowfocus "$window"
    # Fit the picture to the larger window.
    sleep 1
    xdotool key ctrl+0
    sleep 1
}

stop() {
    kill "$program" 2> /dev/null || true
    wait "$program" 2> /dev/null || true
    program=
}

# Marks the ball with marker strokes across it, found on the screen by its colour.
mark_ball() {
    import -window root "$work/screen.png"
    local box
    box=$(convert "$work/screen.png" -fuzz 4% -fill black +opaque "$ball" -fill white \
        -opaque "$ball" -trim -format '%w %h %X %Y' info:)
    local w h x y
    read -r w h x y <<< "${box//+/}"
    xdotool key m
    # Circles around the ball's middle, from just outside its edge inwards, each one stroke.
    local cx=$((x + w / 2)) cy=$((y + h / 2)) radius
    for ((radius = w / 2 + 2; radius > 0; radius -= 18)); do
        xdotool mousemove --sync $((cx + radius)) "$cy" mousedown 1
        for ((degree = 15; degree <= 360; degree += 15)); do
            read -r px py < <(awk -v c="$cx" -v d="$cy" -v r="$radius" -v a="$degree" \
                'BEGIN { t = a * 3.14159265 / 180; printf "%d %d\n", c + r * cos(t), d + r * sin(t) }')
            xdotool mousemove --sync "$px" "$py"
        done
        xdotool mouseup 1
    done
    # The pointer off the canvas, so that the marker's outline does not show.
    xdotool mousemove 1590 990
    sleep 0.5
}

shoot() {   # <file>: the screen where the window is, with any dialog over it
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$top/docs/$1"
    echo "docs/$1: $(identify -format '%wx%h' "$top/docs/$1")"
}

start en 1200 760
mark_ball
shoot screenshot.png
stop

start ar 1200 760
mark_ball
shoot screenshot-right-to-left.png
stop

for locale in de ar ja; do
    start "$locale" 1000 680
    xdotool key ctrl+o
    # The dialog: a second window of the program.
    dialog=
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --class patchfill | grep -v "^$window$" | head -1) || true
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || { echo "no Open dialog in $locale" >&2; exit 1; }
    sleep 1.5
    shoot "screenshot-$locale.png"
    xdotool windowfocus "$dialog" key Escape 2> /dev/null || true
    stop
done
