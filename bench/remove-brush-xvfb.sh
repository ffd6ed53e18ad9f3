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

work=$(mktemp -d)
display=${XVFB_DISPLAY:-:$((50 + RANDOM % 100))}
cleanup() {
    [ -n "${spy:-}" ] && kill "$spy" 2>/dev/null
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME/Norvane"
printf '[Settings]\nShowFirstStartScreen=false\nMarkerSize=20\n' \
    >"$XDG_CONFIG_HOME/Norvane/Patchfill.conf"
sleep 1

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wait_for() {   # SECONDS DESCRIPTION COMMAND...
    local limit=$1 what=$2
    shift 2
    for ((i = 0; i < limit * 10; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    echo "gave up waiting for $what" >&2
    exit 1
}

"$patchfill" "$picture" >"$work/patchfill.log" 2>&1 &
app=$!
name=$(basename "$picture")
find_window() { window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1); [ -n "$window" ]; }
wait_for 60 "the window" find_window
# The canvas fits the picture half a second after the first show: let that pass before Ctrl+1.
sleep 2
xdotool windowfocus "$window"
xdotool key ctrl+1 j
sleep 0.5
read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$window" |
                          awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
# The middle of the canvas, below the two rows of top tool bars and right of the tools.
cx=$((wx + ww / 2 + 30)); cy=$((wy + wh / 2 + 40))
echo "picture $name at 100 %, marker size 20, a stroke of 60 px; $runs runs, seconds"

# The title's changes as the X server announces them (xprop -spy), read through a pipe: polling
# with a program started every few milliseconds would take processor time from the fill.
mkfifo "$work/titles"
xprop -spy -id "$window" WM_NAME >"$work/titles" &
spy=$!
exec 3<"$work/titles"
await_title() {   # with: the modified mark "*"; without: none
    local line
    while read -r -u 3 line; do
        case $1:$line in
            with:*'*'*) return 0 ;;
            without:*'*'*) ;;
            without:*) return 0 ;;
        esac
    done
    echo "the window's title could not be followed" >&2
    exit 1
}
read -r -u 3 _   # the title as it is now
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
