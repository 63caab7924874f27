#!/usr/bin/env bash
# A window test stopped by Ctrl-C leaves nothing of its own running: a test on the window harness,
# with its virtual X server, the game's window and a server that ignores SIGTERM, as a compositor
# that lost its clients may, is sent SIGINT in its process group, as a terminal sends it; then no
# process of its session may be left.
#   interrupted.sh PROGRAM PIXEL-READER OUTPUT-FOLDER
set -euo pipefail
work=$(mktemp -d)
sid=""
# Stopped itself, this test stops its test as a Ctrl-C would, so that it cleans up, and kills what
# is left after 30 s.
stop() {
    [ -n "$sid" ] || return 0
    kill -INT -- "-$sid" 2>/dev/null || return 0
    for _ in {1..300}; do
        [ -n "$(session)" ] || break
        sleep 0.1
    done
    kill -KILL -- "-$sid" 2>/dev/null || true
}
trap 'stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $1; last seen: $2" >&2 && exit 1; }

cat >"$work/test.sh" <<'TEST'
set -euo pipefail
source "$1/harness.sh" "$3" "$4"
export DISPLAY
DISPLAY=$(start_x)
start_game QT_QPA_PLATFORM=xcb "$(quiet_copy "$2")"
game_window >/dev/null
stubborn() { grep -q ready "$(scratch)/$2.log"; }
serve stubborn stubborn bash -c 'trap "" TERM && echo ready && exec tail -f /dev/null'
echo ready
sleep infinity # until the Ctrl-C
TEST
# In a session of its own, whose id is the script's, so that all it starts can be found by it;
# with SIGINT as a terminal's foreground has it, not ignored as in the background of a script.
window=$(dirname "$(readlink -f "$0")")/../window
setsid env --default-signal=INT bash "$work/test.sh" "$window" "$1" "$2" "$3" \
    >"$work/log" 2>&1 </dev/null &
sid=$!
session() { ps -o pid=,stat=,args= -s "$sid" | awk '$2 !~ /^Z/' || true; }

# poll WHAT CHECK: runs the check every 0.1 s until it holds; fails after 120 s with $seen.
poll() {
    local end=$((SECONDS + 120))
    until "$2"; do
        ((SECONDS < end)) || fail "$1 after 120 s" "$seen"
        sleep 0.1
    done
}
ready() {
    seen="the test's output: $(tail -n 3 "$work/log" 2>/dev/null | tr "\n" " ")"
    kill -0 "$sid" 2>/dev/null || fail "the test ended before it was ready" "$seen"
    grep -sqx ready "$work/log"
}
poll "the test never got ready" ready
running=$(session)
for program in Xvfb quenbarsnake tail; do
    grep -Eq "(^| |/)$program( |$)" <<<"$running" ||
        fail "no $program among the test's processes" "$(tr '\n' ';' <<<"$running")"
done

kill -INT -- "-$sid"
gone() {
    seen="still running: $(session | tr '\n' ';')"
    [ -z "$(session)" ]
}
poll "the test's processes outlived the Ctrl-C" gone
sid=""
echo "interrupted: the virtual X server, the game and a server deaf to SIGTERM all gone"
