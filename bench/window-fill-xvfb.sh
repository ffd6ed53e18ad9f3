#!/usr/bin/env bash
# The fill as a user waits for it in the real window, against a whole patchfill-cli run on the
# same picture and mask.
#
#   bench/window-fill-xvfb.sh PICTURE [RUNS]
#
# Starts Xvfb (1600 x 1000) and patchfill with PICTURE (settings in a temporary folder), marks
# an upright area of about a ninth of the canvas's width and three fifths of its height with
# the polygonal lasso, clicked with xdotool, and saves that mask through Edit > Save Mask. Then,
# RUNS times (default 3), taking turns:
#  - window: F5, and the time until the window's title shows the modified mark "*", as the X
#    server reports it; also the processor time the program used meanwhile (from /proc), over the
#    wall time: the cores it kept busy. Ctrl+Z then takes the fill back for the next run;
#  - cli: `patchfill-cli --quiet PICTURE mask.png out.jpg`, wall and processor time.
# Prints each run and the medians, and the window's median over the command line's.
# Needs Xvfb, xdotool, xprop, ImageMagick and a build in build/ (or BUILD=folder); XVFB_DISPLAY
# chooses the display.
set -euo pipefail

picture=$(realpath "${1:?usage: $0 PICTURE [RUNS]}")
runs=${2:-3}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
patchfill=$build/app/patchfill
cli=$build/app/cli/patchfill-cli
for tool in Xvfb xdotool xprop convert; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
[ -x "$patchfill" ] && [ -x "$cli" ] || { echo "build patchfill and patchfill-cli first" >&2; exit 2; }

source "$top/bench/xvfb-window.sh"
start_xvfb
# Processor seconds the process $1 has used.
cpu_of() { awk -v tick="$(getconf CLK_TCK)" '{ print ($14 + $15) / tick }' "/proc/$1/stat"; }
start_patchfill "$picture"
name=$(basename "$picture")

# The polygon, in the middle of the window's canvas: the picture fits the canvas, so an area a
# ninth of the window wide and three fifths of its height lies within the picture on any photo
# that is wider than tall.
cx=$((wx + ww / 2)); cy=$((wy + wh / 2 + 15))
half_w=$((ww / 19)); half_h=$((wh * 3 / 10))
xdotool key p
sleep 0.3
for corner in "-1 -1" "1 -1" "1 1" "-1 1" "-1 -1"; do
    read -r sx sy <<<"$corner"
    xdotool mousemove --sync $((cx + sx * half_w)) $((cy + sy * half_h)) click 1
    sleep 0.3
done

# Edit > Save Mask (the eighth entry that can be chosen: Redo is off), into the work folder.
mask=$work/mask.png
xdotool mousemove --sync $((wx + 116)) $((wy + 14)) click 1
sleep 0.5
for ((i = 0; i < 8; ++i)); do xdotool key Down; done
xdotool key Return
wait_for 30 "the Save Mask dialog" sh -c "xdotool search --onlyvisible --name '^Save' >/dev/null"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$mask"
xdotool key Return
wait_for 30 "the mask file" test -s "$mask"
sleep 1
marked=$(convert "$mask" -alpha extract -trim -format '%w x %h at %X%Y' info: 2>/dev/null || echo "?")
echo "picture $name, area $marked marked in the window; $runs runs, seconds"

follow_title
window_times=() cli_times=()
for ((run = 1; run <= runs; ++run)); do
    xdotool windowfocus "$window"
    sleep 0.5
    cpu_before=$(cpu_of "$app")
    start=$(now)
    xdotool key F5
    await_title with
    end=$(now)
    cpu_after=$(cpu_of "$app")
    window_s=$(echo "$end - $start" | bc -l)
    cores=$(echo "($cpu_after - $cpu_before) / $window_s" | bc -l)
    window_times+=("$window_s")
    # Take the fill back: the marks return, the title loses its mark.
    sleep 1
    xdotool windowfocus "$window"
    xdotool key ctrl+z
    await_title without

    start=$(now)
    /usr/bin/time -f "%U %S" -o "$work/cli.time" "$cli" --quiet "$picture" "$mask" "$work/out.jpg"
    end=$(now)
    cli_s=$(echo "$end - $start" | bc -l)
    cli_cpu=$(awk '{ print $1 + $2 }' "$work/cli.time")
    cli_times+=("$cli_s")
    printf 'run %d: window %.2f (%.2f cores), cli %.2f (%.2f cores)\n' "$run" "$window_s" \
        "$cores" "$cli_s" "$(echo "$cli_cpu / $cli_s" | bc -l)"
done
window_median=$(printf '%s\n' "${window_times[@]}" | median)
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
printf 'median: window %.2f, cli %.2f; window / cli = %.2f\n' "$window_median" "$cli_median" \
    "$(echo "$window_median / $cli_median" | bc -l)"
