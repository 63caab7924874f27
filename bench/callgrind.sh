#!/usr/bin/env bash
# Instructions per tick, counted by callgrind: the same figure on every run, however busy the
# machine. Only the ticks are counted (the start of the program is left out); "handler" is the
# timer handler alone, "screen" the window putting the changed squares on screen afterwards.
#   bench/callgrind.sh [BUILD_DIR] [TICKS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ticks=${2:-50}
driver=$build/bench/tick_count
[ -x "$driver" ] || { echo "no $driver: build first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The inclusive count of one function in a callgrind profile.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v f="$2" '!found && index($0, f) { gsub(",", "", $1); print $1; found = 1 }'
}

printf '%-22s %14s %14s %14s\n' "case" "Ir/tick" "handler" "screen"
for case in "single 4" "single 100" "single 290" "two 145"; do
    read -r kind length <<<"$case"
    file=$out/$kind-$length
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect='*RunTicks*' \
        --callgrind-out-file="$file" "$driver" "$kind" "$length" "$ticks" >/dev/null 2>&1
    total=$(awk '/^totals:/ { print $2 }' "$file")
    handler=Timer1Timer
    [ "$kind" = two ] && handler=Timer2Timer
    inside=$(inclusive "$file" "TForm1::$handler()")
    screen=$(inclusive "$file" "QCoreApplication::processEvents")
    printf '%-22s %14d %14d %14d\n' "$kind-player, $length" $((total / ticks)) \
        $((inside / ticks)) $((${screen:-0} / ticks))
done
