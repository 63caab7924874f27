#!/usr/bin/env bash
# The game on a wlroots compositor that draws the title bars of its windows, sway or labwc,
# headless, with an X server named beside it; skipped, saying why, where the test set does not
# install the compositor.
#   wlroots.sh PROGRAM PIXEL-READER OUTPUT-FOLDER sway|labwc [SCALE]
# - A native Wayland window, which the X server never sees, with the compositor's title bar above
#   a client area of the game's size that shows the menu.
# - Keys through a virtual keyboard: Down and Up move the red entry, a round starts, its first
#   tick draws the snake and the second moves it and erases the old tail, Escape returns;
#   "Beenden" saves the level put one step up.
# The compositor runs as "nobody" (sway will not run as root), in a network namespace of its own,
# so that an XWayland it starts can take no X display name of another's. A "window" of the
# harness is the game's client area, "X,Y WxH", on grim's pictures; keys come from wtype.
# Given a scale, the output has it, and the test is at_scale's instead: the native window, its
# client area found in device pixels, crisp or sharp, and the menu answering keys. labwc takes no
# scale from its settings: the test sets it with wlr-randr once labwc runs, as a player would.
set -euo pipefail
tools=(grim wtype)
[ "$4${5:+ scaled}" != "labwc scaled" ] || tools+=(wlr-randr)
# shellcheck source=tests/window/harness-desktops.sh
source "$(dirname "$0")/harness-desktops.sh" "$1" "$2" "$3" "$4" "$4" "${tools[@]}"
compositor=$4 scale=${5:-}

# The compositor's home and runtime folder, nobody's own, which the game reaches as root.
home=$(mktemp -d)
at_exit rm -rf "$home"
chmod 755 "$home"
mkdir -m 700 "$home/runtime"
chown 65534:65534 "$home/runtime"
as_client() { env XDG_RUNTIME_DIR="$home/runtime" WAYLAND_DISPLAY="$(socket)" "$@"; }
# The compositor's socket, once it listens.
socket() {
    find "$home/runtime" -maxdepth 1 -type s -name 'wayland-[0-9]*' -printf '%f\n' -quit | grep .
}

