#!/usr/bin/env bash
# Player 2's W on the keyboard layouts of the X server, pressed as a real key by its keycode
# through XTEST: the key labelled W on Latin layouts, the key at the place of W on layouts that
# type no Latin letters there. Each press comes just after a two-player round starts; after the
# first tick snake 2's head is one cell up from (14, 8) if the press steered it, else one to the
# right.
set -euo pipefail
program=$1
source "$(dirname "$0")/x11.sh"
x_start

# A copy of the program with a settings file of its own: one tick a second, no items.
x_quiet_copy "$program" 1000

keycode_of_w_place=25 # the key between Q and E on a US keyboard
keycode_of_z_place=52 # where AZERTY has its W
# layout, key pressed, whether it steers
presses=(
    "us $keycode_of_w_place up"
    "de $keycode_of_w_place up"
    "fr $keycode_of_w_place straight" # it types "z"
    "fr $keycode_of_z_place up"
    "ru $keycode_of_w_place up"
    "ru,us $keycode_of_w_place up" # the Cyrillic group is the active one
    "il $keycode_of_w_place up"    # it types an apostrophe
    "ru shift+$keycode_of_w_place straight"
)

# Whether the cell (column, row) of the window shows anything but the black ground.
drawn() { [ "$(x_pixel "$work/shot.png" $(($1 * 16 + 8)) $(($2 * 16 + 8)))" != "#000000" ]; }

for press in "${presses[@]}"; do
    read -r layout key expected <<<"$press"
    setxkbmap -layout "$layout"
    "$work/quenbarsnake" &
    pid=$!
    wid=$(x_window "$caption") || fail "no window under $layout"
    sleep 0.3
    x_keys "$wid" Down Return
    xdotool key "$key"
    sleep 1.3 # the first tick comes 1000 ms after Enter, the next at 2000 ms
    import -window "$wid" "$work/shot.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    if drawn 14 7 && ! drawn 15 8; then
        went=up
    elif drawn 15 8 && ! drawn 14 7; then
        went=straight
    else
        fail "$layout, key $key: snake 2's head is neither above nor beside (14, 8)"
    fi
    [ "$went" = "$expected" ] || fail "$layout, key $key: snake 2 went $went, not $expected"
    echo "$layout, key $key: $went"
done
echo "keyboard layout test passed"
