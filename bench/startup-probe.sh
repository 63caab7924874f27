#!/usr/bin/env bash
# Under Xvfb: the start-up of the game beside that of a bare Qt window of the same size
# (bench/bare_window), the floor any Qt program starts from. Both are started in turn, RUNS
# times each after one start each to warm the file cache, and the medians of their first frames
# on screen are compared; so are the threads each runs and the page faults it has taken by then,
# the system calls it has made (strace) and the instructions it has run (callgrind) up to the
# first frame. Then the CPU time the menu uses while it idles for IDLE seconds (10), and the peak
# resident memory of a run that plays a round and quits. With --frames-only, the first frames
# alone.
#   bench/startup-probe.sh [--frames-only] [BUILD_DIR] [RUNS] [IDLE]
set -euo pipefail
cd "$(dirname "$0")/.."
frames_only=false
if [ "${1:-}" = --frames-only ]; then
    frames_only=true
    shift
fi
build=$(realpath "${1:-build}")
runs=${2:-7}
idle=${3:-10}
probe=$build/bench/startup_probe
bare=$build/bench/bare_window
[[ -x "$probe" && -x "$bare" && -x "$build/quenbarsnake" ]] || {
    echo "build $build first" >&2
    exit 1
}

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
# Both start as in an X session, where the game first looks for a display that answers.
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET

# The program with the shipped settings file beside it, in a folder of its own.
cp "$build/quenbarsnake" "$work/"
cp assets/Snake.ini "$work/"

# Starts the program through the probe; sets $line to the probe's line and $game to the process.
start() {
    line=$("$probe" "$@")
    game=$(awk '{ print $2 }' <<<"$line")
}
stop() {
    kill "$game" 2>/dev/null || true
    while kill -0 "$game" 2>/dev/null; do sleep 0.05; done
    game=""
}

# One field of a probe's line, such as first-frame or threads.
field() { awk -v f="$1" '{ for (n = 1; n < NF; n++) if ($n == f) print $(n + 1) }'; }
# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Interleaved, each in turn going first, so that a change in the machine's load meets both.
: >"$work/game" >"$work/bare"
for run in $(seq 0 "$runs"); do
    order=(game bare)
    [ $((run % 2)) -eq 0 ] || order=(bare game)
    for which in "${order[@]}"; do
        program=$work/quenbarsnake
        [ "$which" = game ] || program=$bare
        start "$program"
        stop
        [ "$run" -eq 0 ] || echo "$line" >>"$work/$which"
    done
done
for which in game bare; do
    read -r "frame_$which" < <(field first-frame <"$work/$which" | median)
    read -r "threads_$which" < <(field threads <"$work/$which" | median)
    read -r "faults_$which" < <(field faults <"$work/$which" | median)
done
# shellcheck disable=SC2154 # read above
{
    echo "first frame: game median $frame_game ms, bare window $frame_bare ms," \
        "ratio $(ratio "$frame_game" "$frame_bare") of $runs interleaved runs"
    echo "game first frames: $(field first-frame <"$work/game" | sort -g | tr '\n' ' ')"
    echo "bare first frames: $(field first-frame <"$work/bare" | sort -g | tr '\n' ' ')"
    echo "threads at first frame: game $threads_game, bare window $threads_bare"
    echo "page faults to first frame: game $faults_game, bare window $faults_bare"
}
"$frames_only" && exit 0

# traced PROGRAM TRACER...: starts PROGRAM under a tracer, kills it at its first frame and waits
# for the tracer to end.
traced() {
    local program=$1 tracer
    shift
    tracer=$("$probe" --kill "$@" "$program" | awk '{ print $2 }')
    while kill -0 "$tracer" 2>/dev/null; do sleep 0.05; done
}
for which in game bare; do
    program=$work/quenbarsnake
    [ "$which" = game ] || program=$bare
    traced "$program" strace -f -c -o "$work/$which.strace"
    # Counted up to the first picture Qt sends to the X server.
    traced "$program" valgrind --tool=callgrind --dump-before=xcb_shm_put_image \
        --dump-before=xcb_put_image --callgrind-out-file="$work/$which.callgrind" 2>/dev/null
    read -r "calls_$which" < <(awk '$NF == "total" { print $4 }' "$work/$which.strace")
    read -r "instructions_$which" < <(awk '/^totals:/ { print $2 }' "$work/$which.callgrind.1")
done
# shellcheck disable=SC2154 # read above
{
    echo "system calls to first frame: game $calls_game, bare window $calls_bare"
    echo "instructions to first frame: game $instructions_game, bare window" \
        "$instructions_bare, ratio $(ratio "$instructions_game" "$instructions_bare")"
}

# CPU time of the idle menu: utime + stime from /proc, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
start "$work/quenbarsnake"
sleep 1
before=$(cpu_ticks "$game")
sleep "$idle"
after=$(cpu_ticks "$game")
hz=$(getconf CLK_TCK)
echo "menu idle for $idle s: $(((after - before) * 1000 / hz)) ms of CPU time"
stop

# Peak memory over a whole run: the menu, a round of a few seconds, back, and "Beenden".
start /usr/bin/time -v -o "$work/time.txt" "$work/quenbarsnake"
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
