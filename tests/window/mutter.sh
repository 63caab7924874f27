#!/usr/bin/env bash
# The game on Mutter, headless on a screen of 1024 x 768; skipped, saying why, where the test set
# does not install Mutter.
#   mutter.sh PROGRAM PIXEL-READER OUTPUT-FOLDER x11|native CLIENTS-FOLDER
#       [SCALE [framebuffer [BARE-WINDOW]]]
# x11: with Mutter's XWayland there, the game opens on it, an X window of the client area's size
#   in Mutter's frame, whose title bar offers no maximize. Keys through XTEST: Down and Up move
#   the red entry, a round starts, its first tick draws the snake and the second moves it and
#   erases the old tail, Escape returns; "Beenden" saves the level put one step up.
# native: without XWayland, a native Wayland window with the title bar Qt draws, where a press on
#   maximize leaves the client area its size; keys through Mutter's remote desktop and pixels
#   from its screen cast, the same round and "Beenden".
# SCALE: Mutter's monitor at that scale, with GNOME's fractional mode (scale-monitor-framebuffer)
#   if asked, with XWayland (x11) or without (native): the game is a native Wayland window either
#   way, its client area the size the scale asks for and crisp (a whole scale), or at a
#   fractional one sharp or no worse than the bare window given, and its menu answers a key.
set -euo pipefail
# shellcheck source=tests/window/harness-desktops.sh
source "$(dirname "$0")/harness-desktops.sh" "$1" "$2" "$3" Mutter mutter Xwayland dbus-daemon \
    pipewire pw-link gst-launch-1.0
remote=$5/mutter-remote
[ -x "$remote" ] || fail "no mutter-remote in $5; the build makes it"

# start_mutter [--no-x11]: Mutter on a monitor of $monitor, and its XWayland unless told
# otherwise.
monitor=1024x768
start_mutter() {
    start_session mutter
    serve mutter mutter_started mutter --headless --wayland --virtual-monitor "$monitor" \
        --wayland-display mutter-test "$@" -- "$session"
}
# Mutter leaves its XWayland behind when it is stopped, so that goes first.
mutter_started() {
    local child
    session_started "$@" || return 1
    for child in $(pgrep -P "$1" -x Xwayland); do stop_at_exit "$child"; done
}

