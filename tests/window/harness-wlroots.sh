# shellcheck shell=bash
# wlroots compositors of the test's own, sourced after the harness: sway or labwc, headless on the
# CPU, as the user "nobody" (sway will not run as root), in a network namespace of their own, so
# that an XWayland they start can take no X display name of another's. Keys come from wtype,
# screenshots from grim.
#
# Here a "window" of the harness is the place of the game's client area on the output, "X,Y WxH":
# press and screen_shot below serve the harness's X functions, so that its menu, level and tick
# checks work on the compositor's screenshots.

_wl_base=$(mktemp -d)
chmod 755 "$_wl_base"
at_exit rm -rf "$_wl_base"
# The compositor's runtime folder, nobody's own, which the game reaches as root.
_wl_runtime="$_wl_base/runtime"
mkdir -m 700 "$_wl_runtime"
chown 65534:65534 "$_wl_runtime"

# wl_env COMMAND [ARG...]: the command as a client of the compositor.
wl_env() { env XDG_RUNTIME_DIR="$_wl_runtime" WAYLAND_DISPLAY="$(wl_socket)" "$@"; }
# The compositor's socket, once it listens.
wl_socket() {
    local socket
    for socket in "$_wl_runtime"/wayland-[0-9]*; do
        [ -S "$socket" ] && basename "$socket" && return 0
    done
    return 1
}

# start_wlroots sway|labwc: the compositor, headless, and a virtual keyboard that lives through
# the test, so that the game's window finds a keyboard when it takes the focus; returns once the
# keyboard is there. Its log is kept in the output folder, and it is stopped at exit.
start_wlroots() {
    serve "$1" wl_socket "_wl_start_$1"
    env XDG_RUNTIME_DIR="$_wl_runtime" WAYLAND_DISPLAY="$(wl_socket)" wtype -s 600000 -k F24 &
    stop_at_exit $!
    if [ "$1" = sway ]; then wait_for "no virtual keyboard on sway" _sway_keyboard; fi
}
_wl_as_nobody() {
    exec env -i PATH="$PATH" HOME="$_wl_base" XDG_RUNTIME_DIR="$_wl_runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        unshare --net setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
_wl_start_sway() {
    printf 'output HEADLESS-1 resolution 1024x768\nxwayland disable\n' >"$_wl_base/sway.config"
    _wl_as_nobody sway -c "$_wl_base/sway.config"
}
_wl_start_labwc() {
    mkdir -p "$_wl_base/labwc"
    printf '<?xml version="1.0"?>\n<labwc_config></labwc_config>\n' >"$_wl_base/labwc/rc.xml"
    _wl_as_nobody labwc -C "$_wl_base/labwc"
}
# swaymsg TYPE: what sway's IPC answers.
sway_ipc() {
    local ipc
    ipc=$(compgen -G "$_wl_runtime/sway-ipc.*.sock" | head -1) || return 1
    swaymsg -s "$ipc" -r -t "$1"
}
_sway_keyboard() {
    local keyboards
    keyboards=$(sway_ipc get_inputs | jq '[.[] | select(.type == "keyboard")] | length') ||
        keyboards="no answer"
    saw "keyboards on sway: $keyboards"
    [ "$keyboards" != "no answer" ] && [ "$keyboards" -gt 0 ]
}

# wl_start_game PROGRAM DISPLAY: the game on the compositor, with the X server of DISPLAY named
# beside it.
wl_start_game() {
    start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$(wl_socket)" XDG_RUNTIME_DIR="$_wl_runtime" \
        DISPLAY="$2" "$1"
}

# screen_shot FILE: grim's screenshot of the output into the file.
screen_shot() {
    _looked_at "$1"
    wl_env grim "$1" 2>/dev/null && return 0
    saw "no screenshot from grim"
    return 1
}
# press WINDOW KEY...: the keys, through the virtual keyboard.
press() {
    local key
    for key in "${@:2}"; do wl_env wtype -k "$key"; done
}
