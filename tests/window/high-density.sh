#!/usr/bin/env bash
# The program on a screen of twice the density (QT_SCALE_FACTOR=2), compared with itself at the
# normal density: the window is 704 x 544 device pixels, the board, the logo and a round's snake
# are their pictures with every pixel a uniform 2 x 2 block of exactly its colour, and the
# captions are drawn at the higher density: twice as large, with detail finer than such a block.
#   high-density.sh PROGRAM PIXEL-READER OUTPUT-FOLDER
set -euo pipefail
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/harness.sh" "$2" "$3"
work=$(scratch)
export DISPLAY
DISPLAY=$(start_x)
# Ticks of six seconds, so that a look after the first one never comes as late as the second.
game=$(quiet_copy "$1" 6000)

# menu_at SCALE: the game started at that scale, and its menu, once drawn, kept as menu-SCALE.png.
menu_at() {
    start_game QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$1" "$game"
    wid=$(game_window)
    wait_for "no menu at scale $1" shows_entry "$wid" Einzelspieler 0 0 "$1"
    cp "$work/shot.png" "$work/menu-$1.png"
}
# The width and height of Einzelspieler's red letters at the scale, as "W H".
red_letters() {
    local box ink
    read -ra box <<<"$(reader box Einzelspieler 0 0 "$1")"
    ink=$(reader ink "$work/menu-$1.png" "${box[@]}" '#FF0000')
    ink=${ink%%+*}
    echo "${ink/x/ }"
}

menu_at 1
stop_game
menu_at 2
seen="$(window_size "$wid") $(reader size "$work/menu-2.png")"
[ "$seen" = "704x544 704x544" ] || fail "window and screenshot size at scale 2" "$seen"
# The frame around the menu panel and the logo are their pictures, doubled.
seen=$(reader menu "$work/menu-2.png" 0 0 2) || fail "menu not doubled" "$seen"

# Einzelspieler's red letters twice as wide and high as at the normal density, within what
# hinting at another size moves them, and finer than 2 x 2 blocks.
read -r w1 h1 <<<"$(red_letters 1)"
read -r w2 h2 <<<"$(red_letters 2)"
((w1 > 50 && h1 > 8)) || fail "no red caption at scale 1: ${w1}x${h1}"
twice() { local off=$(($2 - 2 * $1)) && [ "${off#-}" -le $(($1 / 10 + 2)) ]; }
if ! twice "$w1" "$w2" || ! twice "$h1" "$h2"; then
    fail "caption ${w2}x${h2} at scale 2 is not twice ${w1}x${h1}"
fi
read -ra box <<<"$(reader box Einzelspieler 0 0 2)"
fine=$(reader blocks "$work/menu-2.png" "${box[@]}" 2)
[ "$fine" -gt 200 ] || fail "caption drawn coarsely: $fine pixels finer than a block"

# A round after its first tick: pixel art alone, its board and snake their pictures doubled.
press "$wid" Return
wait_for "no first tick with the board doubled" after_tick "$wid" 1 0 0 2
echo "high-density test passed"
