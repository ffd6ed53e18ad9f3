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

if [ -z "${E2E_UNDER_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    export E2E_UNDER_XVFB=1
    # Two xvfb-run -a started at the same moment can pick the same display number, and one of
    # them gets no server: that run ends with 75 and is tried again on another display.
    for attempt in 1 2 3; do
        status=0
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@" || status=$?
        [ "$status" -eq 75 ] || exit "$status"
        echo "no X server on attempt $attempt; trying again"
        sleep $((attempt * 3))
    done
    exit 1
fi

work=$(mktemp -d)
app_pid=
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -f "$work/patchfill.log" ]; then
        echo "--- patchfill's output:" >&2
        cat "$work/patchfill.log" >&2
    fi
    exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: runs COMMAND every half second until it succeeds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds}s waiting for $what"
        sleep 0.5
    done
}

# The visible top-level window whose title matches the pattern, in the variable `found`.
find_window() {
    [ -z "$app_pid" ] || app_running
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ]
}

app_running() {
    kill -0 "$app_pid" 2>/dev/null && return 0
    # The X server went away under it (another xvfb-run took the same display number): try
    # again on another display.
    if grep -q "could not connect to display" "$work/patchfill.log" 2>/dev/null; then
        app_pid=
        echo "patchfill found no X server"
        exit 75
    fi
    fail "patchfill ended unexpectedly"
}

# No window manager runs here, so each window gets the keyboard explicitly.
focus() {
    timeout 10 xdotool windowfocus --sync "$1" || xdotool windowfocus "$1"
}

# A private home and settings folder: no first-start screen, a known marker size, and a high
# JPEG quality so that the unchanged part of the picture stays close to the original.
export HOME=$work/home
export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Norvane" "$XDG_RUNTIME_DIR" "$work/photos"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/Norvane/Patchfill.conf" <<'EOF'
[Settings]
ShowFirstStartScreen=false
MarkerSize=40
DefaultQuality=95
EOF
export QT_QPA_PLATFORM=xcb
# Without a desktop, Qt's plain X11 key scheme gives Save As no shortcut; take GNOME's, which has
# Ctrl+Shift+S, with Qt's own dialogs.
export QT_QPA_PLATFORMTHEME=gnome

x_server_up() { xdotool getdisplaygeometry >/dev/null 2>&1; }
if ! x_server_up; then
    sleep 2
    x_server_up || exit 75
fi

photo=$work/photos/photo.jpg
"$helper" make "$photo" || fail "cannot make the test photograph"

"$patchfill" "$photo" >"$work/patchfill.log" 2>&1 &
app_pid=$!

wait_for 60 "the main window" find_window 'photo\.jpg'
window=$found

# The canvas fits the picture again half a second after the first show: plan the stroke once
# the picture has stood still on the screen for two looks in a row.
plan_stroke() {
    app_running
    local status=0
    "$helper" locate 40 "$work/plan" >"$work/stroke.new" 2>"$work/locate.log" || status=$?
    [ "$status" -le 2 ] || fail "cannot look at the screen: $(cat "$work/locate.log")"
    [ "$status" -eq 0 ] || return 1
    if [ -f "$work/stroke" ] && cmp -s "$work/stroke" "$work/stroke.new"; then
        return 0
    fi
    mv "$work/stroke.new" "$work/stroke"
    return 1
}
sleep 1
wait_for 60 "the photograph on the screen" plan_stroke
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
# the quality dialog (the stored file type is JPEG, so it always asks).
save_as() {
    local name=$1
    focus "$window"
    xdotool key ctrl+shift+s
    wait_for 60 "the Save As dialog" find_window '^Save As'
    local dialog=$found
    focus "$dialog"
    # The name field holds the suggested name; replace it.
    xdotool key ctrl+a
    xdotool type --delay 40 "$name"
    xdotool key Return
    wait_for 60 "the Quality dialog" find_window '^Quality'
    focus "$found"
    xdotool key Return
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
