# Shared by the whole-program tests in this folder, which source it first thing: reruns the
# sourcing script under its own Xvfb (exit 77, skipped, without xvfb-run or xdotool), makes a
# private home, settings and work folder ($work, removed at exit; pictures go in $work/photos),
# and gives the helpers below. The script then starts patchfill in the background and puts its
# process id in app_pid, its output in $work/patchfill.log.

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
# JPEG quality so that the unchanged part of the picture stays close to the original. A script
# adds settings of its own in E2E_SETTINGS, lines of the [Settings] group.
export HOME=$work/home
export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Norvane" "$XDG_RUNTIME_DIR" "$work/photos"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/Norvane/Patchfill.conf" <<EOF
[Settings]
ShowFirstStartScreen=false
MarkerSize=40
DefaultQuality=95
${E2E_SETTINGS:-}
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

# Needs $helper (e2ephoto). The canvas fits the picture again half a second after the first
# show: the picture stands still once two looks in a row place it alike. The stroke over its
# object is then in $work/stroke, one "x y" a line. Its zoom and offset go to `zoom`, `ox`, `oy`.
picture_placed() {
    app_running
    local status=0
    "$helper" locate 40 "$work/plan" >"$work/stroke.new" 2>"$work/locate.log" || status=$?
    [ "$status" -le 2 ] || fail "cannot look at the screen: $(cat "$work/locate.log")"
    [ "$status" -eq 0 ] || return 1
    if [ -f "$work/stroke" ] && cmp -s "$work/stroke" "$work/stroke.new"; then
        read -r zoom ox oy < <(sed -n 's/.*zoom \([0-9.]*\), offset \([-0-9.]*\) \([-0-9.]*\),.*/\1 \2 \3/p' \
                                   "$work/locate.log")
        [ -n "${oy:-}" ] || fail "cannot read the canvas' place: $(cat "$work/locate.log")"
        return 0
    fi
    mv "$work/stroke.new" "$work/stroke"
    return 1
}

# Opens Save As from the main window $window and types NAME over the suggested name; the dialog
# is left open, waiting for Return.
type_in_save_as() {
    focus "$window"
    xdotool key ctrl+shift+s
    wait_for 60 "the Save As dialog" find_window '^Save As'
    focus "$found"
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
}
