#!/usr/bin/env bash
# Save As never replaces a file the user was not asked about, driven like a user in a real X
# server with Qt's own file dialog: with photo1.jpg open, the name "photo2" is typed while
# photo2.jpg exists. The dialog checks only the name as typed; the program asks about
# photo2.jpg. No keeps photo2.jpg and brings the name dialog back; Yes replaces it.
#
#   save-as-replace.sh PATCHFILL E2EPHOTO
#
# Starts its own Xvfb through xvfb-run. Exits with 77 (skipped) when xvfb-run or xdotool is
# missing.
set -euo pipefail

patchfill=$1
helper=$2

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e-common.sh
source "$here/e2e-common.sh"

photos=$work/photos
"$helper" make "$photos/photo1.jpg" || fail "cannot make the test photograph"
# Another picture altogether, which must survive.
cp "$photos/photo1.jpg" "$photos/photo2.jpg"
printf 'kept' >>"$photos/photo2.jpg"
original=$(sha256sum <"$photos/photo2.jpg")

"$patchfill" "$photos/photo1.jpg" >"$work/patchfill.log" 2>&1 &
app_pid=$!
wait_for 60 "the main window" find_window 'photo1\.jpg'
window=$found

# The program's visible windows, one id a line.
windows() { xdotool search --onlyvisible --class patchfill 2>/dev/null | sort; }
# A visible window of the program that was not among the ids in $before, in `found`.
new_window() {
    app_running
    found=$(comm -13 <(printf '%s\n' "$before") <(windows) | head -n 1)
    [ -n "$found" ]
}

# Types NAME into a fresh Save As dialog and accepts it; the question that follows is in `found`.
save_as_typed() {
    type_in_save_as "$1"
    before=$(windows)
    xdotool key Return
    wait_for 30 "the question about replacing" new_window
}

unchanged() { [ "$(sha256sum <"$photos/photo2.jpg")" = "$original" ]; }

# No (the default: Return) keeps the file and asks for a name again; Escape cancels that.
save_as_typed photo2
question=$found
focus "$question"
xdotool key Return
wait_for 30 "the Save As dialog again" find_window '^Save As'
unchanged || fail "photo2.jpg was replaced although the user said No"
focus "$found"
xdotool key Escape
sleep 1
unchanged || fail "photo2.jpg was replaced after Save As was cancelled"
[ "$(ls "$photos" | wc -l)" -eq 2 ] || fail "a file was written: $(ls "$photos")"
xdotool getwindowname "$window" | grep -q 'photo1\.jpg' || fail "the current file changed"

# Yes replaces it, after the quality question.
save_as_typed photo2
focus "$found"
xdotool key Tab Return
wait_for 60 "the Quality dialog" find_window '^Quality'
focus "$found"
xdotool key Return
wait_for 30 "the title to name photo2.jpg" sh -c "xdotool getwindowname '$window' | grep -q 'photo2\.jpg'"
unchanged && fail "photo2.jpg was not replaced although the user said Yes"
[ "$(head -c 2 "$photos/photo2.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] \
    || fail "photo2.jpg is not a JPEG file now"

focus "$window"
xdotool key ctrl+q
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 60 "patchfill to exit" app_gone
app_pid=
echo "PASS: a completed name is asked about; No keeps the file, Yes replaces it"
