#!/usr/bin/env bash
# Builds the libFuzzer targets of the settings text in the sanitized build (clang, the preset
# "sanitized") and runs each for a bounded time from the committed seeds. Any finding (a crash, a
# hang, a leak, a broken property) fails, and its input is kept in build-sanitized/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SNAKE_FUZZ_SECONDS:-20}
start=$SECONDS
[ -f build-sanitized/CMakeCache.txt ] || cmake --preset sanitized >/dev/null
cmake --build --preset fuzz
built=$SECONDS

status=0
for target in parse_integer read write; do
    corpus=build-sanitized/fuzz/corpus/$target
    findings=build-sanitized/fuzz/findings/$target
    log=build-sanitized/fuzz/$target.log
    mkdir -p "$corpus" "$findings"
    if build-sanitized/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" \
        >"$log" 2>&1; then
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
