#!/usr/bin/env bash
# The program on a screen of twice the density (QT_SCALE_FACTOR=2), compared with itself at the
# normal density: the window is 704 x 544 device pixels, every picture pixel of the board and the
# logo is a uniform 2 x 2 block of exactly its colour, and the captions are drawn at the higher
# density: twice as large, with detail finer than such a block.
set -euo pipefail
program=$1
pixels=$2
out=$3
assets=$4
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/../window/harness.sh" "$pixels" "$out"
work=$(scratch)
display=$(start_x)
export DISPLAY=$display

# No items, and ticks of six seconds, so that a look after the first one never comes as late as
# the second.
game=$(quiet_copy "$program" 6000)

# The width x height of the pure red pixels inside a box x,y,w,h; 0x0 when there are none.
red_ink() {
    local x y w h
    IFS=, read -r x y w h <<<"$2"
    "$pixels" ink "$1" "$x" "$y" "$w" "$h" '#FF0000' | sed 's/+.*//'
}
# Whether the window shows its first complete picture, the menu with its red entry, in the file.
red_menu() {
    shoot "$1" "$2" >/dev/null || return 1
    saw "no pure red in the window"
    [ "$("$pixels" count "$2" 0 0 "$3" "$4" '#FF0000')" != 0 ]
}
# settle WINDOW FILE WIDTH HEIGHT: waits for that picture of the menu.
settle() { wait_for "no red menu entry in $2" red_menu "$@"; }
# Pixels of a rectangle not lying in a uniform 2 x 2 block.
unblocked() { "$pixels" blocks "$@" 2; }
# Pixels of the window at (x, y) other than in an asset picture doubled.
undoubled() { "$pixels" differ "$1" "$2" "$3" "$assets/$4.bmp" 2 "${@:5}"; }

start_game QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 "$game"
wid=$(game_window)
settle "$wid" "$work/menu-1x.png" 352 272
stop_game

start_game QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$game"
wid=$(game_window)
name=$(xdotool getwindowname "$wid")
[ "$name" = "$(caption)" ] || fail "caption" "$name"
size=$(window_size "$wid")
[ "$size" = 704x544 ] || fail "size at scale 2" "$size"
settle "$wid" "$work/menu-2x.png" 704 544
size=$("$pixels" size "$work/menu-2x.png")
[ "$size" = 704x544 ] || fail "screenshot size" "$size"

# The frame around the menu panel is the board picture, doubled.
differing=$(undoubled "$work/menu-2x.png" 0 0 HINTERGRUND --ignore 32 32 640 480)
[ "$differing" = 0 ] || fail "frame not doubled" "$differing pixels differ"
# The logo: 12 x 7 pixels at (142, 72) of the window.
differing=$(undoubled "$work/menu-2x.png" 284 144 MENUEKOPF)
[ "$differing" = 0 ] || fail "logo not doubled" "$differing pixels differ"

# "Einzelspieler" in its box at (24, 107) of the window, 304 x 29: the red letters twice as wide
# and high as at the normal density, within what hinting at another size moves them.
read -r w1 h1 <<<"$(red_ink "$work/menu-1x.png" 24,107,304,29 | tr x ' ')"
read -r w2 h2 <<<"$(red_ink "$work/menu-2x.png" 48,214,608,58 | tr x ' ')"
((w1 > 50 && h1 > 8)) || fail "no red caption at scale 1: ${w1}x${h1}"
for pair in "$w1 $w2" "$h1 $h2"; do
    read -r one two <<<"$pair"
    off=$((two - 2 * one))
    [ "${off#-}" -le $((one / 10 + 2)) ] ||
        fail "caption ${w2}x${h2} at scale 2 is not twice ${w1}x${h1}"
done
fine=$(unblocked "$work/menu-2x.png" 48 214 608 58)
[ "$fine" -gt 200 ] || fail "caption drawn coarsely: $fine pixels finer than a block"

# A round after its first tick, which draws the head at (8, 8): pixel art alone, so every pixel
# of the window lies in a block, and the snake's tiles are their pictures doubled.
round="$work/round-2x.png"
tiles=(8:SCHLANGENKOPF-OW 9:SCHLANGENSTUECK-WO 10:SCHLANGENSTUECK-WO 11:SCHLANGENENDE-OW)
first_tick() {
    local cell column differing
    shoot "$wid" "$round" >/dev/null || return 1
    if [ "$("$pixels" count "$round" 224 256 32 32 '!#000000')" != 0 ]; then
        fail "the first tick was not seen: the second brought the head to (7, 8)" \
            "the head at (7, 8); the look before: $(last_seen)"
    fi
    for cell in "${tiles[@]}"; do
        column=${cell%%:*}
        differing=$(undoubled "$round" $((column * 32)) 256 "${cell#*:}")
        saw "cell ($column, 8) is not ${cell#*:} doubled: $differing pixels differ"
        [ "$differing" = 0 ] || return 1
    done
}
press "$wid" Return
wait_for "no first tick with the snake's tiles doubled" first_tick
blocked=$(unblocked "$round" 0 0 704 544)
[ "$blocked" = 0 ] || fail "round not made of 2 x 2 blocks" "$blocked pixels not in a block"
echo "high-density test passed"
