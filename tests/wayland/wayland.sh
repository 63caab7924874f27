#!/usr/bin/env bash
# The game as a Wayland client of a Weston of the test's own.
# - Headless, with no X server anywhere: the window shows the menu over the board, its client area
#   352 x 272 and pixel for pixel the board picture around the panel, the apple in its title bar.
# - Weston leaves title bars to its clients; with an X server beside it, standing in for
#   XWayland, the game goes there, where the window manager's title bar keeps the fixed size.
# - Real keys through Weston on its X11 backend, on a Russian layout, the game still seeing no X
#   server: a round starts, its first tick draws the snake, Escape returns to the menu, and the
#   key at the place of W steers player 2.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "$0")/../x11/x11.sh"
x_quiet_copy "$program" 1000

unset DISPLAY # until the test starts an X server of its own
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[shell]\nbackground-color=0xff808080\npanel-position=none\n' >"$work/weston.ini"
westons=()
x_undo() {
    for w in "${westons[@]}"; do
        kill "$w" 2>/dev/null || true
        wait "$w" 2>/dev/null || true
    done
}

# Starts Weston with a backend on a socket of that name and waits for the socket.
weston_start() {
    local socket=$1
    shift
    weston --config="$work/weston.ini" --socket="$socket" --use-pixman --idle-time=0 \
        --width=640 --height=480 "$@" >"$work/$socket.log" 2>&1 &
    westons+=($!)
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
        sleep 0.05
    done
    fail "Weston did not start: $(tail -3 "$work/$socket.log")"
}

# The game on the compositor of that socket, without an X server unless one is given.
game_on() {
    env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY="$1" ${2:+DISPLAY="$2"} \
        "$work/quenbarsnake" 2>>"$work/game.log" &
    pid=$!
}

game_stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
}

# Where black is left in a picture once it shrinks by four pixels, as WxH+X+Y: the black inside
# of the frame, without thin black strokes such as those of a title bar's buttons.
black_inside() {
    convert "$1" -fill white +opaque black -morphology Dilate Square:4 -format '%@' info:
}

# The menu as the client area shows it around the panel: the board picture. Its black inside is
# measured on a white ground, as a screenshot shows it.
panel=(-fill black -draw "rectangle 16,16 335,255")
convert "$assets/HINTERGRUND.bmp" "${panel[@]}" "$work/board.png"
convert "$work/board.png" -bordercolor white -border 10 "$work/board-on-white.png"
IFS='x+' read -r inside_w inside_h inside_x inside_y <<<"$(black_inside "$work/board-on-white.png")"
inside_x=$((inside_x - 10))
inside_y=$((inside_y - 10))

# The top-left corner of the client area in a screenshot, as "x y", found by the black inside of
# the frame, which the menu and a round with a short snake leave as it is.
client_origin() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$(black_inside "$1")"
    [ "$w" = "$inside_w" ] && [ "$h" = "$inside_h" ] || return 1
    echo "$((x - inside_x)) $((y - inside_y))"
}

# Whether the client area at (x, y) of a screenshot shows the menu: the board picture around the
# panel, pixel for pixel, and "Einzelspieler" red in its box.
shows_menu() {
    local entry
    convert "$1" -crop "352x272+$2+$3" +repage "${panel[@]}" "$work/client.png"
    entry=$(convert "$1" -crop "304x29+$(($2 + 24))+$(($3 + 107))" -depth 8 txt:-)
    [ "$(x_differing "$work/client.png" "$work/board.png")" = 0 ] && grep -q '#FF0000' <<<"$entry"
}

# Whether the cell (column, row) of the client area at (x, y) shows anything but black.
drawn() {
    [ "$(x_pixel "$1" $(($2 + $4 * 16 + 8)) $(($3 + $5 * 16 + 8)))" != "#000000" ]
}

# Headless: the compositor's own screenshots, until the menu is there.
weston_start headless --backend=headless-backend.so --debug
game_on headless
mkdir "$work/shots"
shown=""
for _ in $(seq 50); do
    sleep 0.2
    rm -f "$work"/shots/*
    (cd "$work/shots" && WAYLAND_DISPLAY=headless weston-screenshooter) || continue
    mv "$work"/shots/*.png "$work/headless.png"
    if origin=$(client_origin "$work/headless.png") && shows_menu "$work/headless.png" $origin; then
        shown=yes
        break
    fi
done
[ -n "$shown" ] || fail "no 352 x 272 menu on the headless compositor"
# Qt's title bar above it starts with the window's icon: the red apple.
read -r x y <<<"$origin"
apple=$(convert "$work/headless.png" -crop "40x30+$x+$((y - 30))" +repage \
    -fx 'r > 0.6 && g < 0.3 && b < 0.3' -format '%[fx:round(mean * w * h)]' info:)
[ "$apple" -gt 20 ] || fail "no apple at the start of the title bar: $apple red pixels"
echo "headless Wayland: menu at $origin, apple in the title bar"
game_stop

# Beside an X server, the game takes that one.
x_start
game_on headless "$DISPLAY"
wid=$(x_window "$caption") || fail "the game did not go to the X server beside Weston"
xdotool getwindowgeometry "$wid" | grep -q "Geometry: 352x272" || fail "client size on X"
echo "Wayland beside an X server: the window went to X"
game_stop

# Keys: Weston's X11 backend hands the X server's key presses to its clients.
setxkbmap -layout ru
weston_start nested --backend=x11-backend.so
output=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p' | head -1)
[ -n "$output" ] || fail "no window of the nested Weston"
# Weston draws its pointer where the X server's is: out of the way, in the corner.
xdotool mousemove --window "$output" 639 479
shot() { import -window "$output" "$work/nested.png"; }
game_on nested
for _ in $(seq 50); do
    sleep 0.2
    shot
    origin=$(client_origin "$work/nested.png") && shows_menu "$work/nested.png" $origin && break
    origin=""
done
[ -n "$origin" ] || fail "no menu on the nested compositor"
x_keys "$output" Return
sleep 1.4 # one tick at 1000 ms, the next at 2000 ms
shot
drawn "$work/nested.png" $origin 8 8 || fail "no snake head at (8, 8) after the first tick"
! drawn "$work/nested.png" $origin 12 8 || fail "old tail not erased"
x_keys "$output" Escape
sleep 0.3
shot
shows_menu "$work/nested.png" $origin || fail "Escape did not bring the menu back"
x_keys "$output" Down Return
xdotool key 25 # the place of W
sleep 1.3
shot
drawn "$work/nested.png" $origin 14 7 && ! drawn "$work/nested.png" $origin 15 8 ||
    fail "the key at the place of W did not steer player 2 up"
echo "Wayland keys: a round, Escape, and W by its place on a Russian layout"
echo "Wayland test passed"