# Mutter's frame around the X window, as "FRAME-ID TITLE-ROWS X Y" with the place of the window
# in it, once Mutter has framed it with a title bar and offers no maximize. The frame may hold
# invisible borders around the title bar and the window.
mutter_frame() {
    local frame extents actions top
    frame=$(xwininfo -id "$1" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p')
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.* = //p')
    saw "parent $frame, frame extents ${extents:-none}, allowed actions ${actions:-none}"
    IFS=', ' read -r _ _ top _ <<<"$extents"
    [ -n "$actions" ] && [ "${top:-0}" -gt 0 ] || return 1
    [[ $actions != *MAXIMIZE* ]] || fail "Mutter offers to maximize the game" "$actions"
    echo "$frame $top $(xwininfo -id "$1" | sed -n 's/^ *Relative upper-left [XY]: *//p' | xargs)"
}

on_x11() {
    local window framed frame title x y
    start_mutter
    export DISPLAY XAUTHORITY
    DISPLAY=$(session_env mutter DISPLAY) XAUTHORITY=$(session_env mutter XAUTHORITY)
    start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY=mutter-test "$game"
    window=$(game_window)
    [ "$(window_size "$window")" = "${client_w}x$client_h" ] ||
        fail "the game's X window is $(window_size "$window"), not ${client_w}x$client_h"
    framed=$(wait_for "Mutter framed no title bar without maximize" mutter_frame "$window")
    read -r frame title x y <<<"$framed"
    wait_for "no menu in the game's window" shows_menu_in "$window"
    shoot "$frame" "$work/frame.png" >/dev/null || fail "no picture of Mutter's frame"
    title_bar_of Mutter "$work/frame.png" "$x" "$y" "$title"
    echo "mutter: an X window of ${client_w}x$client_h on XWayland $DISPLAY, in Mutter's frame" \
        "of $title title rows, without maximize"
    plays_and_saves mutter "$window"
}

# mutter-remote's remote desktop and screen cast sessions, which stream Mutter's screen into a
# PipeWire of the test's own, where GStreamer writes each new picture of it into the scratch
# folder, until the first is there. From then on the harness's "window" is a client area at
# "X,Y WxH" of that screen, and press goes to mutter-remote.
# start_remote [SCALE]: the same, with the monitor set to the scale first.
start_remote() {
    local node
    serve pipewire pipewire_listens pipewire
    mkfifo "$work/remote.in"
    "$remote" "$@" <"$work/remote.in" >"$work/remote.node" 2>"$work/remote.log" &
    stop_at_exit $!
    exec {remote_in}>"$work/remote.in"
    mkdir "$work/frames"
    # Mutter sends a picture when the screen changes, and the first one once the stream is linked.
    # Without a session manager, nothing links the stream to its reader.
    node=$(wait_for "no screen cast from Mutter" cast_node)
    serve gst streams_linked gst-launch-1.0 -q pipewiresrc path="$node" always-copy=true ! \
        videoconvert ! pngenc ! multifilesink location="$work/frames/%06d.png" max-files=5
    wait_for "no picture of the screen" newest_frame >/dev/null
    # shellcheck disable=SC2317 # the harness calls it
    press() { printf 'key %s\n' "${@:2}" >&"$remote_in"; }
}
# screen_shot FILE: the newest picture of the whole screen, copied into the file.
screen_shot() { cp "$(newest_frame)" "$1" 2>/dev/null && _looked_at "$1"; }
pipewire_listens() { test -S "$XDG_RUNTIME_DIR/pipewire-0"; }
cast_node() {
    saw "mutter-remote says: $(tail -2 "$work/remote.log")"
    [ -s "$work/remote.node" ] && head -1 "$work/remote.node"
}
streams_linked() {
    local output input
    output=$(pw-link -o 2>/dev/null | grep -m1 '^mutter:') || output=""
    input=$(pw-link -i 2>/dev/null | grep -m1 '^gst-launch-1.0:') || input=""
    saw "PipeWire's ports: ${output:-no output of Mutter}, ${input:-no input of the reader};\
 GStreamer says: $(tail -3 "$work/gst.log" | tr '\n' ' ')"
    [ -n "$output" ] && [ -n "$input" ] || return 1
    pw-link "$output" "$input" 2>/dev/null || pw-link -l | grep -q "$input"
}
# The newest whole picture of the screen.
newest_frame() {
    local newest
    newest=$(find "$work/frames" -name '*.png' | sort | tail -1)
    saw "pictures of the screen: ${newest:-none}"
    [ -n "$newest" ] && tail -c 12 "$newest" | grep -q IEND && echo "$newest"
}

# pointer_to X Y: whether the game was told that the pointer came to its window; moves it to
# (x, y) of the screen again every two seconds while not, as a new pointer's first moves may be
# lost.
pointer_to() {
    saw "no pointer on the game's window"
    grep -Eq 'wl_pointer[@#][0-9]+\.enter\(' "$work/game.log" && return 0
    ((SECONDS < next_move)) || { echo "move $1 $2" >&"$remote_in" && next_move=$((SECONDS + 2)); }
    return 1
}

on_native() {
    local found x y area title
    start_mutter --no-x11
    start_remote
    start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY=mutter-test WAYLAND_DEBUG=client "$game"
    # Mutter may place a window anew soon after it shows it: each look finds the client area.
    found=$(wait_for "no client area with the menu on the screen" menu_on_screen)
    read -r x y <<<"$found"
    area="$x,$y ${client_w}x$client_h"
    title=$(wait_for "no title bar of Qt's, with the game's apple and maximize, above $area" \
        title_on_screen)
    echo "mutter: a native window, the title bar Qt draws above its client area at $area: $title"
    # A new pointer's first moves and presses may be lost, as a new keyboard's first key, so the
    # press on maximize comes once the pointer has reached the window.
    next_move=0
    # shellcheck disable=SC2086 # X and Y
    wait_for "the pointer never came to the game's window" pointer_to ${title##*maximize at }
    screen_shot "$work/before.png" || fail "no picture of the screen"
    found=$(client_origin "$work/before.png") || fail "no client area on the screen before the press"
    read -r x y <<<"$found"
    reader crop "$work/before.png" "$work/client.png" "$x" "$y" "$client_w" "$client_h"
    geometry=$(window_geometry)
    echo click >&"$remote_in"
    wait_for "Mutter offered no maximized size, then the game's own" offered_and_taken_back
    found=$(wait_for "the game's window did not keep its size and pictures" kept_size)
    echo "mutter: maximize pressed, Mutter offered $monitor, the client area stays its size," \
        "now at ${found/ /,}"
    # Mutter may move the window it put back once more, later: each look finds the client area.
    plays_and_saves mutter "?,? ${client_w}x$client_h"
}
menu_on_screen() { screen_shot "$work/screen.png" && menu_origin "$work/screen.png"; }
# title_on_screen [SCALE]: title_bar above the client area, found at the scale on a picture of
# the screen, as Mutter may have moved the window since the last look.
# shellcheck disable=SC2086 # X and Y
title_on_screen() {
    screen_shot "$work/screen.png" && _look client "$work/screen.png" "${1:-1}" &&
        title_bar "$work/screen.png" ${_answer% * *} "${1:-1}"
}

# Whether Mutter offered the game's window the whole screen, and then its own size again.
offered_and_taken_back() {
    local sizes
    sizes=$(sed -n 's/.*xdg_toplevel[@#][0-9]*\.configure(\([0-9]*\), \([0-9]*\),.*/\1x\2/p' \
        "$work/game.log" | tr '\n' ' ')
    saw "Mutter offered: $sizes"
    # Mutter 43 names the size of the client area, later ones that of the window with its title bar.
    [[ $sizes == *"$monitor "* && $sizes != *"$monitor " ]]
}
# Whether a picture of the screen newer than the one before the press shows the client area as
# it was then, and the game's trace the window's geometry as then (in $geometry); prints where the
# client area is now. Where the window stands is Mutter's to choose, and a window it unmaximizes
# may come back elsewhere, such as the screen's top left.
kept_size() {
    local found unlike now
    [ "$(newest_frame)" -nt "$work/before.png" ] || { saw "no picture since the press"; return 1; }
    screen_shot "$work/after.png" && found=$(client_origin "$work/after.png") || return 1
    # shellcheck disable=SC2086 # X and Y
    unlike=$(reader differ "$work/after.png" $found "$work/client.png")
    now=$(window_geometry)
    saw "the client area at $found, $unlike pixels unlike before the press; the window's\
 geometry $now, $geometry before" "$work/after.png"
    [ "$unlike" = 0 ] && [ "$now" = "$geometry" ] && echo "$found"
}
# The window's geometry the game told Mutter last, in its protocol trace.
window_geometry() {
    sed -n 's/.*xdg_surface[@#][0-9]*\.set_window_geometry(\([0-9, ]*\)).*/\1/p' \
        "$work/game.log" | tail -1
}

on_scaled() {
    local screen title
    # Mutter offers no scale whose screen would be smaller than 800 x 480, GNOME's own limit.
    monitor=1920x1080
    screen="0,0 $monitor"
    [ "$2" != framebuffer ] || fractional_mode
    if [ "$1" = native ]; then start_mutter --no-x11; else start_mutter; fi
    start_remote "$scale"
    [[ $scale != *.* ]] || beside_bare "${3:-}"
    export DISPLAY XAUTHORITY
    DISPLAY=$(session_env mutter DISPLAY) XAUTHORITY=$(session_env mutter XAUTHORITY)
    start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY=mutter-test WAYLAND_DEBUG=client "$game"
    client_in_screen=yes keys_may_be_lost=yes
    wait_for "no client area at scale $scale with the menu on the screen" menu_on "$screen"
    [ -z "$DISPLAY" ] || not_on_x "$DISPLAY" "$XAUTHORITY"
    [[ $scale != *.* ]] || drawn_at_fraction
    echo "mutter at scale $scale${2:+ ($2)}, $1: a native window, its client area $client_box" \
        "$_answer"
    if [[ $scale != *.* ]]; then
        title=$(wait_for "no title bar of Qt's at scale $scale above the client area" \
            title_on_screen "$scale")
        echo "mutter at scale $scale: the title bar Qt draws, $title"
    fi
    answers_keys_at "$screen" "$scale"
    echo "mutter at scale $scale: the menu answers Down and Up"
}
# The menu at the scale on the screen, Einzelspieler red.
menu_on() { shows_scaled "$1" "$scale" && [ "$_entry" = Einzelspieler ]; }
# At a fractional scale no Qt window is sharp on Mutter, and the game is held against a bare
# one, the bench's bare_window, showing the same pictures. Qt 6.4 knows no fractional scale and
# draws at the next whole one, which Mutter 43 shrinks with smoothing. Qt 6.8 draws at the
# fractional scale, its title bar and frame too, and rounds the frame's 3 logical pixels, 4.5 at
# 1.5, to 5 device pixels on either side: the client area loses its last column to the frame's
# smoothed edge.
beside_bare() {
    [ -x "$1" ] || fail "no bare window to hold the game against at $scale" "${1:-none}"
    bare_beside "$1" "$scale" WAYLAND_DISPLAY=mutter-test
}
drawn_at_fraction() {
    local drawn="draws at the next whole scale, which Mutter shrinks"
    if grep -q 'bind([0-9]*, "wp_fractional_scale_manager_v1"' "$work/game.log"; then
        drawn="binds the fractional scale and draws at $scale, its title bar and frame too"
    fi
    echo "mutter at $scale: the game $drawn"
}
# GNOME's fractional scaling, set as gsettings would in a session's settings of the test's own.
fractional_mode() {
    export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$work/config
    gsettings set org.gnome.mutter experimental-features "['scale-monitor-framebuffer']"
}

scale=${6:-1}
if [ "$scale" = 1 ]; then "on_$4"; else on_scaled "$4" "${7:-}" "${8:-}"; fi
echo "mutter test ($4${6:+ at $6}${7:+, $7}) passed"
