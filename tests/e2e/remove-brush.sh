#!/usr/bin/env bash
# The remove brush in the real window, with real input events: J, a drag over the test
# photograph's object and the release fill it with no other step; the fill is one undo step, and
# Undo pressed during a drag drops that stroke without a fill.
#
#   remove-brush.sh PATCHFILL E2EPHOTO
#
# The filled picture is saved as PNG and checked as fill-and-save.sh checks it: the object gone,
# nothing changed outside the stroke's bounds. Starts its own Xvfb (e2e-common.sh); exits with 77
# (skipped) when xvfb-run or xdotool is missing, with 1 on a failure.
set -euo pipefail

patchfill=$1
helper=$2
source "$(dirname "$0")/e2e-common.sh"

photo=$work/photos/photo.jpg
"$helper" make "$photo" || fail "cannot make the test photograph"

"$patchfill" "$photo" >"$work/patchfill.log" 2>&1 &
app_pid=$!
wait_for 60 "the main window" find_window 'photo\.jpg'
window=$found
sleep 1
wait_for 60 "the photograph on the screen" picture_placed
cat "$work/locate.log"
mapfile -t points <"$work/stroke"

title_has() {
    app_running
    xdotool getwindowname "$window" | grep -q "$1"
}
modified() { title_has '\*'; }
unmodified() { ! title_has '\*'; }
# Every fill's status message has gone (it stays five seconds), so that shots compare the canvas.
shot() {
    xdotool mousemove --sync 5 5
    sleep 6
    "$helper" grab "$work/$1.png" || fail "cannot grab the screen"
}
# drag_stroke COUNT: presses on the stroke's first point and moves, held, through its first COUNT
# points.
drag_stroke() {
    local x y
    read -r x y <<<"${points[0]}"
    xdotool mousemove --sync "$x" "$y"
    xdotool mousedown 1
    for point in "${points[@]:1:$1}"; do
        read -r x y <<<"$point"
        xdotool mousemove --sync "$x" "$y"
    done
}

focus "$window"
xdotool key j
sleep 0.3
drag_stroke "${#points[@]}"
xdotool mouseup 1
wait_for 120 "the stroke's fill (a '*' in the title)" modified
shot filled

focus "$window"
xdotool key ctrl+z
wait_for 30 "Undo to take the fill back" unmodified
shot undone
"$helper" same "$work/filled.png" "$work/undone.png" 2>/dev/null \
    && fail "the fill did not change the picture on the screen"

focus "$window"
xdotool key ctrl+shift+z
wait_for 30 "Redo to fill again" modified
shot redone
"$helper" same "$work/filled.png" "$work/redone.png" || fail "Redo did not bring the fill back"

# Undo during a drag (with a step to undo: otherwise Undo is off and its key does nothing): the
# stroke goes, nothing is filled, and the history stays where it was.
drag_stroke 3
xdotool key ctrl+z
xdotool mouseup 1
sleep 2
modified || fail "Undo during a drag moved the history"
shot undo-in-drag
"$helper" same "$work/filled.png" "$work/undo-in-drag.png" \
    || fail "Undo during a drag left marks or filled the stroke"

type_in_save_as zz-filled.png
xdotool key Return
wait_for 60 "zz-filled.png to be written" test -s "$work/photos/zz-filled.png"
wait_for 30 "the title to name zz-filled.png" title_has 'zz-filled\.png'

focus "$window"
xdotool key ctrl+q
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 60 "patchfill to exit" app_gone
app_status=0
wait "$app_pid" || app_status=$?
app_pid=
[ "$app_status" -eq 0 ] || fail "patchfill exited with status $app_status"

"$helper" check "$photo" "$work/photos/zz-filled.png" "$work/plan" 0 || fail "the filled picture"
echo "PASS: a remove brush stroke is filled on release, in one undo step; Undo during a drag fills nothing"
