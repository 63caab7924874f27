#!/usr/bin/env bash
# The game on Mutter, headless, which leaves the title bars to its windows.
#   mutter.sh PROGRAM PIXEL-READER OUTPUT-FOLDER x11|native CLIENTS-FOLDER
# x11: with Mutter's XWayland there, the game opens on it:
# - an X window of 352 x 272 in Mutter's frame, whose title bar offers no maximize;
# - keys through XTEST: Down and Up move the red entry, a round starts, its first tick draws the
#   snake and the second moves it and erases the old tail, Escape returns;
# - "Beenden" saves the level put one step up.
# native: without XWayland, the game is a native Wayland window with the title bar Qt draws;
#   a press on its maximize button leaves the client area at 352 x 272; keys through Mutter's
#   remote desktop and pixels from its screen cast, the same round and "Beenden" as above.
# Where the test set does not install Mutter, the test is skipped, saying why.
set -euo pipefail
mode=$4
here=$(dirname "$0")
# shellcheck source=tests/window/harness.sh
source "$here/harness.sh" "$2" "$3"
# shellcheck source=tests/window/harness-desktops.sh
source "$here/harness-desktops.sh"
needs_desktop Mutter mutter Xwayland dbus-daemon pipewire pw-link gst-launch-1.0
# shellcheck source=tests/window/harness-mutter.sh
source "$here/harness-mutter.sh" "$5"
work=$(scratch)
game=$(quiet_copy "$1")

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
    local window frame title x y
    start_mutter
    mutter_start_game "$game"
    window=$(game_window)
    [ "$(window_size "$window")" = 352x272 ] ||
        fail "the game's X window is $(window_size "$window"), not 352x272"
    read -r frame title x y <<<"$(wait_for "Mutter framed no title bar without maximize" \
        mutter_frame "$window")"
    wait_for "no menu in the game's window" shows_menu_in "$window"
    shoot "$frame" "$work/frame.png" >/dev/null || fail "no picture of Mutter's frame"
    reader crop "$work/frame.png" "$work/title.png" "$x" $((y - title)) 352 "$title"
    title_bar_of Mutter "$work/title.png" "$title"
    echo "mutter: an X window of 352x272 on XWayland $DISPLAY, in Mutter's frame of $title" \
        "title rows, without maximize"
    plays_and_saves mutter "$window"
}

# The title bar Qt draws itself above the client area: 30 rows, and 3 columns of its frame on
# either side; its maximize button stands 40 columns from the client area's right, 15 rows above.
qt_title_rows=30
qt_maximize=(312 -15)

# The client area on Mutter's screen, as "x y".
client_area_on_screen() {
    mutter_screen "$work/screen.png" && client_origin "$work/screen.png"
}

# pointer_to X Y: whether the game was told that the pointer came to its window; moves the pointer
# to (x, y) of the screen again every two seconds while not, as the first moves of a new pointer
# may be lost.
pointer_to() {
    saw "no pointer on the game's window"
    grep -Eq 'wl_pointer[@#][0-9]+\.enter\(' "$work/game.log" && return 0
    ((SECONDS >= next_move)) || return 1
    remote move "$1" "$2"
    next_move=$((SECONDS + 2))
    return 1
}

on_native() {
    local x y area
    start_mutter --no-x11
    mutter_remote
    mutter_start_game WAYLAND_DEBUG=client "$game"
    read -r x y <<<"$(wait_for "no client area of 352 x 272 on the screen" client_area_on_screen)"
    area="$x,$y 352x272"
    wait_for "no menu in the client area at $area" shows_menu_in "$area"
    shoot "$x,$((y - qt_title_rows)) 352x$qt_title_rows" "$work/title.png" >/dev/null ||
        fail "no picture of the title bar"
    [ "$(reader count "$work/title.png" 0 0 352 "$qt_title_rows" red)" -gt 0 ] ||
        fail "no title bar of Qt's, with the game's apple, above the client area"
    echo "mutter: a native window, the title bar Qt draws above its client area at $area"
    # A new pointer's first moves and presses may be lost, as a new keyboard's first key, so the
    # press comes once the pointer has reached the window.
    next_move=0
    wait_for "the pointer never came to the game's window" \
        pointer_to $((x + qt_maximize[0])) $((y + qt_maximize[1]))
    mutter_screen "$work/before.png" || fail "no picture of the screen"
    frames_before=$(frames_seen)
    remote click
    wait_for "Mutter offered no maximized size, then the game's own" offered_and_taken_back
    wait_for "the game's window did not keep its place and size" kept_size "$x" "$y"
    echo "mutter: maximize pressed, Mutter offered 1024x768, the client area stays 352x272"
    plays_and_saves mutter "$area"
}

# Whether Mutter offered the game's window the whole screen, and then its own size again.
offered_and_taken_back() {
    local sizes
    sizes=$(sed -n 's/.*xdg_toplevel[@#][0-9]*\.configure(\([0-9]*\), \([0-9]*\),.*/\1x\2/p' \
        "$work/game.log" | tr '\n' ' ')
    saw "Mutter offered: $sizes"
    # Mutter 43 names the size of the client area, later ones that of the window with its title bar.
    [[ $sizes == *"1024x768 "* && $sizes != *"1024x768 " ]]
}
# The newest picture of the screen that has come.
frames_seen() { find "$work/frames" -name '*.png' | sort | tail -1; }
# Whether a picture of the screen newer than the last before the press shows the same screen as
# then, but for the title bar, where the button pressed may look otherwise.
kept_size() {
    local differing
    [[ $(frames_seen) > $frames_before ]] || { saw "no new picture of the screen"; return 1; }
    mutter_screen "$work/after.png" || return 1
    differing=$(reader differ "$work/after.png" 0 0 "$work/before.png" \
        --ignore $(($1 - 3)) $(($2 - qt_title_rows)) 358 "$qt_title_rows") || differing="?"
    saw "$differing pixels of the screen unlike before the press, but for the title bar" \
        "$work/after.png"
    [ "$differing" = 0 ]
}

"on_$mode"
echo "mutter test ($mode) passed"
