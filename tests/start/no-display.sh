#!/usr/bin/env bash
# The built program where no display answers: it says so in one line and ends with status 1,
# without Qt's abort. A platform the player names stands: offscreen starts and idles in the menu,
# xcb ends in Qt's own abort. A cross build's program runs under $PROGRAM_EMULATOR.
#   no-display.sh PROGRAM ASSETS
set -euo pipefail
work=$(mktemp -d)
pid=""
read -ra emulator <<<"${PROGRAM_EMULATOR:-}"
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
ulimit -c 0 # Qt's abort below must leave no core file
mkdir -m 700 "$work/runtime"
cp "$1" "$2/Snake.ini" "$work/"
fail() { echo "FAIL: $*; its output: $(cat "$work/out" 2>/dev/null)" >&2; exit 1; }
# An X display number without lock file, socket file or listening socket: the abstract one counts
# too, as a server in a mount namespace of its own still offers it here.
free_display() {
    for n in {150..199}; do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] ||
            grep -qE " @?/tmp/\.X11-unix/X$n\$" /proc/net/unix || { echo ":$n" && return; }
    done
    fail "no free X display number"
}
# start NAME=VALUE...: starts the copy with no display in its environment but the ones named.
start() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
        XDG_RUNTIME_DIR="$work/runtime" "$@" "${emulator[@]}" "$work/quenbarsnake" \
        >"$work/out" 2>&1 &
    pid=$!
}
# poll WHAT CHECK: runs the check every 0.1 s until it holds; fails after 30 s with what it saw.
poll() {
    for _ in {1..300}; do
        "$2" && return
        sleep 0.1
    done
    fail "$1 after 30 s: $seen"
}
ended() { seen="still running" && ! kill -0 "$pid" 2>/dev/null; }
# finish WHAT: waits for the program to end; sets $status.
finish() {
    poll "$1: not ended" ended
    status=0
    wait "$pid" 2>/dev/null || status=$?
    pid=""
}
# Whether the program idles in its event loop: plugin loaded, CPU ticks still for a second.
idle() {
    ! ended || { finish offscreen && fail "offscreen: ended with status $status"; }
    ticks+=("$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)") || true
    grep -q libqoffscreen "/proc/$pid/maps" || ticks=()
    ((${#ticks[@]} <= 11)) || ticks=("${ticks[@]:1}")
    seen="CPU ticks since libqoffscreen loaded, the last second: ${ticks[*]}"
    ((${#ticks[@]} == 11)) && [ "${ticks[0]}" = "${ticks[10]}" ]
}

# No display at all, and displays named that nothing answers.
while IFS='|' read -r what settings; do
    # shellcheck disable=SC2086  # the settings are words of NAME=VALUE
    start $settings
    finish "$what"
    [[ $status = 1 && $(wc -l <"$work/out") = 1 &&
        $(<"$work/out") == *"no X11 or Wayland display found"*"DISPLAY or WAYLAND_DISPLAY"* ]] ||
        fail "$what: status $status, not 1 and the one line on the missing display"
done <<CASES
no display|
an X display no server runs|DISPLAY=$(free_display)
a Wayland socket that is not there|WAYLAND_DISPLAY=wayland-none
neither answers|DISPLAY=$(free_display) WAYLAND_DISPLAY=wayland-none
an empty choice of platform|QT_QPA_PLATFORM=
CASES

# The player's own choice of platform stands, and no missing display is named: offscreen idles in
# the menu until stopped, xcb ends in Qt's own abort.
for platform in offscreen xcb; do
    start QT_QPA_PLATFORM=$platform
    [ $platform = xcb ] || { poll "offscreen: not idle" idle && kill "$pid"; }
    finish $platform
    [[ $(<"$work/out") != *"no X11 or Wayland display"* ]] || fail "$platform: the no-display line"
done
[[ $status = 134 && $(<"$work/out") == *"could not connect to display"* ]] ||
    fail "xcb: status $status, not Qt's abort"
echo "no display: the one line and status 1; a platform named stands"
