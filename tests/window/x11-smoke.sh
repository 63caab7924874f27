#!/usr/bin/env bash
# The built program in a real X window: caption and size, a round that starts, draws its snake at
# the first tick and moves it at the second, erasing the old tail; Escape back to the menu, and
# "Beenden" saving the level and ending it.
#   x11-smoke.sh PROGRAM PIXEL-READER OUTPUT-FOLDER
set -euo pipefail
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/harness.sh" "$2" "$3"
display=$(start_x)
export DISPLAY=$display
# No items, and ticks of ten seconds: a look after the first one never comes as late as the
# second, and the snake, nine cells from the frame, would end the round by itself only long after
# the wait for Escape to bring the menu back has given up.
game=$(quiet_copy "$1" 10000)
start_game QT_QPA_PLATFORM=xcb "$game"
wid=$(game_window)

name=$(xdotool getwindowname "$wid")
[ "$name" = "$(caption)" ] || fail "caption" "$name"
size=$(window_size "$wid")
[ "$size" = 352x272 ] || fail "client size" "$size"
wait_for "no menu over the board" shows_menu_in "$wid"

press "$wid" Return
wait_for "no first tick of the round" after_tick "$wid" 1
wait_for "no second tick of the round" after_tick "$wid" 2

select_with "$wid" Escape Einzelspieler
quit_one_level_up "$wid"
level=$(grep Schwierigkeitsgrad "$(dirname "$game")/Snake.ini") || level="no level in Snake.ini"
[ "$level" = "Schwierigkeitsgrad=1" ] || fail "level not saved" "$level"
echo "x11 smoke test passed"