as_nobody() {
    exec env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        unshare --net setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
# A screen of 1920 x 1080 at a fractional scale, as a laptop's at 150 %: on one 1024 wide sway
# centres the window at a half pixel and smooths it, and labwc's 1280 x 720 at 1.5 is no whole
# number of logical pixels wide.
resolution=1024x768
[[ $scale != *.* ]] || resolution=1920x1080
printf 'output HEADLESS-1 resolution %s%s\nxwayland disable\n' "$resolution" \
    "${scale:+ scale $scale}" >"$home/sway.config"
mkdir "$home/labwc"
printf '<?xml version="1.0"?>\n<labwc_config></labwc_config>\n' >"$home/labwc/rc.xml"
start_sway() { as_nobody sway -c "$home/sway.config"; }
start_labwc() { as_nobody labwc -C "$home/labwc"; }
sway_ipc() { swaymsg -s "$(compgen -G "$home/runtime/sway-ipc.*.sock")" -r -t "$1"; }
sway_keyboard() {
    local keyboards
    keyboards=$(sway_ipc get_inputs | jq '[.[] | select(.type == "keyboard")] | length') ||
        keyboards="no answer"
    saw "keyboards on sway: $keyboards"
    [ "$keyboards" != "no answer" ] && ((keyboards > 0))
}

# sway's node of the game, as "x y title-rows" of its client area on the output, once it is a
# native xdg_shell window with sway's normal border: a title bar right above a client area of the
# game's size, in logical pixels at any scale. sway may show it without a border for a moment,
# until the game has asked for the compositor's title bar.
sway_client_area() {
    local node
    node=$(sway_ipc get_tree | jq -c 'recurse(.nodes[]?, .floating_nodes[]?)
        | select(.app_id? == "quenbarsnake")
        | {shell, border, x: (.rect.x + .window_rect.x), y: (.rect.y + .window_rect.y),
           w: .window_rect.width, h: .window_rect.height, title: .deco_rect}') || node=""
    saw "sway's node of the game: ${node:-none}"
    jq -er --argjson w "$client_w" --argjson h "$client_h" 'select(.shell == "xdg_shell"
        and .border == "normal" and .w == $w and .h == $h
        and .title.height > 0 and .title.y + .title.height == .y)
        | "\(.x) \(.y) \(.title.height)"' <<<"${node:-null}"
}

# labwc's output scale, as wlr-randr reads it back, once it is the test's.
labwc_scaled() {
    local now
    now=$(as_client wlr-randr --json | jq -r '.[] | select(.name == "HEADLESS-1") | .scale') ||
        now="no answer"
    saw "labwc's output at scale ${now:-none}"
    jq -en --argjson now "${now:-0}" --argjson want "$scale" '$now == $want' >/dev/null 2>&1
}
# At a scale, whether the game's own trace shows a native window with labwc's title bar: an
# xdg_toplevel, and labwc's answer to the decoration request, server side (2).
labwc_native() {
    local toplevels decorated
    toplevels=$(grep -c 'get_toplevel(new id xdg_toplevel' "$work/game.log") || true
    decorated=$(grep -Ec 'zxdg_toplevel_decoration_v1[@#][0-9]+\.configure\(2\)' \
        "$work/game.log") || true
    saw "the game's trace: $toplevels xdg_toplevels, $decorated server-side decorations"
    ((toplevels > 0 && decorated > 0))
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

screen_shot() {
    _looked_at "$1"
    # At the output's own scale, one pixel of the picture for each of the output's.
    as_client grim ${scale:+-s "$scale"} "$1" 2>/dev/null ||
        { saw "no screenshot from grim" && return 1; }
}
press() { traced_press wtype_key "${@:2}"; }
wtype_key() { as_client wtype -k "$1"; }

# The fill of the title bar each compositor draws above the client area: sway's focused title
# colour, and the active title colour of labwc's built-in theme.
declare -A title_colour=([sway]='#285577' [labwc]='#e1dedb')

# At a fractional scale sway may smooth every window, a bare Qt window as much as the game: sway
# 1.7 shrinks a buffer Qt 6.4 drew at the next whole scale, and sway 1.10 smooths the buffer of
# Qt 6.8, drawn at the fractional scale, where it lays the window at a half pixel. The game is
# held against a bare window beside it, with the same pictures in the same place: the bench's
# bare_window, named after the scale on the command line.
draws_at_fraction() {
    local drawn="draws at the next whole scale, which $compositor shrinks"
    if grep -q '"wp_fractional_scale_manager_v1"' "$work/game.log"; then
        drawn="binds the fractional scale and draws at $scale"
    fi
    echo "$compositor at $scale: the game $drawn"
}

display=$(start_x)
serve "$compositor" socket "start_$compositor"
if [ "$compositor" = labwc ] && [ -n "$scale" ]; then
    as_client wlr-randr --output HEADLESS-1 --custom-mode "$resolution" --scale "$scale" ||
        fail "wlr-randr could not set labwc's output to scale $scale"
    wait_for "labwc's output never took scale $scale" labwc_scaled
fi
if [[ $scale == *.* ]]; then
    [ -x "${6:-}" ] || fail "no bare window to hold the game against at $scale" "${6:-none}"
    bare_beside "$6" "$scale" WAYLAND_DISPLAY="$(socket)" XDG_RUNTIME_DIR="$home/runtime"
fi
# A virtual keyboard that lives through the test, so that the game's window finds a keyboard when
# it takes the focus.
env XDG_RUNTIME_DIR="$home/runtime" WAYLAND_DISPLAY="$(socket)" wtype -s 600000 -k F24 &
stop_at_exit $!
if [ "$compositor" = sway ]; then wait_for "no virtual keyboard on sway" sway_keyboard; fi
start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$(socket)" XDG_RUNTIME_DIR="$home/runtime" \
    WAYLAND_DEBUG=client DISPLAY="$display" "$game"
if [ -n "$scale" ]; then
    native=sway_client_area
    [ "$compositor" = sway ] || native=labwc_native
    wait_for "no native window with $compositor's title bar" "$native"
    not_on_x "$display"
    [[ $scale != *.* ]] || draws_at_fraction
    at_scale "$compositor" "$scale"
    echo "wlroots test on $compositor at scale $scale passed"
    exit 0
fi
framed_area "$compositor" "${compositor}_client_area" "${title_colour[$compositor]}"
not_on_x "$display"
echo "$compositor: a native Wayland window, its own title bar above its client area at $area"
# Each key goes once the game has the keyboard focus, so after it has bound the virtual keyboard.
plays_and_saves "$compositor" "$area"
echo "wlroots test on $compositor passed"
