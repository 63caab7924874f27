#!/usr/bin/env bash
# Player 2's W on the keyboard layouts of the X server, pressed as a real key by its keycode
# through XTEST: the key labelled W on Latin layouts, the key at the place of W on layouts that
# type no Latin letters there. Each press comes just after a two-player round starts; after the
# first tick snake 2's head is one cell up from (14, 8) if the press steered it, else one to the
# right.
#   layouts.sh PROGRAM PIXEL-READER OUTPUT-FOLDER
set -euo pipefail
program=$1
pixels=$2
out=$3
source "$(dirname "$0")/x11.sh"
x_start

# A copy of the program with a settings file of its own: no items, and ticks of five seconds,
# so that a look after the first one never comes as late as the second.
x_quiet_copy "$program" 5000

keycode_of_w_place=25 # the key between Q and E on a US keyboard
keycode_of_z_place=52 # where AZERTY has its W
keycode_of_comma_place=59 # where Dvorak has its W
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
    "us(dvorak) $keycode_of_w_place straight" # it types a comma
    "us(dvorak) $keycode_of_comma_place up"
    "us(colemak) $keycode_of_w_place up" # Colemak leaves W in its place
)

shot="$work/shot.png"
first_tick() { x_shot "$wid" "$shot" && x_first_tick_of_two "$shot" 0 0; }

for press in "${presses[@]}"; do
    read -r layout key expected <<<"$press"
    setxkbmap -layout "$layout"
    QT_QPA_PLATFORM=xcb "$work/quenbarsnake" &
    pid=$!
    wid=$(x_window "$caption") || fail "no window under $layout"
    x_until "$layout: no menu" x_selected "$wid" Einzelspieler
    x_select_by "$wid" Down Mehrspieler
    x_keys "$wid" Return "$key"
    x_until "$layout, key $key: no first tick of the round" first_tick
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    [ "$went" = "$expected" ] || fail "$layout, key $key: snake 2 went $went, not $expected"
    echo "$layout, key $key: $went"
done
echo "keyboard layout test passed"
