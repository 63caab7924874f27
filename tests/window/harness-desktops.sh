# shellcheck shell=bash
# What the tests on KWin and Mutter share, sourced before the harness: a session bus of the
# test's own, a program for the compositor to start as its session, which writes down the
# environment it is given (the compositor's X display among it) and lasts as long as that bus,
# and the story they play.
#   source harness-desktops.sh PIXEL-READER

_desktops_pixels=$1
# desktop_pixels COMMAND ARG...: what the pixel reader answers.
desktop_pixels() { "$_desktops_pixels" "$@"; }

# needs_desktop NAME TOOL...: ends the test unless all the tools are here: skipped, saying why,
# where the test set installs no such desktop, and failed where it does: tools/setup.sh installs
# KWin and Mutter wherever apt is.
needs_desktop() {
    local tool missing=""
    for tool in "${@:2}"; do
        command -v "$tool" >/dev/null || missing+=" $tool"
    done
    [ -z "$missing" ] && return 0
    if command -v apt-get >/dev/null; then
        echo "FAIL: missing here, though the test set installs it:$missing" >&2
        exit 1
    fi
    echo "$(basename "$0"): Skipped"
    echo "no$missing here, and the test set installs no $1 on this system"
    exit 77
}

# session_bus NAME: starts a session bus on a socket of that name in the scratch folder and
# returns once it listens, its address in DBUS_SESSION_BUS_ADDRESS of the test; called by the
# test itself, not in $(...). The bus is stopped at exit.
session_bus() {
    local socket
    socket="$(scratch)/$1"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket" \
        >"$socket.log" 2>&1 &
    stop_at_exit $!
    _session_bus_pid=$!
    wait_for "no session bus $1" test -S "$socket"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"
}

# session_program NAME: writes the session's program for the bus started last and prints its
# path; what it was given goes to NAME.env in the scratch folder (session_env).
session_program() {
    local env program
    env="$(scratch)/$1.env"
    program="$(scratch)/$1.sh"
    printf '#!/bin/sh\nenv >"%s.part" && mv "%s.part" "%s"\nexec tail --pid=%s -f /dev/null\n' \
        "$env" "$env" "$env" "$_session_bus_pid" >"$program"
    chmod +x "$program"
    echo "$program"
}

# session_env NAME VARIABLE: what the session NAME was given in the variable; fails while it
# has not started.
session_env() { sed -n "s/^$2=//p" "$(scratch)/$1.env" 2>/dev/null; }

# plays_and_saves NAME WINDOW: the menu answers keys (again and again while the first are lost),
# a round starts, its first two ticks show, Escape brings the menu back; then "Beenden" saves the
# level put one step up. Says what it proved, under the name.
plays_and_saves() {
    menu_answers "$2"
    press "$2" Return
    wait_for "no first tick of the round" after_tick "$2" 1
    wait_for "no second tick of the round" after_tick "$2" 2
    press "$2" Escape
    wait_for "Escape did not bring the menu back" shows_menu_in "$2"
    echo "$1: the menu answers keys; a round, its first two ticks, Escape"
    quit_one_level_up "$2"
    grep -qx 'Schwierigkeitsgrad=1' "$(scratch)/Snake.ini" ||
        fail "Beenden did not save the level" "Snake.ini: $(tr '\n' ' ' <"$(scratch)/Snake.ini")"
    echo "$1: Beenden saved the level"
}

# title_bar_of NAME PICTURE ROWS: fails unless the top rows of the picture are a title bar the
# compositor NAME draws: no red apple, which a title bar of the game's own would show, and
# hardly any black, where a missing title bar shows the ground.
title_bar_of() {
    local apple black
    apple=$(desktop_pixels count "$2" 0 0 352 "$3" red)
    black=$(desktop_pixels count "$2" 0 0 352 "$3" '#000000')
    if [ "$apple" != 0 ] || [ "$black" -gt $((352 * $3 / 10)) ]; then
        fail "no title bar of $1's above the client area" \
            "$apple red and $black black pixels in the $3 rows above"
    fi
}
