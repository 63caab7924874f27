#!/usr/bin/env bash
# shellcheck disable=SC2154 # the figures, set by pick
# Every performance figure, from the suite's own build: benchmarks (medians of five runs),
# instructions per tick, the tick period under Xvfb, start-up, idle and memory, and the first
# frames under the load of tests/suite/under-load.sh; then the README table's figures beside their
# targets. A missed target is reported; only a probe that cannot run fails the script. --quick
# runs every probe fewer times, to check that they all still work.
#   bench/perf.sh [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."
# On a shared machine the per-round ratios of first frames spread so wide (a standard deviation
# near 0.3 at a load of 30 to 50) that the median of 41 rounds moved by 0.09 between runs; that of
# 101 rounds moves about two thirds as much.
repetitions=5 ticks=50 periods=200 starts=101 idle=10 min_time=0.5
[ "${1:-}" != --quick ] || repetitions=3 ticks=10 periods=40 starts=3 idle=3 min_time=0.05
tools/setup.sh test
cmake --preset test >/dev/null
cmake --build --preset perf >/dev/null
out=$(mktemp -d) load=""
# The load stops its busy loops, its staller and its tests itself.
stop_load() { [ -z "$load" ] || { kill "$load" && wait "$load"; } 2>/dev/null || true; load=""; }
trap 'stop_load; rm -rf "$out"' EXIT
trap 'echo "perf: the probe above failed to run" >&2' ERR

echo "== Benchmarks, medians of $repetitions runs"
build/bench/snake_bench --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
    --benchmark_report_aggregates_only=true 2>/dev/null | tee "$out/bench" |
    grep -E '^(Benchmark|Run on)|_median'
echo "== Instructions per tick (callgrind, $ticks ticks)"
bench/callgrind.sh "$ticks" | tee "$out/callgrind"
# The probes run twice: as they come, and again at the highest priority, which tells the game's
# own delays from those of the other jobs sharing the machine. The table shows the second run.
for priority in 0 -20; do
    echo "== Tick period, $periods periods each, under Xvfb, nice $priority"
    QT_QPA_PLATFORM=xcb nice -n "$priority" tests/window/with-xvfb.sh -screen 0 1024x768x24 -- \
        build/bench/tick_probe "$periods" 2>/dev/null | tee "$out/ticks"
    echo "== Start-up, idle menu and memory, under Xvfb, nice $priority"
    nice -n "$priority" bench/startup-probe.sh "$starts" "$idle" 2>/dev/null | tee "$out/startup"
done
echo "== First frames beside the floor under the load of tests/suite/under-load.sh, nice -20"
tests/suite/under-load.sh build 1 >"$out/load.log" 2>&1 &
load=$!
# Once a window test runs the game there: its ctest leads a session of its own.
end=$((SECONDS + 120))
until pgrep -x quenbarsnake -s "$(pgrep -x ctest -P "$load")" >/dev/null 2>&1; do
    ((SECONDS < end)) || { echo "perf: no game under load:"; cat "$out/load.log"; exit 1; } >&2
    sleep 0.1
done
nice -n -20 bench/startup-probe.sh --frames-only "$starts" 2>/dev/null | tee "$out/loaded"
stop_load

# pick VAR PROBE LINE WORD [DIVISOR [DIGITS]]: sets VAR to the figure after WORD on the first line
# of a probe's output that starts with LINE (a regular expression), or ends the script without it.
pick() {
    printf -v "$1" '%s' "$(awk 'v == "" && $0 ~ "^" l {
        for (n = 1; n < NF; n++) if ($n == w) { v = $(n + 1); sub(/,$/, "", v); break } }
        END { if (v != "") print d ? sprintf("%." p "f", v / d) : v }' \
        l="$3" w="$4" d="${5:-}" p="${6:-2}" "$out/$2")"
    [ -n "${!1}" ] || { echo "perf: the $2 probe gave no $4 on its line $3" >&2; exit 1; }
}
pick single bench SinglePlayerTick/length:290_median SinglePlayerTick/length:290_median 1000
pick two bench TwoPlayerTick/length:145_median TwoPlayerTick/length:145_median 1000
pick single_ir callgrind "single-player, 290" 290 1e6
pick two_ir callgrind "two-player, 145" 145 1e6
for interval in 100 50; do
    pick "error$interval" ticks "Timer1 +$interval ms" error
    pick "jitter$interval" ticks "Timer1 +$interval ms" jitter
