#!/usr/bin/env bash
# The game as a Wayland client of a Weston of the test's own.
#   weston.sh PROGRAM PIXEL-READER OUTPUT-FOLDER [SCALE]
# - Headless, with no X server anywhere: the window shows the menu over the board, pixel for pixel
#   the board picture around the panel, the apple in its title bar.
# - Weston leaves title bars to its clients; with an X server beside it, standing in for
#   XWayland, the game goes there, where the window manager's title bar keeps the fixed size.
# - Real keys through Weston on its X11 backend, on French and Russian layouts, the game still
#   seeing no X server: a round starts, its first tick draws the snake and the second moves it and
#   erases the old tail, Escape returns to the menu; in a two-player round, with the X server's
#   group switched between presses, the keys at the places of W and D steer player 2 in the
#   Russian group, and in the French one the keys labelled W and D do, not the one at W's place.
# SCALE: only Weston at that scale on its X11 backend, with its own XWayland, where the game is a
#   native window all the same: its client area the size the scale asks for and crisp, and its
#   menu answering keys.
set -euo pipefail
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/harness.sh" "$2" "$3"
# shellcheck source=tests/window/harness-steering.sh
source "$(dirname "$0")/harness-steering.sh"
work=$(scratch) game=$(quiet_copy "$1")
# Grey, without a panel and never idle.
printf '[shell]\nbackground-color=0xff808080\npanel-position=none\n' >"$work/weston.ini"

# The installed Weston's names, as its help lists them: older ones take "x11-backend.so" and
# --use-pixman, newer ones "x11" and --renderer=pixman.
help=$(weston --help 2>&1) || true
pixman=--use-pixman
[[ $help != *--renderer=* ]] || pixman=--renderer=pixman
# start_weston SOCKET BACKEND [OPTION...]: Weston on an output of 640 x 480 with this backend,
# headless or x11 (on the X server of $DISPLAY), on a socket of that name in the runtime folder.
start_weston() {
    local backend=$2
    [[ $help != *"$2-backend.so"* ]] || backend=$2-backend.so
    serve "$1" weston_listens weston --config="$work/weston.ini" --socket="$1" "$pixman" \
        --idle-time=0 --width=640 --height=480 --backend="$backend" "${@:3}"
}
weston_listens() { [ -S "$XDG_RUNTIME_DIR/$2" ]; }

# The game on the compositor of that socket, without an X server unless one is given.
game_on() {
    start_game -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY="$1" ${2:+"DISPLAY=$2"} "$game"
}
# The window of Weston on the X11 backend.
nested_output() {
    saw "no window named Weston Compositor on the X server"
    xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p' | grep -m1 .
}
# Weston draws its pointer where the X server's is: out of the way, in the corner of its window.
park_pointer() {
    local w h
    IFS=x read -r w h <<<"$(window_size "$1")"
    xdotool mousemove --window "$1" $((w - 1)) $((h - 1))
}
# Weston hands keys only to the window it has given the focus, which no screenshot shows, and
# may not have given it to the game's yet. So, as a player would, the test clicks the window's
# frame, at (corner_x, corner_y) of the output's window, before it presses keys.
click_frame() {
    xdotool mousemove --window "$1" "$corner_x" "$corner_y" click 1 && park_pointer "$1"
}

# The menu at the scale in the window, Einzelspieler red.
menu_at_scale() { shows_scaled "$@" && [ "$_entry" = Einzelspieler ]; }
scaled_xwayland() {
    saw "Weston's log ends: $(tail -2 "$work/scaled.log")"
    sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/scaled.log" | grep -m1 .
}
if [ -n "${4:-}" ]; then
    export DISPLAY
    DISPLAY=$(start_x)
    start_weston scaled x11 --scale="$4" --xwayland
    xwayland=$(wait_for "Weston started no XWayland" scaled_xwayland)
    output=$(wait_for "no window of the nested Weston" nested_output)
    park_pointer "$output"
    game_on scaled "$xwayland"
    client_in_screen=yes keys_may_be_lost=yes
    wait_for "no client area at scale $4 with the menu" menu_at_scale "$output" "$4"
    read -r x y _ <<<"$client_box"
    on_x=$(DISPLAY=$xwayland xdotool search --name "^$(caption)\$" 2>/dev/null) || true
    [ -z "$on_x" ] || fail "the game went to Weston's XWayland" "X windows $on_x"
    echo "Weston at scale $4 with XWayland $xwayland: a native window at $x,$y, $_answer"
    read -r corner_x corner_y _ <<<"$(reader box corner "$x" "$y" "$4")"
    before_menu_press=click_frame
    answers_keys_at "$output" "$4"
    echo "Weston at scale $4: the menu answers Down and Up"
    exit 0
fi

# Headless: the compositor's own screenshots, until the menu is there.
start_weston headless headless --debug
game_on headless
# Weston's own screenshot of its output, taken into a folder of its own.
headless_menu() {
    rm -rf "$work/shots" && mkdir "$work/shots" && _looked_at "$work/headless.png"
    if ! (cd "$work/shots" && WAYLAND_DISPLAY=headless weston-screenshooter >/dev/null 2>&1 &&
        mv ./*.png "$work/headless.png"); then
        saw "no screenshot from Weston"
        return 1
    fi
    menu_origin "$work/headless.png"
}
origin=$(wait_for "no menu on the headless compositor" headless_menu)
# Qt's title bar above it, with the window's icon, the red apple.
# shellcheck disable=SC2086 # X and Y
title=$(title_bar "$work/headless.png" $origin) ||
    fail "no title bar of Qt's, with the game's apple, above the client area at $origin"
echo "headless Wayland: menu at $origin, the title bar Qt draws above it: $title"
stop_game

# Beside an X server, the game takes that one.
display=$(start_x)
export DISPLAY=$display
game_on headless "$DISPLAY"
wid=$(game_window)
size=$(window_size "$wid")
read -r _ _ client_w client_h <<<"$(reader box client 0 0)"
[ "$size" = "${client_w}x$client_h" ] || fail "the client size on X" "$size"
echo "Wayland beside an X server: the window went to X"
stop_game

# Keys: Weston's X11 backend hands the X server's key presses, and its keymap and group, to its
# clients.
setxkbmap -layout fr,ru
printf '[keyboard]\nkeymap_layout=fr,ru\n' >>"$work/weston.ini"
start_weston nested x11
output=$(wait_for "no window of the nested Weston" nested_output)
park_pointer "$output"
game_on nested
nested_menu() {
    local picture
    picture=$(shoot "$output") && menu_origin "$picture"
}
origin=$(wait_for "no menu on the nested compositor" nested_menu)
read -r x y <<<"$origin"

# The test clicks the frame again while nothing answers, until the menu has answered Down and
# Up; Return then starts a round.
read -r corner_x corner_y _ <<<"$(reader box corner "$x" "$y")"
before_menu_press=click_frame
plays_a_round "$output" "$x" "$y"
# The two-player round after the single-player one has ticks of five seconds.
quiet_settings 5000
press "$output" Down
wait_for "Down did not select Mehrspieler" shows_entry "$output" Mehrspieler "$x" "$y"
record_keys "$output"
press "$output" Return
steer_through "$output" "$x" "$y" "1 Cyrillic_tse 25 up" "1 Cyrillic_ve 40 right" \
    "0 z 25 right" "0 w 52 up"
echo "Wayland keys: a round, Escape, and W and D by the group switched during a round"
echo "Wayland test passed"
