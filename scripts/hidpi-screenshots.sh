#!/usr/bin/env bash
# Takes docs/hidpi-1x.png and docs/hidpi-2x.png: the main window with a drawn scene and one
# marker stroke, on a desktop at 96 dots per inch and on one at 192 (Xvfb on display :16, with
# Xft.dpi set as desktops set it, and nothing set for Qt). At 2x the window must look like the 1x
# one at twice the pixels, with crisp text, icons and marks. Builds the program first when it is
# missing or out of date. Installs ImageMagick, Xvfb and xdotool when run as root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/common.sh"
build=$top/build
display=:16

ensure_packages "${BUILD_PACKAGES[@]}" imagemagick xvfb xdotool x11-xserver-utils

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"${JOBS:-2}" --target patchfill
app=$build/app/patchfill

work=$(mktemp -d)
xvfb=
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A brick wall with a pole, and fine stripes whose single-pixel lines show any blur.
convert -size 160x107 pattern:bricks -scale 300% -crop 480x320+0+0 +repage \
    -fill '#b5562f' -opaque black -fill '#e0c8a8' -opaque white \
    -fill '#4a3020' -draw "rectangle 200,30 240,300" \
    \( -size 120x60 pattern:vertical2 \) -geometry +20+240 -composite "$work/scene.png"

# shoot <scale> <screen size>: one screenshot of the window at that desktop scale.
shoot() {
    local scale=$1 screen=$2
    local dpi=$((96 * scale))
    # -noreset: without it the server forgets the resources when xrdb, its only client, leaves.
    # The display must be free: the server of an earlier shot takes a moment to leave.
    for _ in $(seq 50); do [ -e "/tmp/.X${display#:}-lock" ] || break; sleep 0.1; done
    Xvfb "$display" -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp -noreset &
    xvfb=$!
    for _ in $(seq 50); do DISPLAY=$display xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
    echo "Xft.dpi: $dpi" | DISPLAY=$display xrdb -merge

    # A first start with fresh settings, without the welcome screen.
    local config=$work/config-$scale
    mkdir -p "$config/Norvane"
    printf '[Settings]\nShowFirstStartScreen=false\n' > "$config/Norvane/Patchfill.conf"
    env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        -u QT_ENABLE_HIGHDPI_SCALING -u QT_QPA_PLATFORM \
        DISPLAY=$display XDG_CONFIG_HOME="$config" GDK_SCALE=$scale XDG_CURRENT_DESKTOP=GNOME \
        "$app" "$work/scene.png" &
    program=$!
    local window
    window=$(DISPLAY=$display xdotool search --sync --onlyvisible --class patchfill | head -1)
    sleep 2

    # One marker stroke across the stripes and the pole, in the window's own (unscaled) units.
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
    local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
    DISPLAY=$display xdotool mousemove $((cx - 120 * scale)) $((cy + 40 * scale)) mousedown 1
    for step in $(seq 1 12); do
        DISPLAY=$display xdotool mousemove $((cx - 120 * scale + step * 20 * scale)) \
            $((cy + 40 * scale - step * 3 * scale))
        sleep 0.05
    done
    DISPLAY=$display xdotool mouseup 1
    # Away from the canvas, so that no hover state differs between the two.
    DISPLAY=$display xdotool mousemove $((X + WIDTH - 5)) $((Y + HEIGHT - 5))
    sleep 1
    DISPLAY=$display import -window "$window" "$top/docs/hidpi-${scale}x.png"
    echo "docs/hidpi-${scale}x.png: $(identify -format '%wx%h' "$top/docs/hidpi-${scale}x.png")"

    kill "$program" 2> /dev/null || true
    wait "$program" 2> /dev/null || true
    program=
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    xvfb=
}

shoot 1 1280x800
shoot 2 2560x1600
