#!/usr/bin/env bash
# Builds the libFuzzer targets of the settings text in the sanitized build (clang, the preset
# "sanitized") and runs them side by side, each for a bounded time from the committed seeds. Any
# finding (a crash, a hang, a leak, a broken property) fails, and its input is kept in
# build-sanitized/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${SNAKE_FUZZ_SECONDS:-20}
start=$SECONDS
[ -f build-sanitized/CMakeCache.txt ] || cmake --preset sanitized >/dev/null
cmake --build --preset fuzz
built=$SECONDS

targets=(parse_integer read write)
# fuzz TARGET: one fuzzer's run, its log in build-sanitized/fuzz/TARGET.log.
fuzz() {
    local corpus=build-sanitized/fuzz/corpus/$1 findings=build-sanitized/fuzz/findings/$1
    mkdir -p "$corpus" "$findings"
    build-sanitized/fuzz/fuzz_$1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$1" \
        >"build-sanitized/fuzz/$1.log" 2>&1
}
# All at once: each is bounded by time, and together they keep both processors busy.
pids=()
for target in "${targets[@]}"; do
    fuzz "$target" &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log=build-sanitized/fuzz/$target.log
    if wait "${pids[$i]}"; then
        result=passed
    else
        result=FAILED
        status=1
        tail -n 40 "$log"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
    echo "fuzz_$target: ${runs:-?} executions in ${took:-?} s, $result"
done
echo "fuzzing: built in $((built - start)) s, ran in $((SECONDS - built)) s"
exit $status
