#!/usr/bin/env bash
# Every performance figure in one go: installs what the probes need, builds the probes into
# BUILD_DIR (by default the suite's own build, which is configured the same way), then
# runs the benchmarks (medians of five runs), the instruction counts per tick, the tick period on
# the real event loop under Xvfb, and the start-up, idle and memory probe, whose first frames it
# takes once more under the load of tests/suite/under-load.sh; last it prints the figures in the units
# of the README's table, each beside its target. A figure that misses its
# target is reported, not an error: the script fails only when a probe cannot run.
# --quick runs every probe fewer times, for a check that they all still work.
#   bench/perf.sh [--quick] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=5 ticks=50 periods=200 starts=21 idle=10 min_time=0.5
if [ "${1:-}" = --quick ]; then
    repetitions=3 ticks=10 periods=40 starts=3 idle=3 min_time=0.05
    shift
fi
build=${1:-build}
tools/setup.sh test
# The suite's own build, or a folder of its own configured the same way.
if [ "$(realpath -m "$build")" = "$(realpath -m build)" ]; then
    cmake --preset test >/dev/null
    cmake --build --preset perf >/dev/null
else
    cmake --preset test -B "$build" >/dev/null
    cmake --build "$build" --target quenbarsnake snake_bench tick_count tick_probe startup_probe \
        bare_window >/dev/null
fi
out=$(mktemp -d)
load=""
# The load runs in a process group of its own, tests and all, and goes as a whole: a test paused
# by its staller must be woken to end.
stop_load() {
    [ -n "$load" ] || return 0
    kill -TERM -- "-$load" 2>/dev/null || true
    kill -CONT -- "-$load" 2>/dev/null || true
    wait "$load" 2>/dev/null || true
    load=""
}
# shellcheck disable=SC2317 # run by the trap
finish() {
    stop_load
    rm -rf "$out"
}
trap finish EXIT
trap 'echo "perf: the probe above failed to run" >&2' ERR

echo "== Benchmarks, medians of $repetitions runs"
"$build/bench/snake_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" --benchmark_report_aggregates_only=true 2>/dev/null | tee "$out/bench" |
    grep -E '^(Benchmark|Run on)|_median'
echo "== Instructions per tick (callgrind, $ticks ticks)"
bench/callgrind.sh "$build" "$ticks" | tee "$out/callgrind"
# The probes run twice: as they come, and again at the highest priority, which tells the game's
# own delays from those of the other jobs sharing the machine. The table shows the second run.
for priority in 0 -20; do
    echo "== Tick period, $periods periods each, under Xvfb, nice $priority"
    QT_QPA_PLATFORM=xcb nice -n "$priority" tests/window/with-xvfb.sh -screen 0 1024x768x24 -- \
        "$build/bench/tick_probe" "$periods" 2>/dev/null | tee "$out/ticks"
    echo "== Start-up, idle menu and memory, under Xvfb, nice $priority"
    nice -n "$priority" bench/startup-probe.sh "$build" "$starts" "$idle" 2>/dev/null |
        tee "$out/startup"
done
echo "== First frames beside the bare window under the load of tests/suite/under-load.sh, nice -20"
setsid tests/suite/under-load.sh "$build" 1 >"$out/load.log" 2>&1 &
load=$!
sleep 5 # until its busy loops and its first tests run
nice -n -20 bench/startup-probe.sh --frames-only "$build" "$starts" 2>/dev/null |
    tee "$out/loaded"
stop_load

# figure NAME VALUE: VALUE, or stops when a probe printed nothing for NAME.
figure() {
    [ -n "$2" ] || { echo "perf: no figure for $1" >&2; exit 1; }
    printf '%s' "$2"
}
# The median real time of one benchmark, in ms.
tick_ms() { awk -v b="$1_median" '$1 == b { printf "%.2f", $2 / 1000 }' "$out/bench"; }
# The instructions per tick of one callgrind case, in millions.
instructions() { awk -v c="$1" '$0 ~ "^" c " " { printf "%.2f", $3 / 1e6 }' "$out/callgrind"; }
# One field of the game's tick probe at one interval.
period() {
    awk -v i="$1" -v f="$2" '$1 == "Timer1" && $2 == i {
        for (n = 1; n <= NF; n++) if ($n == f) { v = $(n + 1); sub(/,$/, "", v); print v } }' \
        "$out/ticks"
}
startup() { sed -n "s/^$1.* \([0-9.][0-9.]*\) $2.*/\1/p" "$out/startup" | head -n 1; }
# One figure after a word on a line of the start-up probe: startup_field FILE LINE WORD.
startup_field() {
    awk -v l="$2" -v w="$3" 'index($0, l) == 1 {
        for (n = 1; n < NF; n++) if ($n == w) { v = $(n + 1); sub(/,$/, "", v); print v; exit } }' \
        "$out/$1"
}
# verdict VALUE LIMIT: whether VALUE stays within LIMIT.
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v + 0 <= l + 0 ? "met" : "MISSED") }'; }

