#!/usr/bin/env bash
# Under Xvfb: the time from starting the program to the first frame of its window on screen
# (median of RUNS starts after one to warm the file cache), the CPU time the menu uses while it
# idles for IDLE seconds (10), and the peak resident memory of a run that plays a round and quits.
#   tools/startup-probe.sh [BUILD_DIR] [RUNS] [IDLE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-7}
idle=${3:-10}
probe=$build/bench/startup_probe
[[ -x "$probe" && -x "$build/quenbarsnake" ]] || { echo "build $build first" >&2; exit 1; }

work=$(mktemp -d)
game=""
server=""
cleanup() {
    if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A virtual X server of its own, with a black root, so that a window nobody has painted yet reads
# as black; it prints its display once it takes clients.
exec 3< <(exec tests/window/with-xvfb.sh -screen 0 1024x768x24 -br)
server=$!
read -r DISPLAY <&3 || { echo "no X server" >&2; exit 1; }
exec 3<&-
export DISPLAY QT_QPA_PLATFORM=xcb

# The program with the shipped settings file beside it, in a folder of its own.
cp "$build/quenbarsnake" "$work/"
cp assets/Snake.ini "$work/"

# Starts the program through the probe; sets $game and prints the probe's line.
start() {
    local line
    line=$("$probe" "$@")
    game=$(awk '{ print $2 }' <<<"$line")
    echo "$line"
}
stop() {
    kill "$game" 2>/dev/null || true
    while kill -0 "$game" 2>/dev/null; do sleep 0.05; done
    game=""
}

times=()
for run in $(seq 0 "$runs"); do
    line=$(start "$work/quenbarsnake")
    stop
    [ "$run" -eq 0 ] && continue
    times+=("$(grep -o 'first-frame [0-9.]*' <<<"$line" | awk '{ print $2 }')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
echo "start-up to first frame: median $median ms of $runs (all: ${sorted//$'\n'/ })"

# CPU time of the idle menu: utime + stime from /proc, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
start "$work/quenbarsnake" >/dev/null
sleep 1
before=$(cpu_ticks "$game")
sleep "$idle"
after=$(cpu_ticks "$game")
hz=$(getconf CLK_TCK)
echo "menu idle for $idle s: $(((after - before) * 1000 / hz)) ms of CPU time"
stop

# Peak memory over a whole run: the menu, a round of a few seconds, back, and "Beenden".
start /usr/bin/time -v -o "$work/time.txt" "$work/quenbarsnake" >/dev/null
wid=$(xdotool search --onlyvisible --name "vorlixSnake" | tail -1)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
for key in Return sleep Escape Down Down Down Return; do
    if [ "$key" = sleep ]; then sleep 3; else xdotool key "$key"; sleep 0.2; fi
done
for _ in $(seq 100); do [ -s "$work/time.txt" ] && break; sleep 0.1; done
rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
[ -n "$rss" ] || { echo "the game did not end on Beenden within 10 s" >&2; exit 1; }
game=""
echo "peak resident memory: $((rss / 1024)) MB ($rss kB)"
