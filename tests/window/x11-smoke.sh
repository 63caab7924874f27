#!/usr/bin/env bash
# The built program in a real X window: caption, size and place, the menu answering keys, a round
# that starts, draws its snake at the first tick and moves it at the second, erasing the old tail;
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
read -r _ _ client_w client_h <<<"$(reader box client 0 0)"
[ "$size" = "${client_w}x$client_h" ] || fail "client size" "$size"
# With no window manager to place it, the window stands where it was made: in the middle.
read -r width height < <(xdotool getdisplaygeometry)
position=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p')
[ "$position" = "$(((width - client_w) / 2)),$(((height - client_h) / 2))" ] ||
    fail "not in the middle of a screen of ${width}x$height" "client area at $position"
# The icon as the window manager reads it, before any key: the sizes, each with its middle pixel.
icon_shows() {
    local icon
    icon=$(xprop -id "$1" -notype 32c _NET_WM_ICON | tr -d ',' |
        awk '{ for (n = 3; n + 1 <= NF; n += 2 + $n * $(n + 1)) {
            middle = $(n + 2 + int($(n + 1) / 2) * $n + int($n / 2))
            printf "%dx%d:%06x ", $n, $(n + 1), middle % 16777216 } }')
    saw "icon ${icon:-none}"
    # The apple's red, in every size.
    [[ $icon =~ ^16x16:.{6}\ 32x32:.{6}\ 48x48:.{6}\ 64x64:.{6}\ $ ]] || return 1
    for middle in $icon; do
        [[ ${middle#*:} =~ ^[c-f].[0-4].[0-4].$ ]] || return 1
    done
}
wait_for "no apple among the window's icons" icon_shows "$wid"
wait_for "no menu over the board" shows_menu_in "$wid"
plays_and_saves x11 "$wid"
echo "x11 smoke test passed"
