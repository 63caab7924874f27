#!/usr/bin/env bash
# Under Xvfb, the game's start-up beside its floor, a bare Qt window of the same size showing the
# menu's nine lines in the menu's faces, and beside that window without them, the floor of any Qt
# program (for information). The three start in turn RUNS rounds, after one round to warm the
# file cache; up to the first frame, their first frames are compared both as the ratio of the
# medians and as the median of the per-round ratios, then the time from the map to the first
# frame, threads, peak memory, page faults and the times their threads waited, then their system
# calls (strace) and instructions (callgrind). Then the CPU time of the menu idling for IDLE
# seconds, and the peak memory of that run as it plays a round and quits. With --frames-only, the
# first frames alone. The build is the suite's own.
#   bench/startup-probe.sh [--frames-only] [RUNS] [IDLE]     (default: 41 rounds, 10 s)
set -euo pipefail
cd "$(dirname "$0")/.."
frames_only=false
[ "${1:-}" != --frames-only ] || { frames_only=true && shift; }
runs=${1:-41} idle=${2:-10} probe=build/bench/startup_probe work=$(mktemp -d) game="" server=""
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
# All start as in an X session, where the game first looks for a display that answers.
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET

# One field of a probe's line, such as first-frame or threads.
field() { awk -v f="$1" '{ for (n = 1; n < NF; n++) if ($n == f) print $(n + 1) }'; }
middle() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of one field of a program's lines.
median() { field "$1" <"$work/$2" | middle; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# per_round PROGRAM FLOOR: the median of the ratios of their first frames, each of one round.
per_round() {
    paste <(field first-frame <"$work/$1") <(field first-frame <"$work/$2") |
        awk '{ printf "%.3f\n", $1 / $2 }' | middle
}
# The median time from the map of a program's window to its first frame.
map_to_frame() {
    paste <(field mapped <"$work/$1") <(field first-frame <"$work/$1") |
        awk '{ print $2 - $1 }' | middle
}
# traced PROGRAM COMMAND...: runs COMMAND with PROGRAM under the probe, which kills PROGRAM at its
# first frame, and waits for COMMAND to end.
traced() {
    local pid
    # shellcheck disable=SC2086 # the program's option, if any
    pid=$("$probe" --kill "${@:2}" "${program[$1]}" ${option[$1]:-} | field pid)
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
}

# Interleaved, each in turn going first, so that a change in the machine's load meets all; the
# probe kills each at its first frame. Line N of each program's file is from round N.
order=(game bare text)
for run in $(seq 0 "$runs"); do
    for which in "${order[run % 3]}" "${order[(run + 1) % 3]}" "${order[(run + 2) % 3]}"; do
        # shellcheck disable=SC2086 # the program's option, if any
        line=$("$probe" --kill "${program[$which]}" ${option[$which]:-})
        ((run == 0)) || echo "$line" >>"$work/$which"
    done
done
game_ms=$(median first-frame game) text_ms=$(median first-frame text)
bare_ms=$(median first-frame bare)
echo "first frame: game $game_ms ms, floor $text_ms ms, ratio $(ratio "$game_ms" "$text_ms")" \
    "of medians, per-round $(per_round game text) (median of $runs interleaved rounds)"
echo "first frame beside the textless window: bare $bare_ms ms, ratio" \
    "$(ratio "$game_ms" "$bare_ms") of medians, per-round $(per_round game bare)"
for which in game text bare; do
    echo "$which first frames: $(field first-frame <"$work/$which" | sort -g | tr '\n' ' ')"
done
map_game=$(map_to_frame game) map_text=$(map_to_frame text)
echo "map to first frame: game $map_game ms, floor $map_text ms, excess" \
    "$(awk -v a="$map_game" -v b="$map_text" 'BEGIN { printf "%.1f", a - b }') ms"
echo "threads at first frame: game $(median threads game), floor $(median threads text)," \
    "bare $(median threads bare)"
peak_game=$(median peak-kb game) peak_text=$(median peak-kb text)
echo "peak memory at first frame: game $peak_game kB, floor $peak_text kB, ratio" \
    "$(ratio "$peak_game" "$peak_text")"
echo "page faults to first frame: game $(median faults game), floor $(median faults text)"
# Each wait ends only when the scheduler runs the thread again: on a loaded machine, a delay each.
echo "waits to first frame: game $(median waits game), floor $(median waits text)"
"$frames_only" && exit 0

for which in game bare text; do
    traced "$which" strace -f -c -o "$work/$which.strace"
    # Counted up to the first picture Qt sends to the X server.
    traced "$which" valgrind --tool=callgrind --dump-before=xcb_shm_put_image \
        --dump-before=xcb_put_image --callgrind-out-file="$work/$which.callgrind" 2>/dev/null
done
calls() { awk '$NF == "total" { print $4 }' "$work/$1.strace"; }
instructions() { awk '/^totals:/ { print $2 }' "$work/$1.callgrind.1"; }
echo "system calls to first frame: game $(calls game), floor $(calls text)"
echo "instructions to first frame: game $(instructions game), floor $(instructions text)," \
    "ratio $(ratio "$(instructions game)" "$(instructions text)")"
echo "instructions beside the textless window: bare $(instructions bare), ratio" \
    "$(ratio "$(instructions game)" "$(instructions bare)")"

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
