#!/usr/bin/env bash
# A logout ends the program with SIGTERM: it must quit as after its last window, removing the
# undo snapshot files that its fill wrote into the temporary folder, and exit with status 0.
# Driven like a user in a real X server: start patchfill with a photograph, paint over its object
# with the mouse, fill with F5, wait for the fill's snapshot file, then send SIGTERM.
#
#   terminate.sh PATCHFILL E2EPHOTO
#
# Starts its own Xvfb through xvfb-run. Exits with 77 (skipped) when xvfb-run or xdotool is
# missing.
set -euo pipefail

patchfill=$1
helper=$2

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-common.sh
source "$here/e2e-common.sh"

# A temporary folder of the test's own, where nothing but this run's files can be.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

photo=$work/photos/photo.jpg
"$helper" make "$photo" || fail "cannot make the test photograph"

"$patchfill" "$photo" >"$work/patchfill.log" 2>&1 &
app_pid=$!

wait_for 60 "the main window" find_window 'photo\.jpg'
window=$found
sleep 1
wait_for 60 "the photograph on the screen" picture_placed

mapfile -t points <"$work/stroke"
read -r x y <<<"${points[0]}"
xdotool mousemove --sync "$x" "$y"
xdotool mousedown 1
for point in "${points[@]:1}"; do
    read -r x y <<<"$point"
    xdotool mousemove --sync "$x" "$y"
done
xdotool mouseup 1

title_modified() {
    app_running
    xdotool getwindowname "$window" | grep -q 'photo\.jpg\*'
}
focus "$window"
xdotool key F5
wait_for 300 "the fill to end (a '*' in the title)" title_modified

snapshots() { compgen -G "$TMPDIR/patchfill-$app_pid-*" >/dev/null; }
wait_for 60 "the fill's undo snapshot in $TMPDIR" snapshots
ls -l "$TMPDIR"

kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
pid=$app_pid
app_pid=
[ "$status" -eq 0 ] || fail "patchfill ended with status $status after SIGTERM"
if compgen -G "$TMPDIR/patchfill-$pid*" >/dev/null; then
    ls -l "$TMPDIR" >&2
    fail "files of the ended process are left in the temporary folder"
fi
echo "PASS: SIGTERM removed the undo snapshots and ended with status 0"