done
pick idle_ms startup "menu idle" s:
for probe in startup loaded; do
    for word in game floor ratio per-round; do
        pick "${probe}_${word//-/_}" "$probe" "first frame:" "$word"
    done
    for word in bare ratio per-round; do
        pick "${probe}_bare_${word//-/_}" "$probe" "first frame beside" "$word"
    done
done
for word in game floor excess; do pick "map_$word" startup "map to first" "$word"; done
pick ir startup "instructions to" game 1e6 1
pick ir_floor startup "instructions to" floor 1e6 1
pick ir_ratio startup "instructions to" ratio
pick ir_bare startup "instructions beside" bare 1e6 1
pick ir_bare_ratio startup "instructions beside" ratio
pick waits startup "waits to" game
pick waits_floor startup "waits to" floor
pick threads startup "threads at" game
pick threads_floor startup "threads at" floor
pick memory startup "peak memory at" game 1024 1
pick memory_floor startup "peak memory at" floor 1024 1
pick memory_ratio startup "peak memory at" ratio
pick peak startup "peak resident" memory:

# row WHAT TARGET MEASURED LIMIT [VALUE...]: one line of the table; "met" when no VALUE lies
# beyond LIMIT either way, by default the numbers MEASURED shows before its parenthesis.
row() {
    local values=${3%%(*}
    [ $# -eq 4 ] || values=${*:5}
    printf '%-40s %-16s %-25s %s\n' "$1" "$2" "$3" "$(awk -v m="$values" -v l="$4" 'BEGIN {
        for (n = split(m, v, " "); n > 0; n--)
            missed += v[n] ~ /^[-+]?[0-9]/ && (v[n] + 0 > l + 0 || -v[n] > l + 0)
        print missed ? "MISSED" : "met" }')"
}
echo "== The figures as the README's table gives them (probes at nice -20)"
printf '%-40s %-16s %-25s %s\n' What Target Measured ""
row "Single-player tick, 290 segments" "<= 1 ms" "$single ms ($single_ir M instr.)" 1
row "Two-player tick, two snakes of 145" "<= 1 ms" "$two ms ($two_ir M instr.)" 1
row "Tick period at 100 / 50 ms: mean error" "<= 0.5 %" "$error100 / $error50 %" 0.5
row "Tick period at 100 / 50 ms: p99 jitter" "<= 2 ms" \
    "$(printf '%.1f / %.1f' "$jitter100" "$jitter50") ms" 2 "$jitter100" "$jitter50"
row "Menu idle for $idle s" "no CPU" "$idle_ms ms" 0
row "First frame / floor's (Xvfb, per round)" "<= 1.05x" \
    "${startup_per_round}x (of medians ${startup_ratio}x: $startup_game / $startup_floor ms)" 1.05 \
    "$startup_per_round"
row "  the same under load" "<= 1.05x" \
    "${loaded_per_round}x (of medians ${loaded_ratio}x: $loaded_game / $loaded_floor ms)" 1.05 \
    "$loaded_per_round"
# Only a map to first frame slower than the floor's can miss.
row "Map to first frame" "<= floor + 2 ms" "$map_game ms (floor $map_floor ms)" 2 \
    "$(awk -v e="$map_excess" 'BEGIN { print (e > 0 ? e : 0) }')"
row "Instructions to first frame / floor's" "<= 1.03x" "${ir_ratio}x ($ir / $ir_floor M)" 1.03
# The textless bare window, the floor of any Qt program: for information, no target.
info() { printf '%-40s %-16s %s\n' "  / textless window's" - "$1"; }
info "${startup_bare_per_round}x per round, under load ${loaded_bare_per_round}x (first frame)"
info "${ir_bare_ratio}x ($ir / $ir_bare M instructions)"
# What the game waits on, as counts: each wait costs a scheduling delay on a loaded machine.
printf '%-40s %-16s %s\n' "Waits to first frame (all threads)" - "$waits (floor $waits_floor)"
row "Threads at first frame" "<= floor's" "$threads (floor $threads_floor)" "$threads_floor"
row "Peak memory at first frame / floor's" "<= 1.10x" \
    "${memory_ratio}x ($memory / $memory_floor MB)" 1.10
row "Peak resident memory" "<= 40 MB" "$peak MB" 40
