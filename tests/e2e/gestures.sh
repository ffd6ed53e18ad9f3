#!/usr/bin/env bash
# Gestures cut short in the real window, with real input events: each row starts patchfill on
# the test photograph, draws and interrupts with the mouse and the keyboard, and compares screen
# shots of the outcome with shots of the state it must equal.
#
#   gestures.sh PATCHFILL E2EPHOTO
#
# Rows:
# - Undo, and Redo, pressed while a marker drag is under way take back that drag alone: the
#   stroke before it stays (or stays undone), and only the next press moves the undo history.
# - A polygon in progress outlives opening a menu from the menu bar and closing it again, with
#   Escape or with a click elsewhere: its next clicks close it as if nothing had come between.
#
# Starts its own Xvfb (e2e-common.sh). Exits with 77 (skipped) when xvfb-run or xdotool is
# missing, with 1 when a row fails; every row runs, and each failure is named.
set -euo pipefail

patchfill=$1
helper=$2
source "$(dirname "$0")/e2e-common.sh"

photo=$work/photos/photo.jpg
"$helper" make "$photo" || fail "cannot make the test photograph"

start_app() {
    rm -f "$work/stroke"
    "$patchfill" "$photo" >"$work/patchfill.log" 2>&1 &
    app_pid=$!
    wait_for 60 "the main window" find_window 'photo\.jpg'
    window=$found
    sleep 1
    wait_for 60 "the photograph on the screen" picture_placed
    focus "$window"
}

stop_app() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

# to X Y: moves the pointer over picture pixel (X, Y).
to() {
    local sx sy
    sx=$(awk -v p="$1" -v z="$zoom" -v o="$ox" 'BEGIN { printf "%d", p * z + o + 0.5 }')
    sy=$(awk -v p="$2" -v z="$zoom" -v o="$oy" 'BEGIN { printf "%d", p * z + o + 0.5 }')
    xdotool mousemove --sync "$sx" "$sy"
    sleep 0.05
}

# press_and_drag Y X0 X1: presses the button over (X0, Y) and moves it, held, to (X1, Y).
press_and_drag() {
    to "$2" "$1"
    xdotool mousedown 1
    for ((x = $2 + 10; x <= $3; x += 10)); do
        to "$x" "$1"
    done
}

stroke() {
    press_and_drag "$@"
    xdotool mouseup 1
    sleep 0.2
}

corner() {
    to "$1" "$2"
    xdotool click 1
    sleep 0.2
}

# shot NAME: the screen once the pointer rests on the picture's edge, where nothing hovers.
shot() {
    to 2 316
    sleep 0.8
    "$helper" grab "$work/$1.png" || fail "cannot grab the screen"
}

# expect SHOT REFERENCE WHAT: the screen now equals an earlier one.
expect() {
    shot "$1"
    "$helper" same "$work/$2.png" "$work/$1.png" 2>"$work/same.log" && return 0
    echo "  $3: $(cat "$work/same.log")"
    return 1
}

# The top-level window's place on the screen, in `wx` `wy` `ww` `wh`.
window_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

# Redo's shortcut in the GNOME key scheme that e2e-common.sh chooses.
redo_key=ctrl+shift+z

# stroke_a UNDO: a marker stroke made, undone and redone, with screen shots of both states in
# `with-a` and `without-a`; it ends undone when UNDO is yes, else done.
stroke_a() {
    stroke 60 60 200
    xdotool key ctrl+z
    shot without-a
    xdotool key "$redo_key"
    shot with-a
    if [ "$1" = yes ]; then
        xdotool key ctrl+z
        expect undone without-a "Undo takes the stroke away again" || return 1
    fi
}

row_undo_during_a_marker_drag() {
    stroke_a no || return 1
    press_and_drag 250 60 200
    xdotool key ctrl+z
    xdotool mouseup 1
    expect undo-in-drag with-a "Undo during a drag takes back the drag alone" || return 1
    xdotool key ctrl+z
    expect undo-after-drag without-a "the next Undo undoes the stroke before the drag" || return 1
}

row_redo_during_a_marker_drag() {
    stroke_a yes || return 1
    press_and_drag 250 60 200
    xdotool key "$redo_key"
    xdotool mouseup 1
    expect redo-in-drag without-a "Redo during a drag takes back the drag alone" || return 1
    xdotool key "$redo_key"
    expect redo-after-drag with-a "the next Redo redoes the stroke before the drag" || return 1
}

# polygon_with INTERRUPTION: a polygon of four corners with INTERRUPTION (a function) after
# the second, compared with the same polygon drawn in one go.
polygon_with() {
    xdotool key p
    corner 300 60
    corner 420 60
    corner 420 140
    corner 300 60
    shot polygon
    xdotool key ctrl+z
    shot no-polygon

    corner 300 60
    corner 420 60
    to 420 100
    "$1"
    corner 420 140
    corner 300 60
    expect polygon-after-menu polygon "the polygon closes as if the menu had not opened" || return 1
    xdotool key ctrl+z
    expect polygon-undone no-polygon "Undo takes the polygon away" || return 1
}

open_file_menu() {
    window_geometry
    xdotool mousemove --sync $((wx + 20)) $((wy + 12)) click 1
    sleep 0.8
}

menu_closed_with_escape() {
    open_file_menu
    xdotool key Escape
    sleep 0.3
}

menu_closed_by_a_click_elsewhere() {
    open_file_menu
    # The status bar, at the window's bottom.
    xdotool mousemove --sync $((wx + ww / 2)) $((wy + wh - 6)) click 1
    sleep 0.3
}

row_polygon_outlives_a_menu_closed_with_escape() { polygon_with menu_closed_with_escape; }
row_polygon_outlives_a_menu_closed_by_a_click() { polygon_with menu_closed_by_a_click_elsewhere; }

failed=()
for row in row_undo_during_a_marker_drag row_redo_during_a_marker_drag \
        row_polygon_outlives_a_menu_closed_with_escape row_polygon_outlives_a_menu_closed_by_a_click; do
    echo "${row#row_}"
    start_app
    "$row" || failed+=("${row#row_}")
    stop_app
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "FAIL: ${failed[*]}" >&2
    exit 1
fi
echo "PASS: Undo and Redo during a drag take back the drag alone; a polygon outlives a menu"
