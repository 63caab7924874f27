#!/usr/bin/env bash
# The game on a wlroots compositor that draws the title bars of its windows: sway or labwc,
# headless, with an X server named beside it as well.
#   wlroots.sh PROGRAM PIXEL-READER OUTPUT-FOLDER sway|labwc
# - The game stays a native Wayland window, and the X server never sees it.
# - The compositor's title bar stands above a client area of 352 x 272 that shows the menu.
# - Keys through a virtual keyboard: Down and Up move the red entry, a round starts, its first
#   tick draws the snake and the second moves it and erases the old tail, Escape returns.
# - "Beenden" saves the level put one step up.
# Where the test set does not install the compositor, the test is skipped, saying why.
set -euo pipefail
compositor=$4
here=$(dirname "$0")
# shellcheck source=tests/window/harness.sh
source "$here/harness.sh" "$2" "$3"
# shellcheck source=tests/window/harness-desktops.sh
source "$here/harness-desktops.sh"
needs_desktop "$compositor" "$compositor" grim wtype
# shellcheck source=tests/window/harness-wlroots.sh
source "$here/harness-wlroots.sh"
work=$(scratch)
game=$(quiet_copy "$1")

# sway's node of the game, as "x y title-rows" of its client area on the output, once it is a
# native xdg_shell window with sway's normal border: a title bar right above a client area of
# 352 x 272. sway may show it without a border for a moment, until the game has asked for the
# compositor's title bar.
sway_client_area() {
    local node
    node=$(sway_ipc get_tree | jq -c 'recurse(.nodes[]?, .floating_nodes[]?)
        | select(.app_id? == "quenbarsnake")
        | {shell, border, x: (.rect.x + .window_rect.x), y: (.rect.y + .window_rect.y),
           w: .window_rect.width, h: .window_rect.height, title: .deco_rect}') || node=""
    saw "sway's node of the game: ${node:-none}"
    [ -n "$node" ] || return 1
    jq -e '.shell == "xdg_shell" and .border == "normal" and .w == 352 and .h == 272
        and .title.height > 0 and .title.y + .title.height == .y' <<<"$node" >/dev/null || return 1
    jq -r '"\(.x) \(.y) \(.title.height)"' <<<"$node"
}

# labwc's window in a full screenshot, as "x y title-rows" of its client area: the box of the
# 1-px border labwc draws around title bar and client area, and in it the client area; the rows
# between the border and the client area are the title bar's.
labwc_client_area() {
    local size box w h x y origin
    screen_shot "$work/output.png" || return 1
    size=$(reader size "$work/output.png") || return 1
    box=$(reader ink "$work/output.png" 0 0 "${size%x*}" "${size#*x}" '#AAAAAA') || return 1
    saw "labwc's border around $box" "$work/output.png"
    IFS='x+' read -r w h x y <<<"$box"
    [ "$w" -gt 0 ] || return 1
    reader crop "$work/output.png" "$work/window.png" "$x" "$y" "$w" "$h" || return 1
    origin=$(client_origin "$work/window.png") || return 1
    read -r w h <<<"$origin"
    echo "$((x + w)) $((y + h)) $((h - 1))"
}

# The fill of the title bar each compositor draws above the client area: sway's focused title
# colour, and the active title colour of labwc's built-in theme.
declare -A title_colour=([sway]='#285577' [labwc]='#e1dedb')

display=$(start_x)
start_wlroots "$compositor"
wl_start_game "$game" "$display"
framed_area "$compositor" "${compositor}_client_area" "${title_colour[$compositor]}"
not_on_x "$display"
echo "$compositor: a native Wayland window, its own title bar above its client area at $area"
# The first key may come before the game has bound the virtual keyboard, so the keys go again
# while nothing answers.
plays_and_saves "$compositor" "$area"
echo "wlroots test on $compositor passed"
