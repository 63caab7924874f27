# shellcheck shell=bash
# The harness of the tests in real windows and of the screenshot script:
#   source tests/window/harness.sh PIXEL-READER OUTPUT-FOLDER
# The caller gets an environment of its own and a scratch folder, and functions that print what
# they find: X servers, the game and its windows, key presses, waits for what a window shows, and
# pixels read from screenshots. A failure ends the caller with what the harness saw last, and
# keeps that picture and the game's messages in the output folder. At exit the games, whatever
# the caller asked to undo, and the servers are stopped, and the scratch folder removed.

# A cross build names its emulator in $PROGRAM_EMULATOR, a command line that runs what it built.
read -ra _emulator <<<"${PROGRAM_EMULATOR:-}"
_pixels=("${_emulator[@]}" "$1")
_out=$2
_here=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")")
_work=$(mktemp -d)
_games=()
_undo=()
_waits=0
mkdir -p "$_out"
rm -f "$_out"/*.png "$_out/game.log"

# The scratch folder, for the caller's own files too.
scratch() { echo "$_work"; }

# --- What was seen, and failing ---------------------------------------------------------------

# saw WHAT [PICTURE]: what the last look saw, and the picture it looked at, for a failure.
saw() {
    printf '%s\n' "$1" >"$_work/seen"
    [ $# -lt 2 ] || _looked_at "$2"
}
_looked_at() { printf '%s\n' "$1" >"$_work/seen-picture"; }
# What the last look saw.
last_seen() { cat "$_work/seen" 2>/dev/null || echo "nothing yet"; }

# fail WHAT [SEEN]: ends the test, saying what went wrong and what was seen last (SEEN, if given).
fail() {
    local seen picture
    seen=${2:-$(last_seen)}
    picture=$(cat "$_work/seen-picture" 2>/dev/null) || picture=""
    echo "FAIL: $1" >&2
    echo "  last seen: $seen" >&2
    if [ -f "$picture" ]; then
        cp "$picture" "$_out/last-seen.png"
        echo "  that picture: $_out/last-seen.png" >&2
    fi
    if [ -s "$_work/game.log" ]; then
        cp "$_work/game.log" "$_out/game.log"
        echo "  the game's messages: $_out/game.log" >&2
    fi
    exit 1
}

# wait_for WHAT CHECK [ARG...]: runs the check, in this shell, until it succeeds, and prints what
# it printed then. A check that has not seen its state yet says what it saw (saw) and fails; it
# may end the test with fail. After 60 seconds, long enough for a stalled, busy machine, the test
# fails with WHAT.
wait_for() {
    local what=$1 end=$((SECONDS + 60)) value
    shift
    _waits=$((_waits + 1))
    value="$_work/value.$BASHPID.$_waits"
    saw "nothing yet"
    until "$@" >"$value"; do
        ((SECONDS < end)) || fail "$what (after 60 s)"
        sleep 0.1
    done
    cat "$value"
    rm -f "$value"
}

# --- The environment, and what goes at exit ---------------------------------------------------

# Nothing of the caller's desktop reaches the game: no display, compositor, platform, scale or
# session of theirs, and a runtime folder of the test's own. Each test names what it uses.
for _name in $(compgen -e); do
    case $_name in
    QT_* | WAYLAND_* | GDK_* | XDG_SESSION_* | XDG_CURRENT_DESKTOP | DESKTOP_SESSION | \
        DISPLAY | XAUTHORITY | XCURSOR_* | DBUS_SESSION_BUS_ADDRESS) unset "$_name" ;;
    esac
done
export XDG_RUNTIME_DIR="$_work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# at_exit COMMAND [ARG...]: a command to run at exit, after the games are stopped; called by the
# test itself, not in $(...).
at_exit() { _undo+=("$(printf '%q ' "$@")"); }

# stop_at_exit PID: a server to stop at exit, after the undo commands; from anywhere.
stop_at_exit() { echo "$1" >>"$_work/servers"; }

# serve NAME READY COMMAND [ARG...]: starts a server, its output going to NAME.log, which is kept
# in the output folder, and waits until the check READY, given the server's process id and the
# name, succeeds; fails if the server ends first. The server is stopped at exit.
serve() {
    local name=$1 ready=$2
    shift 2
    "$@" >"$_work/$name.log" 2>&1 &
    stop_at_exit $!
    wait_for "$name did not start; see $_out/$name.log" _serving "$name" $! "$ready"
}
_serving() {
    cp "$_work/$1.log" "$_out/"
    saw "$1 not ready; its log ends: $(tail -3 "$_work/$1.log")"
    _running "$2" || fail "$1 ended; see $_out/$1.log"
    "$3" "$2" "$1" >/dev/null
}

# Whether the process is there and not a zombie.
_running() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}
# Whether the process is a running copy of the game, under the emulator if there is one.
_is_game() {
    local words
    _running "$1" && mapfile -d '' words <"/proc/$1/cmdline" 2>/dev/null &&
        [ "$(basename -- "${words[${#_emulator[@]}]:-}")" = quenbarsnake ]
}

# Stops the games, undoes what the caller asked, and then stops the servers, the newest first,
# giving each ten seconds to end.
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
    done
    rm -rf "$_work"
}
trap _cleanup EXIT
trap "exit 1" INT TERM

# --- Servers and the game ---------------------------------------------------------------------

# start_x [XVFB-OPTION...]: starts a virtual X server of its own (with-xvfb.sh) and prints
# its display; the server stays until exit.
# shellcheck disable=SC2120 # the options are optional
start_x() {
    local files="$_work/x$BASHPID.$RANDOM"
    local server
    "$_here/with-xvfb.sh" "$@" >"$files.display" 2>"$files.log" &
    server=$!
    stop_at_exit "$server"
    wait_for "the X server did not start" _x_display "$files" "$server"
}
_x_display() {
    saw "no display yet; with-xvfb.sh says: $(tail -n 3 "$1.log")"
    [ -s "$1.display" ] && cat "$1.display" && return 0
    _running "$2" || fail "the X server did not start"
    return 1
}

# quiet_copy PROGRAM [TICK]: prints the path of a copy of the program in the scratch folder, with a
# settings file of its own beside it (quiet_settings). The ticks last ten seconds by default: a
# look after the first one never comes as late as the second, and the snake would end the round by
# itself only long after the checks are done.
quiet_copy() {
    cp "$1" "$_work/quenbarsnake"
    quiet_settings "${2:-10000}"
    echo "$_work/quenbarsnake"
}
# quiet_settings TICK: the settings file beside the copy: level "einfach", one tick every TICK ms,
# no items. The game reads it anew at each round start.
quiet_settings() {
    cat >"$_work/Snake.ini" <<INI
[Einstellungen]
Schwierigkeitsgrad=0
[Einfach]
Anfangsgeschwindigkeit=$1
BierHaeufigkeit=-1
AyzblokkHaeufigkeit=-1
ApfelHaeufigkeit=-1
INI
}

# start_game [NAME=VALUE | -u NAME]... COMMAND [ARG...]: starts the game as env would, from the
# scratch folder, its messages going to a log, under the emulator if there is one; called by the
# test itself, not in $(...), so that the game stays its child.
start_game() {
    local settings=()
    while [ $# -gt 0 ]; do
        case $1 in
        -u) settings+=("$1" "$2") && shift 2 ;;
        *=*) settings+=("$1") && shift ;;
        *) break ;;
        esac
    done
    (cd "$_work" && exec env "${settings[@]}" "${_emulator[@]}" "$@" 2>>"$_work/game.log") &
    _games+=("$!")
}
# The process id of the game started last.
game_pid() { echo "${_games[-1]}"; }
# Stops the game started last.
stop_game() {
    kill "${_games[-1]}" 2>/dev/null || true
    wait "${_games[-1]}" 2>/dev/null || true
}

# The caption of the game's window.
caption() { echo "vorlixSnake & vorlixTangle"; }

# game_window [CAPTION]: waits for a visible window with exactly this caption, the game's by
# default, and prints its id. Its program is stopped at exit.
# shellcheck disable=SC2120 # the caption is optional
game_window() {
    wait_for "no window \"${1:-$(caption)}\" appeared" _visible_window "${1:-$(caption)}"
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

# The process id of a window's program; for a client area on a compositor's screen ("X,Y WxH"),
# the game started last.
window_pid() { if [[ $1 == *,* ]]; then game_pid; else xdotool getwindowpid "$1"; fi; }
# The client size of a window, as WIDTHxHEIGHT.
window_size() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }

# ended PID: whether the process has ended.
ended() {
    saw "the program still running"
    ! _running "$1"
}

# --- Keys -------------------------------------------------------------------------------------

# press WINDOW KEY...: real key presses into the window, once it has the focus: a press before
# that goes elsewhere and is lost. The caller waits for what they should do.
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

# select_with WINDOW KEY ENTRY: presses the key and waits for the menu entry it should make red.
select_with() {
    press "$1" "$2"
    wait_for "$2 did not make $3 red" shows_entry "$1" "$3"
}

# menu_answers WINDOW [X Y]: for a compositor that may lose the first keys, or hand them to the
# game's window only later: presses Down until the menu shows Mehrspieler red, then Up until it
# shows Einzelspieler, pressing again every three seconds while nothing answers. Before each press
# it runs the test's function $before_menu_press, if it names one, with the window.
menu_answers() {
    _next_press=0
    wait_for "the menu never answered Down" _reach_entry "$1" Mehrspieler "${2:-0}" "${3:-0}"
    _next_press=0
    wait_for "Up did not bring back Einzelspieler" \
        _reach_entry "$1" Einzelspieler "${2:-0}" "${3:-0}"
}
_reach_entry() {
    shows_entry "$@" && return 0
    [ -n "$_entry" ] && ((SECONDS >= _next_press)) || return 1
    [ -z "${before_menu_press:-}" ] || "$before_menu_press" "$1"
    if [ "$_entry" = Einzelspieler ]; then press "$1" Down; else press "$1" Up; fi
    _next_press=$((SECONDS + 3))
    return 1
}

# level_up WINDOW: Right, with Schwierigkeitsgrad selected, and waits for the level's mark to
# move, which changes the level line.
level_up() {
    local line
    shows_entry "$1" Schwierigkeitsgrad || fail "Schwierigkeitsgrad not selected"
    read -ra line <<<"$(reader box level 0 0)"
    reader crop "$_work/shot.png" "$_work/level.png" "${line[@]}"
    press "$1" Right
    wait_for "Right did not move the level's mark" _level_moved "$1" "${line[@]:0:2}"
}
_level_moved() {
    local changed
    shoot "$1" >/dev/null || return 1
    changed=$(reader differ "$_work/shot.png" "$2" "$3" "$_work/level.png") || return 1
    saw "$changed pixels of the level line changed"
    [ "$changed" -gt 0 ]
}

# quit_saving WINDOW [SETTINGS]: from the menu with Einzelspieler red, the level one step up, then
# "Beenden"; waits for the window's program to end, and fails unless it saved the level in the
# settings file, Snake.ini of the scratch folder by default.
quit_saving() {
    local pid ini=${2:-$_work/Snake.ini}
    pid=$(window_pid "$1") || fail "no process for window $1"
    select_with "$1" Down Mehrspieler
    select_with "$1" Down Schwierigkeitsgrad
    level_up "$1"
    select_with "$1" Down Beenden
    press "$1" Return
    wait_for "the program did not end on Beenden" ended "$pid"
    grep -qx 'Schwierigkeitsgrad=1' "$ini" ||
        fail "Beenden did not save the level" "$ini: $(tr '\n' ' ' <"$ini")"
}

# plays_a_round WINDOW [X Y]: the menu answers keys (menu_answers), Return starts a round whose
# first two ticks show, and Escape brings the menu back.
plays_a_round() {
    menu_answers "$@"
    press "$1" Return
    wait_for "no first tick of the round" after_tick "$1" 1 "${2:-0}" "${3:-0}"
    wait_for "no second tick of the round" after_tick "$1" 2 "${2:-0}" "${3:-0}"
    press "$1" Escape
    wait_for "Escape did not bring the menu back" shows_menu_in "$@"
}

# plays_and_saves NAME WINDOW: a round (plays_a_round), then "Beenden" saves the level put one step
# up (quit_saving); says what it proved, under the name.
plays_and_saves() {
    plays_a_round "$2"
    echo "$1: the menu answers keys; a round, its first two ticks, Escape"
    quit_saving "$2"
    echo "$1: Beenden saved the level"
}

# --- Pictures ---------------------------------------------------------------------------------

# ImageMagick 7 takes screenshots as "magick import", and may leave out the old name.
if command -v import >/dev/null; then _import=(import); else _import=(magick import); fi

# shoot WINDOW [FILE]: a screenshot of the X window into the file (by default shot.png in the
# scratch folder), which the next failure shows; prints the file. A "window" of the form
# "X,Y WxH" is that part of the compositor's screen, as its harness's screen_shot FILE takes it.
shoot() {
    local picture=${2:-$_work/shot.png} x y w h
    if [[ $1 == *,* ]]; then
        IFS=', x' read -r x y w h <<<"$1"
        screen_shot "$_work/screen.png" &&
            reader crop "$_work/screen.png" "$picture" "$x" "$y" "$w" "$h" || return 1
    elif ! "${_import[@]}" -window "$1" "$picture" 2>/dev/null; then
        saw "no screenshot of window $1"
        return 1
    fi
    _looked_at "$picture"
    echo "$picture"
}

# reader COMMAND ARG...: what the pixel reader answers.
reader() { "${_pixels[@]}" "$@"; }

# --- What a window shows, checks for wait_for -------------------------------------------------
# Each takes a screenshot of the X window and asks the pixel reader what the game's client area
# at (x, y) of it, (0, 0) by default, shows: the reader knows the window's layout, pictures and
# rules.

# _look COMMAND PICTURE ARG...: the reader's answer in $_answer, and whether the picture shows
# the state it looks for; if not, what it saw instead. A picture past that state ends the test.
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

# shows_entry WINDOW ENTRY [X Y [SCALE]]: whether the menu shows with this entry red; the entry
# it shows red, or "none", is in $_entry.
shows_entry() {
    local picture
    _entry=""
    picture=$(shoot "$1") || return 1
    _entry=$(reader entry "$picture" "${3:-0}" "${4:-0}" ${5:+"$5"}) ||
        fail "the pixel reader could not read $picture"
    saw "the red entry: $_entry"
    [ "$_entry" = "$2" ]
}

# after_tick WINDOW N [X Y [SCALE]]: whether a single-player round shows its board just after
# tick n, pixel for pixel, the next tick not yet come.
after_tick() {
    local picture
    picture=$(shoot "$1") || return 1
    _look after-tick "$picture" "${3:-0}" "${4:-0}" "$2" ${5:+"$5"}
}

# head_step WINDOW yellow|magenta FROM [X Y]: whether a snake's head in a two-player round has
# moved one cell on from FROM ("COLUMN,ROW", or "start" for where the round puts it); prints
# "WAY COLUMN ROW", the way "straight" when it kept the start's heading. The ticks must be long
# enough that the next one, a further cell on, has not come yet.
head_step() {
    local picture
    picture=$(shoot "$1") && _look step "$picture" "${4:-0}" "${5:-0}" "$2" "$3" && echo "$_answer"
}

# shows_menu PICTURE X Y: whether the client area at (x, y) of a picture shows the menu over the
# board, pixel for pixel around the panel and in its logo, with "Einzelspieler" red.
shows_menu() {
    _look menu "$1" "$2" "$3" || return 1
    saw "the menu, $_answer red"
    [ "$_answer" = Einzelspieler ]
}

# shows_menu_in WINDOW [X Y]: shows_menu on a screenshot of the window.
shows_menu_in() {
    local picture
    picture=$(shoot "$1") && shows_menu "$picture" "${2:-0}" "${3:-0}"
}

# client_origin PICTURE: whether a picture of a larger screen shows the game's client area, by
# the black inside of the board's frame, which the menu and a round with a short snake leave as
# it is; prints its top left corner, as "X Y".
client_origin() {
    _look client "$1" && echo "$_answer"
}

# menu_origin PICTURE: whether a picture of a larger screen shows the menu; prints the top left
# corner of its client area, as "X Y".
menu_origin() {
    local origin
    origin=$(client_origin "$1") || return 1
    # shellcheck disable=SC2086 # X and Y
    shows_menu "$1" $origin && echo "$origin"
}
