#!/usr/bin/env bash
# The remove brush as a user waits for it in the real window: from the release of a stroke to
# the filled picture.
#
#   bench/remove-brush-xvfb.sh PICTURE [RUNS]
#
# Starts Xvfb (1600 x 1000, on XVFB_DISPLAY or a free-looking number) and patchfill with PICTURE
# (settings in a temporary folder, marker size 20), shows the picture at 100 % (Ctrl+1) and
# chooses the remove brush (J). Then, RUNS times (default 3): a horizontal stroke of 60 screen
# pixels, which at 100 % is 60 picture pixels, across the middle of the canvas, drawn with
# xdotool; the time from the release to the window's title showing the modified mark "*", as
# the X server reports it: the fill's undo step is pushed and the picture repainted in the same
# pass of the event loop. Ctrl+Z then takes the fill back. For comparison under the same load,
# each run then draws the same stroke with the marker and times F5 to the same mark. Prints each
# run and the medians. Needs Xvfb, xdotool, xprop and a build in build/ (or BUILD=folder).
set -euo pipefail

picture=$(realpath "${1:?usage: $0 PICTURE [RUNS]}")
runs=${2:-3}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
patchfill=$build/app/patchfill
for tool in Xvfb xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
[ -x "$patchfill" ] || { echo "build patchfill first" >&2; exit 2; }

source "$top/bench/xvfb-window.sh"
start_xvfb $'MarkerSize=20\n'
start_patchfill "$picture"
name=$(basename "$picture")
xdotool key ctrl+1 j
sleep 0.5
# The middle of the canvas, below the two rows of top tool bars and right of the tools.
cx=$((wx + ww / 2 + 30)); cy=$((wy + wh / 2 + 40))
echo "picture $name at 100 %, marker size 20, a stroke of 60 px; $runs runs, seconds"

follow_title
# stroke: the 60 px drag, its button still held at the end.
stroke() {
    xdotool windowfocus "$window"
    xdotool mousemove --sync $((cx - 30)) "$cy" mousedown 1
    for ((x = cx - 20; x <= cx + 30; x += 10)); do
        xdotool mousemove --sync "$x" "$cy"
    done
    sleep 0.3
}
undo() {
    sleep 1
    xdotool windowfocus "$window"
    xdotool key ctrl+z
}
times=() f5_times=()
for ((run = 1; run <= runs; ++run)); do
    stroke
    start=$(now)
    xdotool mouseup 1
    await_title with
    end=$(now)
    brush_s=$(echo "$end - $start" | bc -l)
    times+=("$brush_s")
    undo
    await_title without

    # The same stroke with the marker and Patchfill (F5), under the same load, for comparison:
    # its fill reads the same mask and donor area.
    xdotool key m
    stroke
    xdotool mouseup 1
    sleep 0.5
    start=$(now)
    xdotool key F5
    await_title with
    end=$(now)
    f5_s=$(echo "$end - $start" | bc -l)
    f5_times+=("$f5_s")
    undo
    await_title without
    # And the marker's stroke, which the fill's step had taken away with it.
    sleep 0.5
    xdotool key ctrl+z j
    sleep 0.5
    printf 'run %d: remove brush %.3f, marker and F5 %.3f\n' "$run" "$brush_s" "$f5_s"
done
printf 'median: remove brush %.3f s from release to the filled picture; F5 %.3f s\n' \
    "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${f5_times[@]}" | median)"
