# shellcheck shell=bash
# Compositors of the test's own, sourced after the harness: Weston on a socket in the test's
# runtime folder, grey, without a panel and never idle, on an output of 640 x 480.

printf '[shell]\nbackground-color=0xff808080\npanel-position=none\n' >"$(scratch)/weston.ini"

# The installed Weston's names for its backends and its CPU renderer, as its help lists them:
# older ones take "x11-backend.so" and --use-pixman, newer ones "x11" and --renderer=pixman.
_weston_help=$(weston --help 2>&1 || true)
_weston_backend() {
    if grep -q "$1-backend.so" <<<"$_weston_help"; then echo "$1-backend.so"; else echo "$1"; fi
}
if grep -q -- '--renderer=' <<<"$_weston_help"; then
    _weston_pixman=--renderer=pixman
else
    _weston_pixman=--use-pixman
fi

# start_weston SOCKET BACKEND [OPTION...]: Weston with this backend, headless or x11 (on the X
# server of $DISPLAY), on a socket of that name; returns once it listens. Its log is kept in the
# output folder as SOCKET.log, and it is stopped at exit.
start_weston() {
    serve "$1" _weston_listens weston --config="$(scratch)/weston.ini" --socket="$1" \
        "$_weston_pixman" --idle-time=0 --width=640 --height=480 \
        "--backend=$(_weston_backend "$2")" "${@:3}"
}
_weston_listens() { [ -S "$XDG_RUNTIME_DIR/$2" ]; }

# weston_screenshot SOCKET FILE: the compositor's own screenshot of its output into the file.
weston_screenshot() {
    local shots status=0
    shots=$(mktemp -d -p "$(scratch)")
    _looked_at "$2"
    (cd "$shots" && WAYLAND_DISPLAY=$1 weston-screenshooter >/dev/null 2>&1) || status=1
    [ "$status" = 1 ] || mv "$shots"/*.png "$2" || status=1
    rm -rf "$shots"
    [ "$status" = 0 ] || saw "no screenshot from Weston"
    return "$status"
}

# nested_output: the window of Weston's X11 backend on the X server, once it is there.
nested_output() {
    local output
    output=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p' |
        head -1)
    saw "no window named Weston Compositor on the X server"
    [ -n "$output" ] && echo "$output"
}
