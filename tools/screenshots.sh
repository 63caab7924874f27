#!/usr/bin/env bash
# Renders the README's screenshots into docs/ from the program on a virtual X server, at twice the
# density: the menu, a round with items, a two-player round and its result. Keys are timed against
# a steady tick; the items fall at random, so every run gives other pictures.
#   tools/screenshots.sh [PROGRAM]    (build/quenbarsnake, with the pixel reader built beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/quenbarsnake}")
pixels=$(dirname "$program")/tests/pictures/pixels
tick=250 # ms; nothing speeds the tick up or slows it down, so the key timing holds
# shellcheck source=tests/window/harness.sh
source tests/window/harness.sh "$pixels" "$(mktemp -d)"
work=$(scratch)
[ -x "$program" ] || fail "no program at $program; build it first"
[ -x "$pixels" ] || fail "no pixel reader at $pixels; build the tests first"

# settings APPLES BEERS ICE GROWTH: the copy's settings file, read anew at each round start: items
# come at these frequencies, apples grow the snake so much, and nothing changes the pace.
cp "$program" "$work/quenbarsnake"
settings() {
    printf '%s\n' '[Einstellungen]' Schwierigkeitsgrad=1 '[Normal]' Anfangsgeschwindigkeit=$tick \
        ApfelHaeufigkeit="$1" BierHaeufigkeit="$2" AyzblokkHaeufigkeit="$3" \
        ApfelVerlaengerung="$4" BierVerkuerzung=1 BierBeschleunigung=0 AyzblokkVerlangsamung=0 \
        ApfelBeschleunigung=0 >"$work/Snake.ini"
}
settings 2 9 12 4 # an apple every other tick, so that the snake grows

DISPLAY=$(start_x)
export DISPLAY
start_game QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$work/quenbarsnake"
wid=$(game_window)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
# menu WHAT: waits for the menu, complete once Einzelspieler is red.
menu() { wait_for "$1" shows_entry "$wid" Einzelspieler 0 0 2; }
# shot NAME: a screenshot of the window, kept as docs/NAME.png without its texts and time stamps.
shot() {
    shoot "$wid" "$work/shot.png" >/dev/null || fail "no screenshot"
    size=$(reader size "$work/shot.png")
    [ "$size" = 704x544 ] || fail "window size" "a picture of $size"
    reader copy "$work/shot.png" "docs/$1.png" && echo "docs/$1.png"
}
# Starts the round of the selected menu entry; the ticks count from here.
begin() { xdotool key Return && start=$(date +%s%3N); }
# steer TICK KEY...: in the middle of the interval after each tick, presses its key ("" for none).
steer() {
    while (($#)); do
        wait=$((start + $1 * tick + tick / 2 - $(date +%s%3N)))
        ((wait <= 0)) || sleep "${wait}e-3"
        [ -z "$2" ] || xdotool key "$2"
        shift 2
    done
}
menu "no menu"
shot menu

# One snake, from (9, 8) going left, up, right along row 2, down and left along row 4. The apples
# fall at random: a round in which it ate none is played again, a few times at most.
for _ in 1 2 3 4 5; do
    begin
    steer 7 Up 13 Right 30 Down 32 Left 36 ""
    shot round
    xdotool key Escape
    menu "Escape did not bring the menu back"
    # Pixels of the yellow snake's main colour: 384 for four segments.
    yellow=$(reader count docs/round.png 0 0 704 544 '#F5BA05')
    ((yellow > 600)) && break
done
((yellow > 600)) || echo "The snake did not grow; run again for a longer one." >&2

# Two snakes back to back: yellow goes up and right along row 6, below the result caption,
# magenta down and left along row 11, then down into the frame, so yellow wins.
settings 2 6 7 3
xdotool key Down
begin
steer 2 Up 2 s 4 Right 5 a 11 s 13 ""
shot two-players
steer 17 ""
shot result
ink=$(reader ink "$work/shot.png" 48 110 608 76 '#FFC000')
[ "${ink%%+*}" != 0x0 ] || fail "no result caption in docs/result.png" "its ink: $ink"