single=$(figure "single-player tick" "$(tick_ms SinglePlayerTick/length:290)")
two=$(figure "two-player tick" "$(tick_ms TwoPlayerTick/length:145)")
single_ir=$(figure "single-player instructions" "$(instructions "single-player, 290")")
two_ir=$(figure "two-player instructions" "$(instructions "two-player, 145")")
error100=$(figure "mean error at 100 ms" "$(period 100 error)")
error50=$(figure "mean error at 50 ms" "$(period 50 error)")
jitter100=$(figure "p99 jitter at 100 ms" "$(period 100 jitter)")
jitter50=$(figure "p99 jitter at 50 ms" "$(period 50 jitter)")
idle_ms=$(figure "idle CPU" "$(startup "menu idle" ms)")
first=$(figure "first frame" "$(startup_field startup "first frame:" median)")
first_bare=$(figure "bare first frame" "$(startup_field startup "first frame:" window)")
first_ratio=$(figure "first-frame ratio" "$(startup_field startup "first frame:" ratio)")
loaded_ratio=$(figure "first-frame ratio under load" "$(startup_field loaded "first frame:" ratio)")
loaded=$(figure "first frame under load" "$(startup_field loaded "first frame:" median)")
loaded_bare=$(figure "bare first frame under load" "$(startup_field loaded "first frame:" window)")
ir_ratio=$(figure "instructions ratio" "$(startup_field startup "instructions to" ratio)")
ir=$(figure "instructions to first frame" "$(startup_field startup "instructions to" game)")
ir_bare=$(figure "bare instructions" "$(startup_field startup "instructions to" window)")
threads=$(figure "threads" "$(startup_field startup "threads at" game)")
threads_bare=$(figure "bare threads" "$(startup_field startup "threads at" window)")
millions() { awk -v v="$1" 'BEGIN { printf "%.1f", v / 1e6 }'; }
peak=$(figure "peak memory" "$(startup "peak resident memory" MB)")
abs() { tr -d +- <<<"$1"; }

echo "== The figures as the README's table gives them (probes at nice -20)"
row() { printf '%-40s %-10s %-25s %s\n' "$@"; }
row "What" "Target" "Measured" ""
row "Single-player tick, 290 segments" "<= 1 ms" "$single ms (${single_ir} M instr.)" \
    "$(verdict "$single" 1)"
row "Two-player tick, two snakes of 145" "<= 1 ms" "$two ms (${two_ir} M instr.)" \
    "$(verdict "$two" 1)"
worst_error=$(printf '%s\n' "$(abs "$error100")" "$(abs "$error50")" | sort -g | tail -n 1)
row "Tick period at 100 / 50 ms: mean error" "<= 0.5 %" "$error100 / $error50 %" \
    "$(verdict "$worst_error" 0.5)"
worst_jitter=$(printf '%s\n' "$jitter100" "$jitter50" | sort -g | tail -n 1)
row "Tick period at 100 / 50 ms: p99 jitter" "<= 2 ms" "$(printf '%.1f / %.1f' "$jitter100" \
    "$jitter50") ms" "$(verdict "$worst_jitter" 2)"
row "Menu idle for $idle s" "no CPU" "$idle_ms ms" "$(verdict "$idle_ms" 0)"
row "First frame / bare window's (Xvfb)" "<= 1.08x" "${first_ratio}x ($first / $first_bare ms)" \
    "$(verdict "$first_ratio" 1.08)"
row "  the same under load" "<= 1.08x" "${loaded_ratio}x ($loaded / $loaded_bare ms)" \
    "$(verdict "$loaded_ratio" 1.08)"
row "Instructions to first frame / bare's" "<= 1.20x" \
    "${ir_ratio}x ($(millions "$ir") / $(millions "$ir_bare") M)" "$(verdict "$ir_ratio" 1.20)"
row "Threads at first frame" "<= bare's" "$threads (bare window $threads_bare)" \
    "$(verdict "$threads" "$threads_bare")"
row "Peak resident memory" "<= 40 MB" "$peak MB" "$(verdict "$peak" 40)"
