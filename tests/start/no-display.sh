#!/usr/bin/env bash
# The built program where no display answers: it says so in one line and ends with status 1,
# without Qt's abort. A platform the player names stands: offscreen starts and idles in the menu,
# xcb ends in Qt's own abort. A cross build's program runs under the emulator that
# $PROGRAM_EMULATOR names.
#   no-display.sh PROGRAM ASSETS
set -euo pipefail
program=$1
assets=$2
work=$(mktemp -d)
pid=""
read -ra emulator <<<"${PROGRAM_EMULATOR:-}"
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ulimit -c 0 # Qt's abort below must leave no core file
mkdir -m 700 "$work/runtime"
cp "$program" "$assets/Snake.ini" "$work/"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# An X display number that no server answers: no lock file, no socket file, and no socket that
# listens under that name, the abstract one included, which a server in a mount namespace of its
# own still offers here, where its files are out of sight.
free_display() {
    local n listening
    listening=$(awk 'NR > 1 { print $NF }' /proc/net/unix)
    for n in $(seq 150 199); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        grep -qxF -e "@/tmp/.X11-unix/X$n" -e "/tmp/.X11-unix/X$n" <<<"$listening" && continue
        echo ":$n"
        return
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
# Waits up to 30 s for the program to end; sets $status.
await_end() {
    local i
    for i in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        [ "$i" -lt 300 ] || fail "$1: still running after 30 s; its output: $(cat "$work/out")"
        sleep 0.1
    done
    status=0
    wait "$pid" 2>/dev/null || status=$?
    pid=""
}
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null; }
# Waits up to 30 s for the program to idle in its event loop: alive, its platform plugin loaded,
# and no CPU time used for a second.
await_idle() {
    local plugin=$1 last="" quiet=0 now
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || { await_end "$plugin"; fail "$plugin: ended with status \
$status; its output: $(cat "$work/out")"; }
        now=$(cpu)
        if grep -q "$plugin" "/proc/$pid/maps" 2>/dev/null && [ "$now" = "$last" ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -lt 10 ] || return 0
        else
            quiet=0
        fi
        last=$now
        sleep 0.1
    done
    fail "$plugin: not idle within 30 s; CPU ticks last $last; its output: $(cat "$work/out")"
}

# No display at all, and displays named that nothing answers.
while IFS='|' read -r what settings; do
    # shellcheck disable=SC2086  # the settings are words of NAME=VALUE
    start $settings
    await_end "$what"
    [ "$status" = 1 ] || fail "$what: status $status, not 1; its output: $(cat "$work/out")"
    [ "$(wc -l <"$work/out")" = 1 ] && grep -q "no X11 or Wayland display found" "$work/out" &&
        grep -q "DISPLAY or WAYLAND_DISPLAY" "$work/out" ||
        fail "$what: not the one line on the missing display: $(cat "$work/out")"
done <<CASES
no display|
an X display no server runs|DISPLAY=$(free_display)
a Wayland socket that is not there|WAYLAND_DISPLAY=wayland-none
neither answers|DISPLAY=$(free_display) WAYLAND_DISPLAY=wayland-none
an empty choice of platform|QT_QPA_PLATFORM=
CASES

# The player's own choice of platform.
start QT_QPA_PLATFORM=offscreen
await_idle libqoffscreen
grep -q "no X11 or Wayland display" "$work/out" && fail "offscreen: $(cat "$work/out")"
kill "$pid"
await_end offscreen

start QT_QPA_PLATFORM=xcb
await_end xcb
[ "$status" = 134 ] || fail "xcb: status $status, not Qt's abort; its output: $(cat "$work/out")"
grep -q "could not connect to display" "$work/out" || fail "xcb: $(cat "$work/out")"
grep -q "no X11 or Wayland display" "$work/out" && fail "xcb: $(cat "$work/out")"
echo "no display: the one line and status 1; a platform named stands"
