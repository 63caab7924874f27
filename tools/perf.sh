#!/usr/bin/env bash
# Every performance figure in one go: builds into BUILD_DIR, then runs the benchmarks (medians of
# five runs), the instruction counts per tick, the tick period on the real event loop under Xvfb,
# and the start-up, idle and memory probe. Takes about five minutes.
#   tools/perf.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-perf}
tools/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j2 quenbarsnake bench/all >/dev/null

echo "== Benchmarks, medians of 5 runs"
"$build/bench/snake_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '^(Benchmark|Run on)|_median'
echo "== Instructions per tick (callgrind)"
tools/callgrind.sh "$build"
# The probes run twice: as they come, and again at the highest priority, which tells the game's
# own delays from those of the other jobs sharing the machine.
for priority in 0 -20; do
    echo "== Tick period, 200 periods each, under Xvfb, nice $priority"
    QT_QPA_PLATFORM=xcb nice -n "$priority" xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
        "$build/bench/tick_probe" 200 2>/dev/null
    echo "== Start-up, idle menu and memory, under Xvfb, nice $priority"
    nice -n "$priority" tools/startup-probe.sh "$build" 7 2>/dev/null
done
