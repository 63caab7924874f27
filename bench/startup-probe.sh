#!/usr/bin/env bash
# Under Xvfb, the game's start-up beside that of a bare Qt window of the same size, the floor any
# Qt program starts from, and of that window showing the menu's words, the floor of a program
# that must set them: all three start in turn RUNS times, after one start each to warm the file
# cache, and up to the first frame their medians of time, threads and page faults are compared,
# then their system calls (strace) and instructions (callgrind). Then the CPU time of the menu
# idling for IDLE seconds, and the peak memory of that run as it plays a round and quits. With
# --frames-only, the first frames alone. The build is the suite's own.
#   bench/startup-probe.sh [--frames-only] [RUNS] [IDLE]     (default: 7 runs, 10 s)
set -euo pipefail
cd "$(dirname "$0")/.."
frames_only=false
[ "${1:-}" != --frames-only ] || { frames_only=true && shift; }
runs=${1:-7} idle=${2:-10} probe=build/bench/startup_probe work=$(mktemp -d) game="" server=""
trap 'rm -rf "$work"; kill $game $server 2>/dev/null' EXIT
# The program with the shipped settings file beside it, in a folder of its own.
cp build/quenbarsnake assets/Snake.ini "$work/"
declare -A program=([game]=$work/quenbarsnake [bare]=build/bench/bare_window
    [text]=build/bench/bare_window) option=([text]=--text)

# A virtual X server of its own, with a black root, so that a window nobody has painted yet reads
# as black; it prints its display once it takes clients.
read -r DISPLAY < <(exec tests/window/with-xvfb.sh -screen 0 1024x768x24 -br) ||
    { echo "no X server" >&2; exit 1; }
server=$!
# Both start as in an X session, where the game first looks for a display that answers.
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET

# One field of a probe's line, such as first-frame or threads.
field() { awk -v f="$1" '{ for (n = 1; n < NF; n++) if ($n == f) print $(n + 1) }'; }
# The median of one field of a program's lines.
median() {
    field "$1" <"$work/$2" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# traced PROGRAM COMMAND...: runs COMMAND with PROGRAM under the probe, which kills PROGRAM at its
# first frame, and waits for COMMAND to end.
traced() {
    local pid
    # shellcheck disable=SC2086 # the program's option, if any
    pid=$("$probe" --kill "${@:2}" "${program[$1]}" ${option[$1]:-} | field pid)
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
}

# Interleaved, each in turn going first, so that a change in the machine's load meets all; the
# probe kills each at its first frame.
order=(game bare text)
for run in $(seq 0 "$runs"); do
    for which in "${order[run % 3]}" "${order[(run + 1) % 3]}" "${order[(run + 2) % 3]}"; do
        # shellcheck disable=SC2086 # the program's option, if any
        line=$("$probe" --kill "${program[$which]}" ${option[$which]:-})
        ((run == 0)) || echo "$line" >>"$work/$which"
    done
done
frame_game=$(median first-frame game) frame_bare=$(median first-frame bare)
echo "first frame: game median $frame_game ms, bare window $frame_bare ms," \
    "ratio $(ratio "$frame_game" "$frame_bare") of $runs interleaved runs"
echo "game first frames: $(field first-frame <"$work/game" | sort -g | tr '\n' ' ')"
echo "bare first frames: $(field first-frame <"$work/bare" | sort -g | tr '\n' ' ')"
frame_text=$(median first-frame text)
echo "first frame beside the bare window with the menu's words: $frame_text ms, ratio" \
    "$(ratio "$frame_game" "$frame_text")"
echo "threads at first frame: game $(median threads game), bare window $(median threads bare)"
echo "page faults to first frame: game $(median faults game), bare window $(median faults bare)"
"$frames_only" && exit 0

for which in game bare text; do
    traced "$which" strace -f -c -o "$work/$which.strace"
    # Counted up to the first picture Qt sends to the X server.
    traced "$which" valgrind --tool=callgrind --dump-before=xcb_shm_put_image \
        --dump-before=xcb_put_image --callgrind-out-file="$work/$which.callgrind" 2>/dev/null
done
calls() { awk '$NF == "total" { print $4 }' "$work/$1.strace"; }
instructions() { awk '/^totals:/ { print $2 }' "$work/$1.callgrind.1"; }
echo "system calls to first frame: game $(calls game), bare window $(calls bare)"
echo "instructions to first frame: game $(instructions game), bare window" \
    "$(instructions bare), ratio $(ratio "$(instructions game)" "$(instructions bare)")"
echo "instructions beside the bare window with the menu's words: $(instructions text), ratio" \
    "$(ratio "$(instructions game)" "$(instructions text)")"

# The CPU time (utime + stime, in clock ticks) of the idle menu, then the peak memory over the
# whole run: the menu, a round of a few seconds, back, and "Beenden".
game=$("$probe" /usr/bin/time -v -o "$work/time.txt" "${program[game]}" | field owner)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
sleep 1
before=$(cpu_ticks)
sleep "$idle"
echo "menu idle for $idle s: $((($(cpu_ticks) - before) * 1000 / $(getconf CLK_TCK))) ms of CPU" \
    "time"
xdotool search --onlyvisible --name vorlixSnake windowfocus --sync
xdotool key Return sleep 3 key --delay 200 Escape Down Down Down Return
for _ in $(seq 100); do [ -s "$work/time.txt" ] && break; sleep 0.1; done
rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
[ -n "$rss" ] || { echo "the game did not end on Beenden within 10 s" >&2; exit 1; }
game=""
echo "peak resident memory: $((rss / 1024)) MB ($rss kB)"
