#!/usr/bin/env bash
# The game as a Wayland client of a Weston of the test's own.
#   wayland.sh PROGRAM PIXEL-READER OUTPUT-FOLDER ASSETS
# - Headless, with no X server anywhere: the window shows the menu over the board, its client area
#   352 x 272 and pixel for pixel the board picture around the panel, the apple in its title bar.
# - Weston leaves title bars to its clients; with an X server beside it, standing in for
#   XWayland, the game goes there, where the window manager's title bar keeps the fixed size.
# - Real keys through Weston on its X11 backend, on a Russian layout, the game still seeing no X
#   server: a round starts, its first tick draws the snake and the second moves it and erases
#   the old tail, Escape returns to the menu, and the key at the place of W steers player 2.
set -euo pipefail
program=$1
pixels=$2
out=$3
assets=$4
source "$(dirname "$0")/../x11/x11.sh"
# A copy of the program with a settings file of its own: no items, and ticks of five seconds,
# so that a look after the first one never comes as late as the second.
x_quiet_copy "$program" 5000

printf '[shell]\nbackground-color=0xff808080\npanel-position=none\n' >"$work/weston.ini"
westons=()
x_undo() {
    for w in "${westons[@]}"; do
        kill "$w" 2>/dev/null || true
        wait "$w" 2>/dev/null || true
    done
}

# The installed Weston's names for its backends and its CPU renderer, as its help lists them:
# older ones take "x11-backend.so" and --use-pixman, newer ones "x11" and --renderer=pixman.
weston_help=$(weston --help 2>&1 || true)
backend() {
    if grep -q "$1-backend.so" <<<"$weston_help"; then echo "$1-backend.so"; else echo "$1"; fi
}
if grep -q -- '--renderer=' <<<"$weston_help"; then
    pixman=--renderer=pixman
else
    pixman=--use-pixman
fi

