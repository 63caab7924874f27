#!/usr/bin/env bash
# The built program in a real X window: caption and size, the menu answering keys, a round that
# starts, draws its snake at the first tick and moves it at the second, erasing the old tail;
# Escape back to the menu, and "Beenden" saving the level and ending it.
#   x11-smoke.sh PROGRAM PIXEL-READER OUTPUT-FOLDER
set -euo pipefail
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/harness.sh" "$2" "$3"
export DISPLAY
DISPLAY=$(start_x)
game=$(quiet_copy "$1")
start_game QT_QPA_PLATFORM=xcb "$game"
# Found by its exact caption.
wid=$(game_window)
size=$(window_size "$wid")
[ "$size" = 352x272 ] || fail "client size" "$size"
wait_for "no menu over the board" shows_menu_in "$wid"
plays_and_saves x11 "$wid"
echo "x11 smoke test passed"
