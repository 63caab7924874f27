# shellcheck shell=bash
# The harness of the tests in real windows:  source harness.sh PIXEL-READER OUTPUT-FOLDER
# Servers, the game, keys, and waits for what a window shows, read from screenshots by the pixel
# reader. A failure keeps what was seen last in the output folder; at exit all is stopped.

# A cross build names its emulator in $PROGRAM_EMULATOR, a command line that runs what it built.
read -ra _emulator <<<"${PROGRAM_EMULATOR:-}"
_pixels=("${_emulator[@]}" "$1")
_out=$2
_here=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")")
_work=$(mktemp -d)
_games=()
_undo=()
mkdir -p "$_out"
rm -f "$_out"/*.png "$_out/game.log"

scratch() { echo "$_work"; }

# saw WHAT [PICTURE]: what the last look saw, and in which picture, for a failure to show.
saw() { printf '%s\n' "$1" >"$_work/seen" && { [ $# -lt 2 ] || _looked_at "$2"; }; }
_looked_at() { printf '%s\n' "$1" >"$_work/seen-picture"; }
last_seen() { cat "$_work/seen" 2>/dev/null || echo "nothing yet"; }

# fail WHAT [SEEN]: ends the test, saying what went wrong and what was seen last (SEEN, if given).
fail() {
    local picture
    picture=$(cat "$_work/seen-picture" 2>/dev/null) || picture=""
    printf 'FAIL: %s\n  last seen: %s\n' "$1" "${2:-$(last_seen)}" >&2
    _keep "$picture" last-seen.png "that picture"
    _keep "$_work/game.log" game.log "the game's messages"
    exit 1
}
_keep() { [ ! -s "$1" ] || { cp "$1" "$_out/$2" && echo "  $3: $_out/$2" >&2; }; }

# wait_for WHAT CHECK [ARG...]: runs the check in this shell until it succeeds, printing what it
# printed then; fails with WHAT after 60 seconds, long enough for a stalled, busy machine.
wait_for() {
    local end=$((SECONDS + 60)) value
    value=$(mktemp -p "$_work")
    saw "nothing yet"
    until "${@:2}" >"$value"; do
        ((SECONDS < end)) || fail "$1 (after 60 s)"
        sleep 0.1
    done
    cat "$value"
    rm -f "$value"
}

# Nothing of the caller's desktop reaches the game; each test names what it uses.
# shellcheck disable=SC2046 # the names, a word each
unset $(compgen -e | grep -E '^(QT|WAYLAND|GDK|XDG_SESSION|XCURSOR)_') DISPLAY XAUTHORITY \
    XDG_CURRENT_DESKTOP DESKTOP_SESSION DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$_work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# at_exit COMMAND [ARG...]: run at exit, after the games are stopped; called in the test's shell.
at_exit() { _undo+=("$(printf '%q ' "$@")"); }
# stop_at_exit PID: a server to stop at exit, after the undo commands; from anywhere.
stop_at_exit() { echo "$1" >>"$_work/servers"; }

# serve NAME READY COMMAND [ARG...]: a server, its output kept in NAME.log, once "READY PID NAME".
serve() {
    "${@:3}" >"$_work/$1.log" 2>&1 &
    stop_at_exit $!
    wait_for "$1 did not start; see $_out/$1.log" _serving "$1" $! "$2"
}
_serving() {
    cp "$_work/$1.log" "$_out/"
    saw "$1 not ready; its log ends: $(tail -3 "$_work/$1.log")"
    _running "$2" || fail "$1 ended; see $_out/$1.log"
    "$3" "$2" "$1" >/dev/null
}
_running() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null && [[ ${stat##*) } != Z* ]]
}
# Whether the process is still a copy of the game, since its id may have gone to another.
_is_game() {
    local words
    _running "$1" && mapfile -d '' words <"/proc/$1/cmdline" 2>/dev/null &&
        [ "$(basename -- "${words[${#_emulator[@]}]:-}")" = quenbarsnake ]
}

# The games, then the undo commands, then the servers, newest first, ten seconds each to end
# before they are killed: a compositor that lost its clients to a Ctrl-C may never end on SIGTERM.
_cleanup() {
    local pid i end
    for pid in "${_games[@]}" $(cat "$_work/windows" 2>/dev/null); do
        if _is_game "$pid"; then kill "$pid" 2>/dev/null || true; fi
    done
    for ((i = ${#_undo[@]} - 1; i >= 0; i--)); do eval "${_undo[i]}" || true; done
    for pid in $(tac "$_work/servers" 2>/dev/null); do
        end=$((SECONDS + 10))
        kill "$pid" 2>/dev/null || continue
        while _running "$pid" && ((SECONDS < end)); do sleep 0.05; done
        ! _running "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$_work"
}
trap _cleanup EXIT
trap "exit 1" INT TERM

# start_x [XVFB-OPTION...]: prints the display of a virtual X server of its own (with-xvfb.sh).
# shellcheck disable=SC2120 # the options are optional
start_x() {
    serve xvfb _x_display "$_here/with-xvfb.sh" "$@"
    head -1 "$_work/xvfb.log"
}
_x_display() { grep -q '^:[0-9]' "$_work/$2.log"; }

# quiet_copy PROGRAM [TICK]: prints the path of a copy with settings of its own; ticks of ten
# seconds by default, so that a look after the first never comes as late as the second.
quiet_copy() {
    cp "$1" "$_work/quenbarsnake"
    quiet_settings "${2:-10000}"
    echo "$_work/quenbarsnake"
}
# quiet_settings TICK: level "einfach", a tick every TICK ms, no items; read at each round start.
quiet_settings() {
    printf '%s\n' '[Einstellungen]' Schwierigkeitsgrad=0 '[Einfach]' "Anfangsgeschwindigkeit=$1" \
        BierHaeufigkeit=-1 AyzblokkHaeufigkeit=-1 ApfelHaeufigkeit=-1 >"$_work/Snake.ini"
}

# start_game [NAME=VALUE | -u NAME]... COMMAND [ARG...]: the game, started as env would, in the
# scratch folder, under the emulator if any; called in the test's shell, to stay its child.
start_game() {
    local settings=()
    while [[ $1 == -u || $1 == *=* ]]; do
        [ "$1" != -u ] || { settings+=(-u) && shift; }
        settings+=("$1") && shift
    done
    (cd "$_work" && exec env "${settings[@]}" "${_emulator[@]}" "$@" 2>>"$_work/game.log") &
    _games+=("$!")
}
game_pid() { echo "${_games[-1]}"; }
# Stops the game started last.
stop_game() { kill "${_games[-1]}" 2>/dev/null || true; wait "${_games[-1]}" 2>/dev/null || true; }
caption() { echo "vorlixSnake & vorlixTangle"; }

# game_window [CAPTION]: the id of a visible X window of this caption, the game's by default.
# shellcheck disable=SC2120 # the caption is optional
game_window() {
    local name=${1:-$(caption)}
    wait_for "no window \"$name\" appeared" _visible_window "$name"
}
_visible_window() {
    local found
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) || true
    saw "no visible window of that name"
    [ -n "$found" ] || return 1
    saw "window $found"
    xdotool getwindowpid "$found" >>"$_work/windows" 2>/dev/null || true
    echo "$found"
}
# The process id of a window's program; for a client area ("X,Y WxH"), the game started last.
window_pid() { if [[ $1 == *,* ]]; then game_pid; else xdotool getwindowpid "$1"; fi; }
# The client size of a window, as WIDTHxHEIGHT.
window_size() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }

# press WINDOW KEY...: real key presses, once the window has the focus, so that none is lost.
press() {
    wait_for "window $1 never got the focus" _focused "$1"
    xdotool key "${@:2}"
}
_focused() {
    local focus
    xdotool windowfocus "$1" 2>/dev/null || true
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || focus="none"
    saw "the focus on window $focus"
    [[ $focus =~ ^[0-9]+$ ]] && [ "$focus" -eq "$(($1))" ]
}
# traced_press SEND KEY...: for a game started with WAYLAND_DEBUG=client, each key by the
# compositor's SEND KEY once the game's trace shows it has the keyboard focus, as a compositor
# hands a key to no window before; then waits until the trace shows the game got the key.
traced_press() {
    local key before
    for key in "${@:2}"; do
        wait_for "the game never had the keyboard focus" _traced_focus
        before=$(_traced_presses)
        "$1" "$key"
        wait_for "the compositor never handed $key to the game" _traced_arrival "$key" "$before"
    done
}
_traced() { grep -Ec "wl_keyboard[@#][0-9]+\.$1" "$_work/game.log" || true; }
# Key presses the game got, of any key: a compositor may give a key a code of its own keymap.
_traced_presses() { _traced 'key\([0-9]+, [0-9]+, [0-9]+, 1\)'; }
_traced_focus() {
    local came went
    came=$(_traced 'enter\(') went=$(_traced 'leave\(')
    saw "the keyboard focus came to the game $came times and went $went times"
    ((came > went))
}
_traced_arrival() {
    local times
    times=$(_traced_presses)
    saw "the game got $times key presses, $2 before $1"
    ((times > $2))
}
# select_with WINDOW KEY ENTRY: presses the key and waits for the menu entry it should make red.
select_with() {
    press "$1" "$2"
    wait_for "$2 did not make $3 red" shows_entry "$1" "$3"
}

# plays_a_round WINDOW [X Y]: the menu answers Down and Up, Return starts a round whose first two
# ticks show, and Escape brings the menu back.
plays_a_round() {
    local x=${2:-0} y=${3:-0} entry
    for entry in Mehrspieler Einzelspieler; do
        _next_press=0
        wait_for "Down and Up never made $entry red" _reach shows_entry "$1" "$entry" "$x" "$y"
    done
    press "$1" Return
    wait_for "no first tick of the round" after_tick "$1" 1 "$x" "$y"
    wait_for "no second tick of the round" after_tick "$1" 2 "$x" "$y"
    press "$1" Escape
    wait_for "Escape did not bring the menu back" shows_menu_in "$1" "$x" "$y"
}
# _reach LOOK WINDOW ENTRY [ARG...]: whether LOOK WINDOW ENTRY ARG... sees the entry red. A
# compositor may lose the first keys, or hand them over late: while not, every three seconds
# after the test's $before_menu_press WINDOW, if any, the key from the entry red in $_entry
# towards it, Down from above and Up from below, from the time in $_next_press on.
_reach() {
    "$1" "${@:2}" && return 0
    [ -n "$_entry" ] && ((SECONDS >= _next_press)) || return 1
    [ -z "${before_menu_press:-}" ] || "$before_menu_press" "$2"
    local entries=" Einzelspieler Mehrspieler Schwierigkeitsgrad Beenden " key=Up
    [[ ${entries%% "$3" *} != *" $_entry"* ]] || key=Down
    press "$2" "$key"
    saw "the red entry: $_entry, and $key pressed"
    _next_press=$((SECONDS + 3))
    return 1
}

# quit_saving WINDOW [SETTINGS]: from the menu on Einzelspieler, the level one step up, then
# Beenden; the program must end, having saved the level in SETTINGS (by default the copy's).
quit_saving() {
    local pid ini=${2:-$_work/Snake.ini} line
    pid=$(window_pid "$1") || fail "no process for window $1"
    select_with "$1" Down Mehrspieler
    select_with "$1" Down Schwierigkeitsgrad
    # Right moves the level's mark, which changes the level line of the last screenshot.
    read -ra line <<<"$(reader box level 0 0)"
    reader crop "$_work/shot.png" "$_work/level.png" "${line[@]}"
    press "$1" Right
    wait_for "Right did not move the level's mark" _level_moved "$1" "${line[@]:0:2}"
    select_with "$1" Down Beenden
    press "$1" Return
    wait_for "the program did not end on Beenden" _ended "$pid"
    grep -qx 'Schwierigkeitsgrad=1' "$ini" ||
        fail "Beenden did not save the level" "$ini: $(tr '\n' ' ' <"$ini")"
}
_level_moved() {
    _look_in "$1" differ "$2" "$3" "$_work/level.png" || return 1
    saw "$_answer pixels of the level line changed"
    [ "$_answer" -gt 0 ]
}
# What a game that does not end is doing: its state and where the kernel holds it, and in a
# protocol trace whether its window went.
_ended() {
    local state wchan gone
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) wchan=$(cat "/proc/$1/wchan" 2>/dev/null)
    gone=$(grep -c 'wl_surface[@#][0-9]*\.destroy' "$_work/game.log" 2>/dev/null) || true
    saw "the program still running (state ${state:-?}, in ${wchan:-?}; $gone surfaces destroyed)"
    ! _running "$1"
}
# plays_and_saves NAME WINDOW: plays_a_round, then quit_saving, each said done under the name.
plays_and_saves() {
    plays_a_round "$2"
    echo "$1: the menu answers keys; a round, its first two ticks, Escape"
    quit_saving "$2"
    echo "$1: Beenden saved the level"
}

# ImageMagick 7 takes screenshots as "magick import", and may leave out the old name.
if command -v import >/dev/null; then _import=(import); else _import=(magick import); fi

# shoot WINDOW [FILE]: prints the file (shot.png by default) a screenshot of the X window went to;
# a "window" "X,Y WxH" is that part of the compositor's screen, as its screen_shot FILE takes it;
# "?,? WxH" the client area wherever that screen shows it, for a compositor that may move it.
shoot() {
    local picture=${2:-$_work/shot.png} x y w h origin
    if [[ $1 == *,* ]]; then
        IFS=', x' read -r x y w h <<<"$1"
        screen_shot "$_work/screen.png" || return 1
        if [ "$x,$y" = "?,?" ]; then
            origin=$(client_origin "$_work/screen.png") || return 1
            read -r x y <<<"$origin"
        fi
        reader crop "$_work/screen.png" "$picture" "$x" "$y" "$w" "$h" || return 1
    elif ! "${_import[@]}" -window "$1" "$picture" 2>/dev/null; then
        saw "no screenshot of window $1"
        return 1
    fi
    _looked_at "$picture"
    echo "$picture"
}
# Under the sanitizers the reader, started for every look, leaves its leak check at exit to the
# pictures' own tests.
reader() { ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "${_pixels[@]}" "$@"; }

# Checks for wait_for, of the client area at (X, Y), (0, 0) by default, of a window or picture.
# _look COMMAND PICTURE ARG...: whether the reader sees the state in the picture, its answer in
# $_answer, or else says what it saw; a picture past that state ends the test.
_look() {
    local status=0
    _answer=$(reader "$@") || status=$?
    case $status in
    0) return 0 ;;
    1) saw "$_answer" && return 1 ;;
    3) fail "$_answer" "$_answer; the look before: $(last_seen)" ;;
    *) fail "the pixel reader could not read $2" ;;
    esac
}
# _look_in WINDOW COMMAND ARG...: _look at a screenshot of the window.
_look_in() {
    local picture
    picture=$(shoot "$1") && _look "$2" "$picture" "${@:3}"
}
# shows_entry WINDOW ENTRY [X Y [SCALE]]: whether the menu shows this entry red; the entry it
# shows red, or "none", is in $_entry.
shows_entry() {
    _entry=""
    _look_in "$1" entry "${3:-0}" "${4:-0}" ${5:+"$5"} || return 1
    _entry=$_answer
    saw "the red entry: $_entry"
    [ "$_entry" = "$2" ]
}
# after_tick WINDOW N [X Y [SCALE]]: whether a single-player round shows its board of tick n.
after_tick() { _look_in "$1" after-tick "${3:-0}" "${4:-0}" "$2" ${5:+"$5"}; }
# shows_scaled WINDOW SCALE [STATE...]: whether a picture of the window's client area is its size
# at the scale, which may be fractional, and shows the state (the menu by default) crisp, or sharp
# at a fractional scale (or no worse than $bare_client, if set, bare_beside's): the reader's
# scaled, its answer in $_answer and the red entry, or "none", in $_entry. Where the test sets
# them:
#   $client_in_screen    the window's picture holds more, where the client area is found at the
#                        scale, its box "X Y W H" then in $client_box
shows_scaled() {
    local picture
    _entry=""
    picture=$(shoot "$1") || return 1
    if [ -n "${client_in_screen:-}" ]; then
        _look client "$picture" "$2" || return 1
        client_box=$_answer
        # shellcheck disable=SC2086 # X Y W H
        reader crop "$picture" "$_work/client.png" $client_box
        picture=$_work/client.png
    fi
    _look scaled "$picture" "$2" "${@:3}" ${bare_client:+--against "$bare_client"} || return 1
    _entry=${_answer##*the menu, } _entry=${_entry% red}
    saw "${client_box:+the client area at $client_box: }$_answer" "$picture"
}
# answers_keys_at WINDOW SCALE: Down makes Mehrspieler red and Up Einzelspieler again, the menu
# staying crisp or sharp at the scale (shows_scaled, with its options). Each key goes once, unless
# the test sets $keys_may_be_lost: then again while the entry is not red, as _reach presses.
answers_keys_at() {
    local entry key=Down
    for entry in Mehrspieler Einzelspieler; do
        if [ -n "${keys_may_be_lost:-}" ]; then
            _next_press=0
            wait_for "Down and Up never made $entry red at scale $2" \
                _reach _scaled_entry "$1" "$entry" "$2"
        else
            press "$1" "$key"
            wait_for "$key did not make $entry red at scale $2" _scaled_entry "$1" "$entry" "$2"
        fi
        key=Up
    done
}
# _scaled_entry WINDOW ENTRY SCALE: shows_scaled, with this entry red.
_scaled_entry() { shows_scaled "$1" "$3" && [ "$_entry" = "$2" ]; }
# head_step WINDOW yellow|magenta FROM [X Y]: whether a snake's head in a two-player round has
# moved one cell on from FROM ("COLUMN,ROW", or "start"); prints "WAY COLUMN ROW", "straight" for
# the start's heading. The next tick must not come before the look.
head_step() { _look_in "$1" step "${4:-0}" "${5:-0}" "$2" "$3" && echo "$_answer"; }

# shows_menu_in WINDOW [X Y]: whether the window shows the menu over the board, Einzelspieler red.
shows_menu_in() { _look_in "$1" menu "${2:-0}" "${3:-0}" && _on_einzelspieler; }
_on_einzelspieler() { saw "the menu, $_answer red" && [ "$_answer" = Einzelspieler ]; }
# title_bar PICTURE X Y [SCALE]: whether the picture shows the title bar the game's window draws
# itself above the client area at (X, Y): its rows, the apple of the window's icon and a maximize
# button, as the reader's title finds them; prints "ROWS rows, the apple, maximize at MX MY".
title_bar() { _look title "$@" && echo "$_answer"; }
# client_origin PICTURE: whether a picture of a larger screen shows the client area, found by the
# board's black inside, which menu and a short snake leave; prints its top left corner, "X Y".
client_origin() { _look client "$1" && echo "$_answer"; }
# menu_origin PICTURE: client_origin, once the menu shows there.
menu_origin() {
    local origin
    origin=$(client_origin "$1") || return 1
    # shellcheck disable=SC2086 # X and Y
    _look menu "$1" $origin && _on_einzelspieler && echo "$origin"
}
