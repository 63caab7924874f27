#!/usr/bin/env bash
# Player 2's W on the keyboard layouts of the X server, pressed as a real key by its keycode
# through XTEST: the key labelled W on Latin layouts, the key at the place of W on layouts that
# type no Latin letters there. Each press comes just after a two-player round starts; after the
# first tick snake 2's head is one cell up from its start if the press steered it, else one on
# to the right. Then keymaps of two layouts, the group switched between presses within one round. The
# two halves run as entries of their own, side by side.
#   x11-layouts.sh PROGRAM PIXEL-READER OUTPUT-FOLDER presses|groups
set -euo pipefail
part=$4
[[ $part == presses || $part == groups ]] ||
    { echo "usage: x11-layouts.sh PROGRAM PIXEL-READER OUTPUT-FOLDER presses|groups" >&2 && exit 2; }
here=$(dirname "$0")
# shellcheck source=tests/window/harness.sh
source "$here/harness.sh" "$2" "$3"
# shellcheck source=tests/window/harness-steering.sh
source "$here/harness-steering.sh"
display=$(start_x)
export DISPLAY=$display

# No items, and ticks of five seconds, so that a look after the first one never comes as late as
# the second.
game=$(quiet_copy "$1" 5000)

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

if [ "$part" = presses ]; then
    for press in "${presses[@]}"; do
        read -r layout key expected <<<"$press"
        setxkbmap -layout "$layout"
        start_game QT_QPA_PLATFORM=xcb "$game"
        wid=$(game_window)
        wait_for "$layout: no menu" shows_entry "$wid" Einzelspieler
        select_with "$wid" Down Mehrspieler
        press "$wid" Return "$key"
        went=$(wait_for "$layout, key $key: no first tick of the round" \
            head_step "$wid" magenta start)
        went=${went%% *}
        stop_game
        [ "$went" = "$expected" ] || fail "$layout, key $key: snake 2 went $went, not $expected"
        echo "$layout, key $key: $went"
    done
fi

# Two groups in one keymap, the locked one switched during the round, as a layout switcher does:
# the game asks the server at each press.

# switch_round LAYOUTS STEP...: a round on a keymap of these layouts, started in the first group,
# through the steps (steer_through).
switch_round() {
    local layouts=$1 wid
    shift
    setxkbmap -layout "$layouts"
    lock_group 0
    start_game QT_QPA_PLATFORM=xcb "$game"
    wid=$(game_window)
    record_keys "$wid"
    wait_for "$layouts: no menu" shows_entry "$wid" Einzelspieler
    select_with "$wid" Down Mehrspieler
    press "$wid" Return
    echo "$layouts, the group switched during one round:"
    steer_through "$wid" 0 0 "$@"
    stop_game
}

# In the Russian group W and D act by their places; back in the first, by their labels.
if [ "$part" = groups ]; then
    switch_round us,ru "1 Cyrillic_tse 25 up" "1 Cyrillic_ve 40 right" "0 w 25 up"
    switch_round fr,ru "1 Cyrillic_tse 25 up" "1 Cyrillic_ve 40 right" "0 z 25 right" "0 w 52 up"
fi
echo "keyboard layout test passed"
