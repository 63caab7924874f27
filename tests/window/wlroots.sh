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
pixels=$2
compositor=$4
here=$(dirname "$0")

# Whether tools/setup.sh installs the compositor here: sway wherever apt is, labwc from Debian 13
# on, as tools/packages.list has it.
installed_by_test_set() {
    command -v apt-get >/dev/null || return 1
    [ "$1" = sway ] && return 0
    (
        . /etc/os-release 2>/dev/null || exit 1
        [ "${ID:-}" = debian ] && { [ -z "${VERSION_ID:-}" ] || [ "${VERSION_ID%%.*}" -ge 13 ]; }
    )
}
missing=""
for tool in "$compositor" grim wtype; do
    command -v "$tool" >/dev/null || missing+=" $tool"
done
if [ -n "$missing" ]; then
    if installed_by_test_set "$compositor"; then
        echo "FAIL: missing here, though the test set installs it:$missing" >&2
        exit 1
    fi
    echo "wlroots.sh: Skipped"
    echo "no$missing here, and the test set installs no $compositor on this system"
    exit 77
fi

# shellcheck source=tests/window/harness.sh
source "$here/harness.sh" "$pixels" "$3"
# shellcheck source=tests/window/harness-wlroots.sh
source "$here/harness-wlroots.sh"
work=$(scratch)
# No items, and ticks of ten seconds: a look after the first one never comes as late as the
# second, and the snake, nine cells from the frame, would end the round by itself only long after
# the wait for Escape to bring the menu back has given up.
game=$(quiet_copy "$1" 10000)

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
    wl_shot "$work/output.png" || return 1
    size=$("$pixels" size "$work/output.png") || return 1
    box=$("$pixels" ink "$work/output.png" 0 0 "${size%x*}" "${size#*x}" '#AAAAAA') || return 1
    saw "labwc's border around $box" "$work/output.png"
    IFS='x+' read -r w h x y <<<"$box"
    [ "$w" -gt 0 ] || return 1
    "$pixels" crop "$work/output.png" "$work/window.png" "$x" "$y" "$w" "$h" || return 1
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
found=$(wait_for "no native window of 352 x 272 with $compositor's title bar" "${compositor}_client_area")
read -r x y title <<<"$found"
area="$x,$y 352x272"
wait_for "no menu in the client area at $area" shows_menu_in "$area"

# Native: the X server named beside the compositor has no window of the game's.
on_x=$(DISPLAY=$display xdotool search --name "^$(caption)\$" 2>/dev/null) || true
[ -z "$on_x" ] || fail "the game went to the X server" "X windows $on_x"
echo "$compositor: a native Wayland window, its client area at $area"

# The rows above the client area are the compositor's title bar, not one the game draws itself,
# which would start with the red apple.
if [ "$title" -le 0 ] || [ "$y" -lt "$title" ]; then fail "no room for a title bar above $area"; fi
wl_shot "$work/title.png" "$x,$((y - title)) 352x$title" || fail "no screenshot of the title bar"
apple=$("$pixels" count "$work/title.png" 0 0 352 "$title" red)
filled=$("$pixels" count "$work/title.png" 0 0 352 "$title" "${title_colour[$compositor]}")
if [ "$apple" != 0 ] || [ "$filled" -le $((352 * title / 2)) ]; then
    fail "no title bar of $compositor's above the client area" \
        "$apple red pixels, $filled of ${title_colour[$compositor]} in the $title rows above"
fi
echo "$compositor: its own title bar above the client area"

# The first key may come before the game has bound the virtual keyboard, so the keys go again
# while nothing answers.
menu_answers "$area"
press "$area" Return
wait_for "no first tick of the round" after_tick "$area" 1
wait_for "no second tick of the round" after_tick "$area" 2
press "$area" Escape
wait_for "Escape did not bring the menu back" shows_menu_in "$area"
echo "$compositor: the menu answers keys; a round, its first two ticks, Escape"

quit_one_level_up "$area"
grep -qx 'Schwierigkeitsgrad=1' "$work/Snake.ini" ||
    fail "Beenden did not save the level" "Snake.ini: $(tr '\n' ' ' <"$work/Snake.ini")"
echo "$compositor: Beenden saved the level"
echo "wlroots test on $compositor passed"
