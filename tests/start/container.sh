#!/usr/bin/env bash
# The built program started where only one of the two ways to a local X server is left, as in a
# container, and its window shown there with the menu:
# - a network namespace of its own, as Docker, Podman or toolbox given /tmp/.X11-unix make: the
#   abstract socket is hidden, only the socket file is left;
# - a private /tmp over the host's network: the socket file is hidden, only the abstract socket.
# As root or as a user alike, the user through a user namespace; skipped, saying why, where no
# such namespace can be made.
#   container.sh PROGRAM PIXEL-READER OUTPUT-FOLDER
set -euo pipefail
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/../window/harness.sh" "$2" "$3"
work=$(scratch)
game=$(quiet_copy "$1")
# Root maps to itself in the user namespace, so both run the same way as root and as a user.
# shellcheck disable=SC2034 # named by $way below
own_network=(unshare --map-root-user --net)
# shellcheck disable=SC2034
private_tmp=(bwrap --dev-bind / / --tmpfs /tmp --bind "$work" "$work" --die-with-parent)
for way in own_network private_tmp; do
    declare -n command=$way
    if ! why=$("${command[@]}" true 2>&1); then
        echo "container.sh: Skipped"
        echo "$way: no namespace can be made here: ${why:-no reason given}"
        exit 77
    fi
done

export DISPLAY
DISPLAY=$(start_x)
socket=/tmp/.X11-unix/X${DISPLAY#:}
# What each way leaves of the server's sockets, so that a window shown proves the way it took.
leaves() {
    local file=no abstract=no
    [ ! -S "$socket" ] || file=yes
    ! grep -q " @$socket\$" /proc/net/unix || abstract=yes
    echo "file $file, abstract $abstract"
}
[ "$(leaves)" = "file yes, abstract yes" ] || fail "Xvfb on $DISPLAY offers not both" "$(leaves)"
declare -A left=([own_network]="file yes, abstract no" [private_tmp]="file no, abstract yes")

# Whether the game shows its window; a game that ended ends the test with its last words.
shown() {
    _running "$(game_pid)" || fail "$way: the game ended" "$(tail -n 3 "$work/game.log")"
    _visible_window "$(caption)"
}
no_window() {
    saw "a visible window of the game's still there"
    ! xdotool search --onlyvisible --name "^$(caption)\$" >/dev/null 2>&1
}

for way in own_network private_tmp; do
    declare -n command=$way
    seen=$("${command[@]}" bash -c "$(declare -f leaves); socket=$socket; leaves")
    [ "$seen" = "${left[$way]}" ] || fail "$way leaves not what it should" "$seen"
    start_game DISPLAY="$DISPLAY" "${command[@]}" "$game"
    window=$(wait_for "$way: no window of the game's" shown)
    wait_for "$way: no menu in the game's window" shows_menu_in "$window"
    echo "$way ($seen): the game's window shows its menu"
    stop_game
    wait_for "$way: the game's window stayed after it ended" no_window
done
echo "container start: the window shown through the socket file alone and the abstract one alone"
