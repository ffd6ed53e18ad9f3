#!/usr/bin/env bash
# The whole road of a fill, driven like a user in a real X server: start patchfill with a
# photograph, paint over its object with the mouse, fill with F5, save through Save As (once as
# PNG, once as JPEG) with the real dialogs, and check the saved files. Last, a stroke cut short
# by the space bar must leave nothing behind that later hovering could paint.
#
#   fill-and-save.sh PATCHFILL E2EPHOTO
#
# Starts its own Xvfb through xvfb-run. Exits with 77 (skipped) when xvfb-run or xdotool is
# missing. Every wait is bounded and generous, for slow and busy machines.
set -euo pipefail

patchfill=$1
helper=$2

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-common.sh
source "$here/e2e-common.sh"

photo=$work/photos/photo.jpg
"$helper" make "$photo" || fail "cannot make the test photograph"

"$patchfill" "$photo" >"$work/patchfill.log" 2>&1 &
app_pid=$!

wait_for 60 "the main window" find_window 'photo\.jpg'
window=$found

sleep 1
wait_for 60 "the photograph on the screen" picture_placed
cat "$work/locate.log"

# Paint over the object with the marker (the current tool at start, in Mask mode).
mapfile -t points <"$work/stroke"
read -r x y <<<"${points[0]}"
xdotool mousemove --sync "$x" "$y"
xdotool mousedown 1
for point in "${points[@]:1}"; do
    read -r x y <<<"$point"
    xdotool mousemove --sync "$x" "$y"
done
xdotool mouseup 1

# Fill, and wait for the window title's modified marker.
title_modified() {
    app_running
    xdotool getwindowname "$window" | grep -q 'photo\.jpg\*'
}
focus "$window"
xdotool key F5
wait_for 300 "the fill to end (a '*' in the title)" title_modified

# save_as NAME: Save As with the real dialogs, typing NAME into the file dialog and accepting
# the quality dialog, which comes for a JPEG name only (the stored file type is JPEG).
save_as() {
    local name=$1
    type_in_save_as "$name"
    xdotool key Return
    if [[ $name == *.jpg ]]; then
        wait_for 60 "the Quality dialog" find_window '^Quality'
        focus "$found"
        xdotool key Return
    fi
    wait_for 60 "$name to be written" test -s "$work/photos/$name"
    # The title follows the new current file once the save is complete.
    wait_for 30 "the title to name $name" sh -c "xdotool getwindowname '$window' | grep -qF '$name'"
}

save_as zz-filled.png
save_as yy-filled.jpg

# A marker drag with the space bar pressed in the middle (to pan), the button let go while it is
# held: the stroke ends there, and hovering afterwards paints nothing.
focus "$window"
read -r x y <<<"${points[0]}"
xdotool mousemove --sync "$x" "$y"
xdotool mousedown 1
xdotool mousemove --sync $((x + 20)) "$y"
xdotool mousemove --sync $((x + 40)) $((y + 10))
xdotool keydown space
xdotool mouseup 1
xdotool keyup space
# Past the status bar's two seconds of "File saved".
sleep 3
"$helper" grab "$work/before-hover.png" || fail "cannot grab the screen"
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((x + 40 - step * 12)) $((y + step * 8))
done
sleep 1
"$helper" grab "$work/after-hover.png" || fail "cannot grab the screen"
"$helper" same "$work/before-hover.png" "$work/after-hover.png" \
    || fail "hovering after a drag cut short by the space bar changed the canvas"

focus "$window"
xdotool key ctrl+q
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 60 "patchfill to exit" app_gone
app_status=0
wait "$app_pid" || app_status=$?
app_pid=
[ "$app_status" -eq 0 ] || fail "patchfill exited with status $app_status"

"$helper" check "$photo" "$work/photos/zz-filled.png" "$work/plan" 0 || fail "the PNG file"
"$helper" check "$photo" "$work/photos/yy-filled.jpg" "$work/plan" 24 || fail "the JPEG file"
echo "PASS: painted, filled and saved as PNG and JPEG; a drag cut short left nothing to paint"
