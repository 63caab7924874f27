# shellcheck shell=bash
# Mutter of the test's own, sourced after the harness and harness-desktops.sh: headless, on a
# virtual monitor of 1024 x 768, with a session bus of its own, with its XWayland or without.
#   source harness-mutter.sh [CLIENTS-FOLDER]
#
# Without XWayland the game is a native window, which no X tool reaches. Then mutter_remote
# brings keys and pixels for any window: keys through Mutter's remote desktop, and the screen
# through its screen cast into a PipeWire of the test's own, and a "window" of the harness is the
# place of the game's client area on the screen, as "X,Y WxH": press and screen_shot below serve
# the harness's X functions.

_mutter_clients=${1:-}
[ -z "$_mutter_clients" ] || [ -x "$_mutter_clients/mutter-remote" ] ||
    fail "no mutter-remote in $_mutter_clients; the build makes it"

# start_mutter [--no-x11]: Mutter, and its XWayland unless told otherwise; returns once the
# session it starts is there, with Mutter's X display, if any, as DISPLAY and XAUTHORITY of the
# test. Mutter's log is kept in the output folder, and Mutter is stopped at exit.
start_mutter() {
    x_sockets_folder
    session_bus mutter-bus
    serve mutter _mutter_session mutter --headless --wayland --virtual-monitor 1024x768 \
        --wayland-display mutter-test "$@" -- "$(session_program mutter-session)"
    [ "${1:-}" = --no-x11 ] && return 0
    export DISPLAY XAUTHORITY
    DISPLAY=$(session_env mutter-session DISPLAY)
    XAUTHORITY=$(session_env mutter-session XAUTHORITY)
}
_mutter_session() {
    local child
    [ -n "$(session_env mutter-session WAYLAND_DISPLAY)" ] || return 1
    # Mutter leaves its XWayland behind when it is stopped, so that goes first.
    # shellcheck disable=SC2013 # the children, a word each
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        [ "$(cat "/proc/$child/comm" 2>/dev/null)" != Xwayland ] || stop_at_exit "$child"
    done
}

# mutter_start_game [NAME=VALUE...] PROGRAM: the game on Mutter, with Mutter's XWayland, if any,
# beside it.
mutter_start_game() { start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY=mutter-test "$@"; }

# mutter_remote: a PipeWire of the test's own, and the remote desktop and screen cast sessions
# of mutter-remote, which streams Mutter's screen into it, where GStreamer writes each new picture
# of it into the scratch folder; returns once the first is there. From then on the harness's X
# functions stand for the client area at "X,Y WxH" (below).
mutter_remote() {
    local work node
    work=$(scratch)
    serve pipewire _pipewire_listens pipewire
    mkfifo "$work/remote.in"
    "$_mutter_clients/mutter-remote" <"$work/remote.in" >"$work/remote.node" 2>"$work/remote.log" &
    stop_at_exit $!
    exec {_mutter_remote}>"$work/remote.in"
    node=$(wait_for "no screen cast from Mutter" _mutter_streams)
    mkdir "$work/frames"
    # Mutter sends a picture when the screen changes, and the first one once the stream is linked.
    # Without a session manager, nothing links the stream to its reader.
    serve gst _mutter_linked gst-launch-1.0 -q pipewiresrc path="$node" always-copy=true ! \
        videoconvert ! pngenc ! multifilesink location="$work/frames/%06d.png" max-files=5
    wait_for "no picture of the screen" _mutter_frame >/dev/null
    _mutter_stands_in
}
_pipewire_listens() { test -S "$XDG_RUNTIME_DIR/pipewire-0"; }
_mutter_streams() {
    saw "mutter-remote says: $(tail -2 "$(scratch)/remote.log")"
    [ -s "$(scratch)/remote.node" ] && head -1 "$(scratch)/remote.node"
}
_mutter_linked() {
    local output input
    output=$(pw-link -o 2>/dev/null | grep -m1 '^mutter:') || output=""
    input=$(pw-link -i 2>/dev/null | grep -m1 '^gst-launch-1.0:') || input=""
    saw "PipeWire's ports: ${output:-no output of Mutter}, ${input:-no input of the reader};" \
        "GStreamer says: $(tail -3 "$(scratch)/gst.log" | tr '\n' ' ')"
    [ -n "$output" ] && [ -n "$input" ] || return 1
    pw-link "$output" "$input" 2>/dev/null || pw-link -l | grep -q "$input"
}
# The newest whole picture of the screen.
_mutter_frame() {
    local newest
    newest=$(find "$(scratch)/frames" -name '*.png' | sort | tail -1)
    saw "pictures of the screen: ${newest:-none}"
    [ -n "$newest" ] && tail -c 12 "$newest" | grep -q IEND && echo "$newest"
}

# mutter_screen FILE: the newest picture of the whole screen, copied into the file.
mutter_screen() {
    local frame
    frame=$(_mutter_frame) || return 1
    cp "$frame" "$1"
    _looked_at "$1"
}

# remote COMMAND: a command for mutter-remote (key NAME, move X Y, click).
remote() { echo "$*" >&"$_mutter_remote"; }

# The harness's X functions, for a client area at "X,Y WxH".
# shellcheck disable=SC2317 # the harness calls them
_mutter_stands_in() {
    screen_shot() { mutter_screen "$1"; }
    press() {
        local key
        for key in "${@:2}"; do remote key "$key"; done
    }
}
