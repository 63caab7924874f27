# shellcheck shell=bash
# What the tests on wlroots compositors, KWin and Mutter share, with the harness:
#   source harness-desktops.sh PROGRAM PIXEL-READER OUTPUT-FOLDER NAME TOOL...
# The test ends at once unless the desktop NAME's tools are all here: skipped, saying why, where
# the test set installs no such desktop, and failed where tools/setup.sh installs it: wherever apt
# is, labwc from Debian 13 on (testing has no version number). Then $game is a quiet copy of the
# program, in the scratch folder $work.
# shellcheck source=tests/window/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$2" "$3"
missing=""
for tool in "${@:5}"; do command -v "$tool" >/dev/null || missing+=" $tool"; done
if [ -n "$missing" ] && command -v apt-get >/dev/null && { [ "$4" != labwc ] || {
    grep -qx ID=debian /etc/os-release &&
        ! grep -Eq '^VERSION_ID="?([0-9]|1[0-2])"?$' /etc/os-release; } 2>/dev/null; }; then
    fail "missing here, though the test set installs it:$missing" "no$missing"
elif [ -n "$missing" ]; then
    echo "$(basename "$0"): Skipped"
    echo "no$missing here, and the test set installs no $4 on this system"
    exit 77
fi
# shellcheck disable=SC2034 # the test's
work=$(scratch) game=$(quiet_copy "$1")
# The client area's size at the normal density, as the window systems give it in logical pixels.
read -r _ _ client_w client_h <<<"$(reader box client 0 0)"

# start_session NAME: a session bus of the test's own, in DBUS_SESSION_BUS_ADDRESS, and in
# $session a program for the compositor NAME to start as its session, which writes down the
# environment it is given (session_env) and lasts as long as the bus; called by the test itself,
# not in $(...). An XWayland claims its display beside every X server's in /tmp/.X11-unix.
start_session() {
    local bus env
    bus="$(scratch)/$1-bus" env="$(scratch)/$1.env" session="$(scratch)/$1-session"
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >/dev/null 2>&1 &
    stop_at_exit $!
    printf '#!/bin/sh\nenv >"%s.part" && mv "%s.part" "%s"\nexec tail --pid=%s -f /dev/null\n' \
        "$env" "$env" "$env" $! >"$session"
    chmod +x "$session"
    wait_for "no session bus for $1" test -S "$bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
}
# session_env NAME VARIABLE: what NAME's session was given in the variable; fails until it starts.
session_env() { sed -n "s/^$2=//p" "$(scratch)/$1.env" 2>/dev/null; }
# For serve: whether the compositor NAME has started its session.
session_started() { [ -n "$(session_env "$2" WAYLAND_DISPLAY)" ]; }

# title_bar_of NAME PICTURE X Y ROWS [FILL]: fails unless the rows above the client area at (X, Y)
# of the picture are a title bar NAME draws: no red apple, which a title bar of the game's own
# would show, hardly any black, where a missing title bar shows the ground, and mostly the fill,
# if given (the reader's desktop-title).
title_bar_of() {
    _look desktop-title "${@:2}" || fail "no title bar of $1's above the client area"
}

# framed_area NAME FINDER [FILL]: waits for the game's window on NAME, as the check FINDER prints
# it ("X Y TITLE-ROWS" of its client area), and for the menu in its client area, which it puts in
# $area as "X,Y WxH"; fails unless the rows above are NAME's title bar.
framed_area() {
    local found x y title
    found=$(wait_for "no native window of the client's size with $1's title bar" "$2")
    read -r x y title <<<"$found"
    area="$x,$y ${client_w}x$client_h"
    wait_for "no menu in the client area at $area" shows_menu_in "$area"
    screen_shot "$(scratch)/framed.png" || fail "no picture of the screen"
    title_bar_of "$1" "$(scratch)/framed.png" "$x" "$y" "$title" ${3:+"$3"}
}

# not_on_x DISPLAY [XAUTHORITY]: fails if the X server there has a window of the game's.
not_on_x() {
    local on_x
    on_x=$(env DISPLAY="$1" ${2:+XAUTHORITY="$2"} xdotool search --name "^$(caption)\$" \
        2>/dev/null) || true
    [ -z "$on_x" ] || fail "the game went to the X server $1" "X windows $on_x"
}

# at_scale NAME SCALE: the client area, found at the scale in the desktop's screen_shot, in $area
# as "X,Y WxH" of device pixels; fails unless it shows the menu crisp, or sharp at a fractional
# scale, and answers Down and Up.
at_scale() {
    local found x y w h
    found=$(wait_for "no client area at scale $2 on $1's screen" _client_at "$2")
    read -r x y w h <<<"$found"
    area="$x,$y ${w}x$h"
    wait_for "no menu at scale $2 in $area" shows_scaled "$area" "$2"
    echo "$1: $_answer"
    answers_keys_at "$area" "$2"
    echo "$1: Down and Up move the red entry at scale $2"
}
_client_at() {
    screen_shot "$(scratch)/screen.png" && _look client "$(scratch)/screen.png" "$1" &&
        echo "$_answer"
}

# bare_beside PROGRAM SCALE NAME=VALUE...: a bare Qt window (PROGRAM, the bench's bare_window)
# showing the menu's pictures, native on Wayland as the game is at a scale, with the environment
# given, and then stopped: where a compositor smooths every window at a fractional scale, the
# reader holds the game's client area against the bare one's, which this keeps in $bare_client,
# once it is found at the scale and steady, unchanged since a look before with nothing drawn since.
bare_beside() {
    local pid
    reader art "$work/art.png"
    (cd "$work" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "${@:3}" "$1" \
        --picture "$work/art.png" 2>"$work/bare.log") &
    pid=$!
    stop_at_exit "$pid"
    _drawn=""
    wait_for "no steady bare window at scale $2 on the screen" _bare_steady "$2" >/dev/null
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Ended, it is no server to stop at exit, when its process id may be another's.
    sed -i "/^$pid\$/d" "$work/servers"
    # shellcheck disable=SC2034 # the harness's
    bare_client=$work/bare.png
}
_bare_steady() {
    local found drawn
    found=$(_client_at "$1") || return 1
    drawn=$(grep -c 'wl_surface[@#][0-9]*\.attach(' "$work/bare.log") || true
    # shellcheck disable=SC2086 # X Y W H
    reader crop "$work/screen.png" "$work/bare-now.png" $found
    [ "$_drawn" != "$drawn" ] ||
        [ "$(reader differ "$work/bare-now.png" 0 0 "$work/bare.png")" != 0 ] || return 0
    saw "the bare window at $found, after $drawn buffers" "$work/bare-now.png"
    mv "$work/bare-now.png" "$work/bare.png"
    _drawn=$drawn
    return 1
}
