#!/usr/bin/env bash
# The game on KWin, headless, with KWin's XWayland running and named beside it.
#   kwin.sh PROGRAM PIXEL-READER OUTPUT-FOLDER CLIENTS-FOLDER
# - The game is a native Wayland window, and KWin's X server never sees it.
# - KWin draws its title bar above a client area of 352 x 272, and offers no maximize.
# - Keys through KWin's fake input: Down and Up move the red entry, a round starts, its first
#   tick draws the snake and the second moves it and erases the old tail, Escape returns.
# - "Beenden" saves the level put one step up.
# Where the test set does not install KWin, the test is skipped, saying why.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=tests/window/harness.sh
source "$here/harness.sh" "$2" "$3"
# shellcheck source=tests/window/harness-desktops.sh
source "$here/harness-desktops.sh"
needs_desktop KWin kwin_wayland Xwayland dbus-daemon gdbus jq
# shellcheck source=tests/window/harness-kwin.sh
source "$here/harness-kwin.sh" "$4"
game=$(quiet_copy "$1")

# KWin's window of the game, as "x y title-rows" of its client area, once it is a native window
# (no X window id) of 352 x 272 with KWin's title bar above it and no maximize. KWin 6 draws a
# border of a pixel around it all as well.
kwin_client_area() {
    local window
    window=$(kwin_windows | jq -c 'select(.class == "quenbarsnake")' | tail -1) || window=""
    saw "KWin's window of the game: ${window:-none}"
    [ -n "$window" ] || return 1
    jq -e '.windowId == null and .buffer.width == 352 and .buffer.height == 272
        and .noBorder == false and .maximizable == false and .frame.y < .buffer.y
        and .frame.y + .frame.height >= .buffer.y + 272' \
        <<<"$window" >/dev/null || return 1
    jq -r '"\(.buffer.x) \(.buffer.y) \(.buffer.y - .frame.y)"' <<<"$window"
}

start_kwin
kwin_start_game "$game"
framed_area KWin kwin_client_area
# Native, though an X display was named.
not_on_x "$(kwin_x DISPLAY)" "$(kwin_x XAUTHORITY)"
echo "kwin: a native Wayland window, not on XWayland $(kwin_x DISPLAY); KWin's title bar," \
    "without maximize, above its client area at $area"
plays_and_saves kwin "$area"
echo "kwin test passed"
