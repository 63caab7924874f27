# shellcheck shell=bash
# What the tests on wlroots compositors, KWin and Mutter share, sourced after the harness: whether
# the compositor is here, a session bus of the test's own, a program for the compositor to start
# as its session, which writes down the environment it is given (the compositor's X display among
# it) and lasts as long as that bus, and the checks of the window they all make.

# needs_desktop NAME TOOL...: ends the test unless all the tools are here: skipped, saying why,
# where the test set installs no such desktop, and failed where it does: tools/setup.sh installs
# them wherever apt is, labwc from Debian 13 on.
needs_desktop() {
    local tool missing=""
    for tool in "${@:2}"; do
        command -v "$tool" >/dev/null || missing+=" $tool"
    done
    [ -z "$missing" ] && return 0
    if command -v apt-get >/dev/null && { [ "$1" != labwc ] || _debian_13_on; }; then
        echo "FAIL: missing here, though the test set installs it:$missing" >&2
        exit 1
    fi
    echo "$(basename "$0"): Skipped"
    echo "no$missing here, and the test set installs no $1 on this system"
    exit 77
}
_debian_13_on() (
    . /etc/os-release 2>/dev/null || exit 1
    [ "${ID:-}" = debian ] && { [ -z "${VERSION_ID:-}" ] || [ "${VERSION_ID%%.*}" -ge 13 ]; }
)

# x_sockets_folder: the folder every X server of the machine shares, where a compositor's
# XWayland claims its display numbers beside the others by the lock file, the socket file and the
# abstract socket; made if no server has made it yet.
x_sockets_folder() { [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix; }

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

# title_bar_of NAME PICTURE ROWS [FILL]: fails unless the top rows of the picture are a title bar
# the compositor NAME draws: no red apple, which a title bar of the game's own would show, hardly
# any black, where a missing title bar shows the ground, and mostly the fill, if given.
title_bar_of() {
    local apple black filled=""
    apple=$(reader count "$2" 0 0 352 "$3" red)
    black=$(reader count "$2" 0 0 352 "$3" '#000000')
    [ -z "${4:-}" ] || filled=$(reader count "$2" 0 0 352 "$3" "$4")
    if [ "$apple" != 0 ] || [ "$black" -gt $((352 * $3 / 10)) ] ||
        [ "${filled:-$((352 * $3))}" -le $((352 * $3 / 2)) ]; then
        fail "no title bar of $1's above the client area" \
            "$apple red and $black black pixels${4:+, $filled of $4,} in the $3 rows above"
    fi
}

# framed_area NAME FINDER [FILL]: waits for the game's window on the compositor NAME, as the check
# FINDER prints it ("X Y TITLE-ROWS" of its client area), and for the menu in its client area,
# which it puts in $area as "X,Y 352x272"; fails unless the rows above are NAME's title bar.
framed_area() {
    local found x y title
    found=$(wait_for "no native window of 352 x 272 with $1's title bar" "$2")
    read -r x y title <<<"$found"
    area="$x,$y 352x272"
    wait_for "no menu in the client area at $area" shows_menu_in "$area"
    ((title > 0 && y >= title)) || fail "no room for a title bar above $area"
    shoot "$x,$((y - title)) 352x$title" "$(scratch)/title.png" >/dev/null ||
        fail "no picture of the title bar"
    title_bar_of "$1" "$(scratch)/title.png" "$title" "${3:-}"
}

# not_on_x DISPLAY [XAUTHORITY]: fails if the X server there has a window of the game's.
not_on_x() {
    local on_x
    on_x=$(env DISPLAY="$1" ${2:+XAUTHORITY="$2"} xdotool search --name "^$(caption)\$" \
        2>/dev/null) || true
    [ -z "$on_x" ] || fail "the game went to the X server $1" "X windows $on_x"
}
