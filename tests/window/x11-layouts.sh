#!/usr/bin/env bash
# Player 2's W on the X server's keyboard layouts, a real key pressed by key code through XTEST
# just after a two-player round starts: the key labelled W on Latin layouts, the key at W's place
# on layouts that type no Latin letters there. At the first tick snake 2's head is a cell up if
# the press steered it, else a cell on to the right. Then keymaps of two layouts, the group
# switched between presses within one round. Each half is dealt out to entries of their own, so
# that none of them is long: share K of N takes the K-th of every N cases.
#   x11-layouts.sh PROGRAM PIXEL-READER OUTPUT-FOLDER presses|groups K/N
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=tests/window/harness.sh
source "$here/harness.sh" "$2" "$3"
# shellcheck source=tests/window/harness-steering.sh
source "$here/harness-steering.sh"
[[ ${5:-} =~ ^([1-9][0-9]*)/([1-9][0-9]*)$ ]] || fail "no share K/N of the cases given: ${5:-}"
share=${BASH_REMATCH[1]} shares=${BASH_REMATCH[2]} counted=0 taken=0
((share <= shares)) || fail "no share $share of $shares"
# mine: whether the next case, counted from 1, is one of this share's.
mine() {
    counted=$((counted + 1))
    ((counted % shares == share % shares)) && taken=$((taken + 1))
}
export DISPLAY
DISPLAY=$(start_x)
# Ticks of five seconds, so that a look after the first one never comes as late as the second.
game=$(quiet_copy "$1" 5000)

# two_players LAYOUTS: a new game on a keymap of these layouts, its menu on Mehrspieler.
two_players() {
    setxkbmap -layout "$1"
    start_game QT_QPA_PLATFORM=xcb "$game"
    wid=$(game_window)
    wait_for "$1: no menu" shows_entry "$wid" Einzelspieler
    select_with "$wid" Down Mehrspieler
}

# Layout, key pressed (by key code: 25 the key between Q and E on a US keyboard, 52 where AZERTY
# has its W, 59 where Dvorak has its W), whether it steers.
presses=(
    "us 25 up" "de 25 up" "fr 52 up" "ru 25 up" "ru shift+25 straight" "us(dvorak) 59 up"
    "fr 25 straight"         # it types "z"
    "ru,us 25 up"            # the Cyrillic group is the active one
    "il 25 up"               # it types an apostrophe
    "us(dvorak) 25 straight" # it types a comma
    "us(colemak) 25 up"      # Colemak leaves W in its place
)
presses() {
    local press layout key expected seen
    for press in "${presses[@]}"; do
        mine || continue
        read -r layout key expected <<<"$press"
        two_players "$layout"
        press "$wid" Return "$key"
        seen=$(wait_for "$layout, key $key: no first tick of the round" \
            head_step "$wid" magenta start)
        stop_game
        [ "${seen%% *}" = "$expected" ] ||
            fail "$layout, key $key: snake 2 went ${seen%% *}, not $expected" "head: $seen"
        echo "$layout, key $key: ${seen%% *}"
    done
}

# switch_round LAYOUTS STEP...: a round on a keymap of two layouts, started in the first group,
# the locked one switched during the round as a layout switcher does (steer_through): the game
# asks the server at each press.
switch_round() {
    two_players "$1"
    lock_group 0
    record_keys "$wid"
    press "$wid" Return
    echo "$1, the group switched during one round:"
    steer_through "$wid" 0 0 "${@:2}"
    stop_game
}
# In the Russian group W and D act by their places; back in the first, by their labels.
groups() {
    ! mine || switch_round us,ru "1 Cyrillic_tse 25 up" "1 Cyrillic_ve 40 right" "0 w 25 up"
    ! mine || switch_round fr,ru "1 Cyrillic_tse 25 up" "1 Cyrillic_ve 40 right" "0 z 25 right" \
        "0 w 52 up"
}

"$4"
((taken > 0)) || fail "share $share/$shares of $4 took none of its $counted cases"
echo "share $share/$shares of $4: $taken of $counted cases"
echo "keyboard layout test passed"
