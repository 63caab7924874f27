#!/usr/bin/env bash
# Builds the libFuzzer targets of the settings text in the sanitized build (clang, the preset
# "sanitized") and runs them side by side, each for a bounded time from the committed seeds. Any
# finding (a crash, a hang, a leak, a broken property) fails, and its input is kept in
# build-sanitized/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${SNAKE_FUZZ_SECONDS:-20}
[ -f build-sanitized/CMakeCache.txt ] || cmake --preset sanitized >/dev/null
cmake --build --preset fuzz
built=$SECONDS
cd build-sanitized/fuzz

# All at once, each bounded by time, its log in TARGET.log; together they keep both processors busy.
targets=(parse_integer read write) pids=()
for target in "${targets[@]}"; do
    mkdir -p "corpus/$target" "findings/$target"
    "./fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="findings/$target/" "corpus/$target" \
        "../../fuzz/corpus/$target" >"$target.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    log=${targets[$i]}.log result=passed
    wait "${pids[$i]}" || { result=FAILED status=1 && tail -n 40 "$log"; }
    ran=$(awk '/^stat::number_of_executed_units:/ { r = $2 } /^Done [0-9]+ runs in/ { t = $5 }
        END { print (r == "" ? "?" : r) " executions in " (t == "" ? "?" : t) " s" }' "$log")
    echo "fuzz_${targets[$i]}: $ran, $result"
done
echo "fuzzing: built in $built s, ran in $((SECONDS - built)) s"
exit $status
