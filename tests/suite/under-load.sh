#!/usr/bin/env bash
# Runs the window tests (the entries of ctest labelled "window", two at a time) several times in
# a row on a busy machine that stalls the game: a busy loop on every core, and a staller that now
# and then pauses one of the game's processes started below this script for 0.2 to 1 second.
# Every pass must be green.
#
#   tests/suite/under-load.sh [BUILD [PASSES]]        (default: build, 3 passes)
set -euo pipefail
build=$(readlink -f "${1:-build}")
passes=${2:-3}
[ -f "$build/CTestTestfile.cmake" ] || {
    echo "no tests configured in $build" >&2
    exit 2
}
script=$$
burners=()
staller=""
tests=""

# Stops what it started, by process id: the tests, the staller, which resumes what it paused,
# and the busy loops.
stop_load() {
    if [ -n "$tests" ]; then
        kill "$tests" 2>/dev/null || true
        wait "$tests" 2>/dev/null || true
    fi
    if [ -n "$staller" ]; then
        kill "$staller" 2>/dev/null || true
        wait "$staller" 2>/dev/null || true
    fi
    for burner in "${burners[@]}"; do
        kill "$burner" 2>/dev/null || true
        wait "$burner" 2>/dev/null || true
    done
}
trap stop_load EXIT
trap "exit 1" INT TERM

# The command name of a process into $name, read without starting any: the staller must keep
# up with the tests on a busy machine. Fails once the process is gone.
name_of() {
    name=""
    { read -r name <"/proc/$1/comm"; } 2>/dev/null
}

# Whether the process descends from this script, by its chain of parents.
ours() {
    local p=$1 stat fields
    while [ "$p" -gt 1 ]; do
        [ "$p" = "$script" ] && return 0
        { read -r stat <"/proc/$p/stat"; } 2>/dev/null || return 1
        read -r -a fields <<<"${stat##*) }" # state, parent, ...
        p=${fields[1]}
    done
    return 1
}

# The game's processes among this script's descendants.
games() {
    local dir name
    for dir in /proc/[0-9]*; do
        name_of "${dir#/proc/}" && [ "$name" = quenbarsnake ] || continue
        ours "${dir#/proc/}" && echo "${dir#/proc/}"
    done
    return 0
}

# A random time from $1 to $2 ms, as seconds for sleep.
some_time() {
    local ms=$(($1 + RANDOM % ($2 - $1 + 1)))
    printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

# Pauses one of the game's processes at a time, and never leaves one paused when it ends.
stall() {
    local paused="" candidates victim stalls=0
    resume() {
        if [ -n "$paused" ] && name_of "$paused" && [ "$name" = quenbarsnake ]; then
            kill -CONT "$paused" 2>/dev/null || true
        fi
        paused=""
    }
    trap 'resume; echo "the staller paused the game $stalls times"; exit 0' TERM
    while :; do
        sleep "$(some_time 0 1000)"
        mapfile -t candidates < <(games)
        [ "${#candidates[@]}" -gt 0 ] || continue
        victim=${candidates[RANDOM % ${#candidates[@]}]}
        paused=$victim
        kill -STOP "$victim" 2>/dev/null || {
            paused=""
            continue
        }
        stalls=$((stalls + 1))
        sleep "$(some_time 200 1000)"
        resume
    done
}

for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    burners+=($!)
done
stall &
staller=$!
echo "under load: $(nproc) busy loops, a staller (pid $staller)"

failed=0
for pass in $(seq "$passes"); do
    begin=$SECONDS
    # In the background, so that an interrupt reaches the script at once.
    ctest --test-dir "$build" -L '^window$' -j2 --output-on-failure &
    tests=$!
    status=0
    wait "$tests" || status=$?
    tests=""
    if [ "$status" = 0 ]; then
        echo "pass $pass: green in $((SECONDS - begin)) s"
    else
        echo "pass $pass: FAILED after $((SECONDS - begin)) s"
        failed=$((failed + 1))
    fi
done
[ "$failed" = 0 ] || {
    echo "under load: $failed of $passes passes failed" >&2
    exit 1
}
echo "under load: all $passes passes green"
