#!/usr/bin/env bash
# Instructions per tick, counted by callgrind: the same figure on every run, however busy the
# machine. Only the ticks are counted (the start of the program is left out); "handler" is the
# timer handler alone, "screen" the window putting the changed squares on screen afterwards.
#   bench/callgrind.sh [TICKS]        (default: 50; the build is the suite's own)
set -euo pipefail
cd "$(dirname "$0")/.."
driver=build/bench/tick_count ticks=${1:-50}
[ -x "$driver" ] || { echo "no $driver: build first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The inclusive count of one function in a callgrind profile.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v f="$2" '!found && index($0, f) { gsub(",", "", $1); print $1; found = 1 }'
}

printf '%-22s %14s %14s %14s\n' "case" "Ir/tick" "handler" "screen"
for case in "single 4 1" "single 100 1" "single 290 1" "two 145 2"; do
    read -r kind length timer <<<"$case"
    file=$out/$kind-$length
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect='*RunTicks*' \
        --callgrind-out-file="$file" "$driver" "$kind" "$length" "$ticks" >/dev/null 2>&1
    total=$(awk '/^totals:/ { print $2 }' "$file")
    inside=$(inclusive "$file" "TForm1::Timer${timer}Timer()")
    screen=$(inclusive "$file" "QCoreApplication::processEvents")
    printf '%-22s %14d %14d %14d\n' "$kind-player, $length" $((total / ticks)) \
        $((inside / ticks)) $((${screen:-0} / ticks))
done
