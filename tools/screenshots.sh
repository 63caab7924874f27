#!/usr/bin/env bash
# Renders the README's screenshots from the real program on a virtual X server into docs/: the
# menu, a single-player round with items, a two-player round and its result. They are taken at
# twice the density (1 picture pixel = 2 x 2), large enough for a software centre.
#
#   tools/screenshots.sh [program [pixel reader]]
#
# The defaults are build/quenbarsnake and the pixel reader built beside it, in tests/pictures/.
#
# The snakes are steered by key presses timed against a steady tick; the items fall at random,
# so every run gives other pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/quenbarsnake}")
pixels=$(readlink -f "${2:-$(dirname "$program")/tests/pictures/pixels}")
docs=$PWD/docs
out=$(mktemp -d) # what a failure saw
tick=250 # ms; nothing speeds the tick up or slows it down, so the key timing holds
# shellcheck source=tests/window/harness.sh
source tests/window/harness.sh "$pixels" "$out"
work=$(scratch)
[ -x "$program" ] || fail "no program at $program; build it first"
[ -x "$pixels" ] || fail "no pixel reader at $pixels; build the tests first"

# A copy of the program with a settings file of its own, rewritten before each round (a round
# start reads it anew): items come often and leave the pace alone. Arguments: the frequencies of
# apples, beers and ice blocks, and the growth per apple.
cp "$program" "$work/quenbarsnake"
settings() {
    cat >"$work/Snake.ini" <<INI
[Einstellungen]
Schwierigkeitsgrad=1
[Normal]
Anfangsgeschwindigkeit=$tick
ApfelHaeufigkeit=$1
BierHaeufigkeit=$2
AyzblokkHaeufigkeit=$3
ApfelVerlaengerung=$4
BierVerkuerzung=1
BierBeschleunigung=0
AyzblokkVerlangsamung=0
ApfelBeschleunigung=0
INI
}
# The single-player round's: an apple every other tick, so that the snake grows.
settings 2 9 12 4

display=$(start_x)
export DISPLAY=$display
start_game QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$work/quenbarsnake"
wid=$(game_window)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
# The menu, complete once its selected entry is red.
menu_drawn() {
    shoot "$wid" "$work/shot.png" >/dev/null || return 1
    saw "no pure red in the window"
    [ "$("$pixels" count "$work/shot.png" 0 0 704 544 '#FF0000')" != 0 ]
}
wait_for "no menu" menu_drawn

# Takes the window into $work/shot.png.
grab() {
    local size
    shoot "$wid" "$work/shot.png" >/dev/null || fail "no screenshot"
    size=$("$pixels" size "$work/shot.png")
    [ "$size" = 704x544 ] || fail "window size" "a picture of $size"
}
# Keeps the last grab as docs/<name>.png, without the texts and time stamps of the screenshot.
keep() {
    "$pixels" copy "$work/shot.png" "$docs/$1.png"
    echo "docs/$1.png"
}
shot() {
    grab
    keep "$1"
}
# Pixels of the yellow snake's main colour in the last grab: 384 for four segments.
yellow() { "$pixels" count "$work/shot.png" 0 0 704 544 '#F5BA05'; }
# Starts the round of the selected menu entry; the ticks count from here.
begin() {
    xdotool key Return
    start=$(date +%s%3N)
}
# Waits for the middle of the interval after the given tick, then presses the keys.
at() {
    local wait=$((start + $1 * tick + tick / 2 - $(date +%s%3N)))
    shift
    [ "$wait" -gt 0 ] && sleep "$((wait / 1000)).$(printf '%03d' $((wait % 1000)))"
    for k in "$@"; do xdotool key "$k"; done
}

shot menu

# One snake, from (9, 8) going left, up, right along row 2, down and left along row 4. The apples
# fall at random: a round in which it ate none is played again, a few times at most.
for _ in 1 2 3 4 5; do
    begin
    at 7 Up
    at 13 Right
    at 30 Down
    at 32 Left
    at 36
    grab
    cp "$work/shot.png" "$work/round.png"
    xdotool key Escape
    wait_for "Escape did not bring the menu back" menu_drawn
    cp "$work/round.png" "$work/shot.png"
    [ "$(yellow)" -gt 600 ] && break
done
[ "$(yellow)" -gt 600 ] || echo "The snake did not grow; run again for a longer one." >&2
keep round

# Two snakes back to back: yellow goes up and right along row 6, below the result caption,
# magenta down and left along row 11, then down into the frame, so yellow wins.
settings 2 6 7 3
xdotool key Down
begin
at 2 Up s
at 4 Right
at 5 a
at 11 s
at 13
shot two-players
at 17
shot result
ink=$("$pixels" ink "$work/shot.png" 48 110 608 76 '#FFC000')
[ "${ink%%+*}" != 0x0 ] || fail "no result caption in docs/result.png"