# Starts Weston with a backend on a socket of that name and waits for the socket.
weston_start() {
    local socket=$1
    shift
    weston --config="$work/weston.ini" --socket="$socket" "$pixman" --idle-time=0 \
        --width=640 --height=480 "$@" >"$work/$socket.log" 2>&1 &
    westons+=($!)
    x_until "Weston did not start; see $out/$socket.log" weston_listens "$socket"
}
weston_listens() {
    cp "$work/$1.log" "$out/$1.log"
    seen="no socket; its log ends: $(tail -3 "$work/$1.log")"
    [ -S "$XDG_RUNTIME_DIR/$1" ]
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

# The menu as the client area shows it around the panel: the board picture.
"$pixels" paint "$assets/HINTERGRUND.bmp" "$work/board.png" 16 16 320 240 '#000000'
IFS='x+' read -r inside_w inside_h inside_x inside_y <<<"$("$pixels" inside "$work/board.png")"

# The top-left corner of the client area in a screenshot into $origin, as "x y", found by the
# black inside of the frame, which the menu and a round with a short snake leave as it is.
client_origin() {
    local inside w h x y
    origin=""
    inside=$("$pixels" inside "$1" 2>/dev/null) || inside="none"
    seen="the black inside of the frame: $inside"
    IFS='x+' read -r w h x y <<<"$inside"
    [ "$w" = "$inside_w" ] && [ "$h" = "$inside_h" ] || return 1
    origin="$((x - inside_x)) $((y - inside_y))"
}

# Whether the client area at (x, y) of a screenshot shows the menu: the board picture around the
# panel, pixel for pixel, and "Einzelspieler" red.
shows_menu() {
    local differing entry
    differing=$("$pixels" differ "$1" "$2" "$3" "$work/board.png" --ignore 16 16 320 240) ||
        differing="?"
    entry=$(x_red_entry "$1" "$2" "$3")
    seen="client area at ($2, $3): $differing pixels unlike the board, red entry: ${entry:-none}"
    [ "$differing" = 0 ] && [ "$entry" = Einzelspieler ]
}

# Headless: the compositor's own screenshots, until the menu is there.
weston_start headless "--backend=$(backend headless)" --debug
game_on headless
mkdir "$work/shots"
headless_menu() {
    rm -f "$work"/shots/*
    (cd "$work/shots" && WAYLAND_DISPLAY=headless weston-screenshooter >/dev/null 2>&1) || {
        seen="no screenshot from Weston"
        return 1
    }
    mv "$work"/shots/*.png "$work/headless.png"
    seen_picture="$work/headless.png"
    client_origin "$work/headless.png" && shows_menu "$work/headless.png" $origin
}
x_until "no 352 x 272 menu on the headless compositor" headless_menu
# Qt's title bar above it starts with the window's icon: the red apple.
read -r x y <<<"$origin"
[ "$y" -ge 30 ] || fail "no room for a title bar above the client area at $origin"
apple=$("$pixels" count "$work/headless.png" "$x" $((y - 30)) 40 30 red)
seen="$apple red pixels"
[ "$apple" -gt 20 ] || fail "no apple at the start of the title bar"
echo "headless Wayland: menu at $origin, apple in the title bar"
game_stop

# Beside an X server, the game takes that one.
x_start
game_on headless "$DISPLAY"
wid=$(x_window "$caption") || fail "the game did not go to the X server beside Weston"
seen=$(xdotool getwindowgeometry "$wid")
[[ "$seen" == *"Geometry: 352x272"* ]] || fail "client size on X"
echo "Wayland beside an X server: the window went to X"
game_stop

# Keys: Weston's X11 backend hands the X server's key presses to its clients.
setxkbmap -layout ru
weston_start nested "--backend=$(backend x11)"
nested_output() {
    output=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p' |
        head -1)
    seen="no window named Weston Compositor on the X server"
    [ -n "$output" ]
}
x_until "no window of the nested Weston" nested_output
# Weston draws its pointer where the X server's is: out of the way, in the corner.
xdotool mousemove --window "$output" 639 479
shot="$work/nested.png"
game_on nested
nested_menu() {
    x_shot "$output" "$shot" || return 1
    client_origin "$shot" && shows_menu "$shot" $origin
}
x_until "no menu on the nested compositor" nested_menu
tick() { x_shot "$output" "$shot" && x_tick "$shot" $origin "$1"; }
menu_again() { x_shot "$output" "$shot" && shows_menu "$shot" $origin; }
two_selected() {
    local entry
    x_shot "$output" "$shot" || return 1
    entry=$(x_red_entry "$shot" $origin)
    seen="the red entry: ${entry:-none}"
    [ "$entry" = Mehrspieler ]
}
first_tick_of_two() { x_shot "$output" "$shot" && x_first_tick_of_two "$shot" $origin; }

# Weston hands keys only to the window it has given the focus, which no screenshot shows, and
# may not have given it to the game's yet. So, as a player would, the test clicks the window's
# frame before it presses Down and Up, again while nothing answers, until the menu has answered
# both; Return then starts a round.
next_press=0
click_game() {
    read -r x y <<<"$origin"
    xdotool mousemove --window "$output" $((x + 8)) $((y + 8)) click 1 \
        mousemove --window "$output" 639 479
}
reach_entry() {
    local entry key
    x_shot "$output" "$shot" || return 1
    entry=$(x_red_entry "$shot" $origin)
    seen="the red entry: ${entry:-none}"
    [ "$entry" = "$1" ] && return 0
    ((SECONDS >= next_press)) || return 1
    if [ "$entry" = Einzelspieler ]; then key=Down; else key=Up; fi
    click_game
    x_keys "$output" "$key"
    next_press=$((SECONDS + 3))
    return 1
}
x_until "the menu never answered a key" reach_entry Mehrspieler
next_press=0
x_until "Up did not bring back Einzelspieler" reach_entry Einzelspieler
x_keys "$output" Return
x_until "no first tick of the round" tick 1
x_until "no second tick of the round" tick 2
x_keys "$output" Escape
x_until "Escape did not bring the menu back" menu_again
x_keys "$output" Down
x_until "Down did not select Mehrspieler" two_selected
x_keys "$output" Return 25 # 25: the place of W
x_until "no first tick of the two-player round" first_tick_of_two
[ "$went" = up ] || fail "the key at the place of W did not steer player 2 up: it went $went"
echo "Wayland keys: a round, Escape, and W by its place on a Russian layout"
echo "Wayland test passed"
