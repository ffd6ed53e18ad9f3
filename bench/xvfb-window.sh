# Shared by the benchmarks that time the real window under Xvfb; sourced after `set -euo pipefail`
# with $build set. Gives:
#   start_xvfb [SETTINGS LINES]  a private Xvfb (1600 x 1000, on XVFB_DISPLAY or a free-looking
#                                number) and settings folder; the lines go into [Settings]
#   start_patchfill PICTURE      starts the window on PICTURE; sets app, window and its geometry
#                                wx, wy, ww, wh once the window is shown and has fitted the picture
#   follow_title / await_title with|without
#                                the window title's changes as the X server announces them
#   now, median, wait_for SECONDS DESCRIPTION COMMAND...
# Everything started here is stopped, and $work removed, at exit.

work=$(mktemp -d)
cleanup() {
    [ -n "${spy:-}" ] && kill "$spy" 2>/dev/null
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wait_for() {   # SECONDS DESCRIPTION COMMAND...
    local limit=$1 what=$2
    shift 2
    for ((i = 0; i < limit * 10; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    echo "gave up waiting for $what (the screen: /tmp/xvfb-window-bench.png)" >&2
    import -window root /tmp/xvfb-window-bench.png 2>/dev/null || true
    exit 1
}

start_xvfb() {
    export DISPLAY=${XVFB_DISPLAY:-:$((50 + RANDOM % 100))}
    Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
    xvfb=$!
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
    mkdir -p "$XDG_CONFIG_HOME/Norvane"
    printf '[Settings]\nShowFirstStartScreen=false\n%s' "${1:-}" \
        >"$XDG_CONFIG_HOME/Norvane/Patchfill.conf"
    sleep 1
}

start_patchfill() {
    "$build/app/patchfill" "$1" >"$work/patchfill.log" 2>&1 &
    app=$!
    local name
    name=$(basename "$1")
    find_window() {
        window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1)
        [ -n "$window" ]
    }
    wait_for 60 "the window" find_window
    # The canvas fits the picture half a second after the first show: let that pass.
    sleep 2
    xdotool windowfocus "$window"
    read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$window" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
}

# The title is read through a pipe that the benchmark blocks on (xprop -spy): polling with a
# program started every few milliseconds would take processor time from the fill it times.
follow_title() {
    mkfifo "$work/titles"
    xprop -spy -id "$window" WM_NAME >"$work/titles" &
    spy=$!
    exec 3<"$work/titles"
    read -r -u 3 _   # the title as it is now
}
# Waits until the title does (`with`) or does not (`without`) show the modified mark "*".
await_title() {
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
