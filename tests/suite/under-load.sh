#!/usr/bin/env bash
# Runs the window tests (ctest's label "window", two at a time) several times in a row on a busy
# machine that stalls the game: a busy loop on every core, and a staller that now and then pauses
# one of those tests' game processes for 0.2 to 1 second. Every pass must be green.
#   tests/suite/under-load.sh [BUILD [PASSES]]        (default: build, 3 passes)
set -euo pipefail
build=$(readlink -f "${1:-build}") passes=${2:-3}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no tests configured in $build" >&2; exit 2; }
burners=() tests="" staller="" failed=0
# Whatever it started goes with it: the busy loops, the staller, which resumes what it paused,
# and each pass's tests, as a whole session.
# shellcheck disable=SC2317 # run by the trap
stop_load() {
    [ -z "$tests" ] || kill -- "-$tests" 2>/dev/null || true
    kill "${burners[@]}" ${staller:+"$staller"} 2>/dev/null || true
    wait || true
}
trap stop_load EXIT
trap "exit 1" INT TERM

# sleep_some MIN: sleeps MIN to 999 ms.
sleep_some() { sleep "$(printf '0.%03d' $(($1 + RANDOM % (1000 - $1))))"; }
# stall SESSION: pauses one of the game's processes in SESSION at a time, and never leaves one
# paused when it ends.
stall() {
    local paused="" games stalls=0
    trap '[ -z "$paused" ] || kill -CONT "$paused"
        echo "the staller paused the game $stalls times" && exit 0' TERM
    while :; do
        sleep_some 0
        mapfile -t games < <(pgrep -x quenbarsnake -s "$1")
        [ "${#games[@]}" -gt 0 ] || continue
        paused=${games[RANDOM % ${#games[@]}]}
        ! kill -STOP "$paused" 2>/dev/null || stalls=$((stalls + 1))
        sleep_some 200
        kill -CONT "$paused" 2>/dev/null || true
        paused=""
    done
}

for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    burners+=($!)
done
echo "under load: $(nproc) busy loops, a staller for each pass"
for pass in $(seq "$passes"); do
    begin=$SECONDS
    # A session of its own, which goes as a whole; in the background, so that an interrupt
    # reaches the script at once.
    setsid ctest --test-dir "$build" -L '^window$' -j2 --output-on-failure &
    tests=$!
    stall "$tests" &
    staller=$!
    if wait "$tests"; then result="green in"; else result="FAILED after" failed=$((failed + 1)); fi
    kill "$staller" && wait "$staller"
    staller=""
    echo "pass $pass: $result $((SECONDS - begin)) s"
done
[ "$failed" = 0 ] || { echo "under load: $failed of $passes passes failed" >&2; exit 1; }
echo "under load: all $passes passes green"
