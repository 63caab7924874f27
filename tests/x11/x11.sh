# shellcheck shell=bash disable=SC2154
# Shared by the tests in real windows and the screenshot script: a scratch folder $work, an
# environment of the test's own, a virtual X server of the caller's own, the game's windows on
# it, and waiting for what the game should show. Before sourcing, the caller sets $pixels (the
# pixel reader) and $out (a folder for what a failure leaves to look at). Sourcing it sets the
# exit traps; a caller that starts the game keeps its process id in $pid, and one with more to
# undo at exit defines x_undo.

caption="vorlixSnake & vorlixTangle"
pid=""
work=$(mktemp -d)
mkdir -p "$out"
rm -f "$out"/*.png

# What the last look showed, and the picture it looked at, for the failure message.
seen="nothing yet"
seen_picture=""

# Ends the test, keeping the last picture looked at in $out.
fail() {
    local kept=""
    if [ -n "$seen_picture" ] && [ -f "$seen_picture" ]; then
        kept="$out/last-seen.png"
        cp "$seen_picture" "$kept"
    fi
    echo "FAIL: $*" >&2
    echo "  last seen: $seen" >&2
    [ -z "$kept" ] || echo "  that picture: $kept" >&2
    exit 1
}

# Nothing of the caller's desktop reaches the game: no display, compositor, platform, scale or
# session of theirs, and a runtime folder of the test's own. Each test names what it uses.
x_own_environment() {
    local name
    for name in $(compgen -e); do
        case $name in
        QT_* | WAYLAND_* | GDK_* | XDG_SESSION_* | XDG_CURRENT_DESKTOP | DESKTOP_SESSION | \
            DISPLAY | XAUTHORITY | XCURSOR_* | DBUS_SESSION_BUS_ADDRESS)
            unset "$name"
            ;;
        esac
    done
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
x_own_environment

# At exit: the game, anything the caller adds, the server, then the scratch folder.
x_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    if declare -F x_undo >/dev/null; then x_undo; fi
    x_stop
    rm -rf "$work"
}
trap x_cleanup EXIT
trap "exit 1" INT TERM

# How long a wait for the game may take, in seconds: long enough for a stalled, busy machine.
deadline=60

# Runs the command until it succeeds; after $deadline seconds the test fails with what it says
# and what the command saw last (the command sets $seen and $seen_picture).
x_until() {
    local what=$1
    shift
    local end=$((SECONDS + deadline))
    seen="nothing yet"
    until "$@"; do
        ((SECONDS < end)) || fail "$what (after ${deadline} s)"
        sleep 0.1
    done
}

# Starts the server on a display number it picks itself, so parallel runs never meet. It never
# resets: a server resetting after its last client left turns the next program away for a moment.
x_start() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    x_until "the X server did not start" x_display_known
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}
x_display_known() {
    seen="no display number from Xvfb"
    [ -s "$work/display" ]
}

x_stop() {
    if [ -n "${xvfb:-}" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null || true
    fi
    xvfb=""
}

# Waits for a visible window with exactly this caption and prints its id.
x_window() {
    local name=$1
    x_found=""
    x_until "no window \"$name\" appeared" x_find_window "$name"
    echo "$x_found"
}
x_find_window() {
    x_found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) || true
    seen="no visible window of that name"
    [ -n "$x_found" ]
}

# Real key presses into the window, once it has the focus: a press before that goes elsewhere
# and is lost. The caller waits for what they should do.
x_keys() {
    x_until "window $1 never got the focus" x_focused "$1"
    xdotool key "${@:2}"
}
x_focused() {
    local focus
    xdotool windowfocus "$1" 2>/dev/null || true
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || focus="none"
    seen="the focus on window $focus"
    [ "$((focus))" = "$(($1))" ]
}

# A copy of the program in the scratch folder with a settings file of its own: level "einfach",
# one tick every $2 ms, no items.
x_quiet_copy() {
    cp "$1" "$work/quenbarsnake"
    cat >"$work/Snake.ini" <<INI
[Einstellungen]
Schwierigkeitsgrad=0
[Einfach]
Anfangsgeschwindigkeit=$2
BierHaeufigkeit=-1
AyzblokkHaeufigkeit=-1
ApfelHaeufigkeit=-1
INI
}

# A screenshot of the X window into the file; it is what the next failure message shows.
# ImageMagick 7 takes it as "magick import", and may leave out the old name.
if command -v import >/dev/null; then x_import=(import); else x_import=(magick import); fi
x_shot() {
    seen_picture=$2
    "${x_import[@]}" -window "$1" "$2" 2>/dev/null
}

# The colour of one pixel (x, y) of a picture, as #RRGGBB.
x_pixel() {
    "$pixels" pixel "$1" "$2" "$3"
}

# The menu entry drawn red in the client area at (x, y) of a picture, by where its red letters
# stand: Einzelspieler, Mehrspieler, Schwierigkeitsgrad or Beenden; nothing if none is red.
x_red_entry() {
    local ink h y middle
    ink=$("$pixels" ink "$1" $(($2 + 24)) $(($3 + 100)) 304 110 red) || return 0
    IFS='x+' read -r _ h _ y <<<"$ink"
    [ "$h" -gt 0 ] || return 0
    middle=$((y - $3 + h / 2))
    if ((middle < 131)); then
        echo Einzelspieler
    elif ((middle < 151)); then
        echo Mehrspieler
    elif ((middle < 176)); then
        echo Schwierigkeitsgrad
    else
        echo Beenden
    fi
}

# Which of these cells (column, row) of the client area at (x, y) of a picture show anything but
# the black ground, as a word of 1 and 0: one look at the picture for all of them.
x_cells_drawn() {
    local picture=$1 x=$2 y=$3 points=() colours colour word=""
    shift 3
    while [ $# -gt 0 ]; do
        points+=($((x + $1 * 16 + 8)) $((y + $2 * 16 + 8)))
        shift 2
    done
    colours=$("$pixels" pixel "$picture" "${points[@]}") || return 1
    for colour in $colours; do
        if [ "$colour" = "#000000" ]; then word+=0; else word+=1; fi
    done
    echo "$word"
}

# Whether the client area at (x, y) of a picture still shows the menu; says so in $seen.
x_menu_left() {
    local entry
    entry=$(x_red_entry "$1" "$2" "$3")
    [ -z "$entry" ] && return 0
    seen="the menu, $entry red"
    return 1
}

# Whether a picture shows a single-player round just after its tick n (1 or 2), in the client area
# at (x, y): the head, which starts at (9, 8) going left, has come to (9 - n, 8), and the old
# tail at (13 - n, 8) is erased, while the next tick, one cell further, has not come yet.
x_tick() {
    local n=$4 cells
    local head=$((9 - n)) tail=$((13 - n)) next=$((8 - n))
    cells=$(x_cells_drawn "$1" "$2" "$3" "$next" 8 "$head" 8 "$tail" 8) ||
        fail "the pixel reader could not read $1"
    case $cells in
    ?1?) x_menu_left "$1" "$2" "$3" || return 1 ;;
    *)
        seen="no snake head at ($head, 8)"
        return 1
        ;;
    esac
    if [ "${cells:0:1}" = 1 ]; then
        fail "tick $n was not seen: the next one already brought the head to ($next, 8)" \
            "(before it: $seen)"
    fi
    seen="the head at ($head, 8), but the old tail at ($tail, 8) not erased"
    [ "${cells:2:1}" = 0 ]
}

# Whether a two-player round at the client area (x, y) of a picture has had its first tick, and
# which way snake 2's head went from (14, 8): "up" to (14, 7) or "straight" on to (15, 8), in
# $went. The ticks must be long enough that the second, one cell further, has not come yet.
x_first_tick_of_two() {
    local cells
    went=""
    # above, beside, and one further each way
    cells=$(x_cells_drawn "$1" "$2" "$3" 14 7 15 8 14 6 16 8) ||
        fail "the pixel reader could not read $1"
    seen="a round before its first tick: nothing above or beside (14, 8)"
    [ "$cells" != 0000 ] || return 1
    x_menu_left "$@" || return 1
    case $cells in
    1000) went=up ;;
    0100) went=straight ;;
    11??)
        seen="snake 2 drawn both above and beside (14, 8)"
        fail "two heads for snake 2"
        ;;
    *)
        fail "the first tick was not seen: snake 2's head is already two cells from (14, 8)"
        ;;
    esac
    seen="snake 2's head went $went"
}

# Whether the X window shows the menu with this entry red; the screenshot is $work/shot.png.
x_selected() {
    local entry
    x_shot "$1" "$work/shot.png" || return 1
    entry=$(x_red_entry "$work/shot.png" 0 0)
    seen="the red entry: ${entry:-none}"
    [ "$entry" = "$2" ]
}
# Presses a key in the X window and waits for the menu entry it should make red.
x_select_by() {
    x_keys "$1" "$2"
    x_until "$2 did not make $3 red" x_selected "$1" "$3"
}

# Right, with Schwierigkeitsgrad selected in the X window: waits for the level's mark to move,
# which changes the level line.
x_level_up() {
    x_selected "$1" Schwierigkeitsgrad || fail "Schwierigkeitsgrad not selected"
    "$pixels" crop "$work/shot.png" "$work/level.png" 24 160 304 20
    x_keys "$1" Right
    x_until "Right did not move the level's mark" x_level_moved "$1"
}
x_level_moved() {
    local changed
    x_shot "$1" "$work/shot.png" || return 1
    changed=$("$pixels" differ "$work/shot.png" 24 160 "$work/level.png") || return 1
    seen="$changed pixels of the level line changed"
    [ "$changed" -gt 0 ]
}

# Waits for the game's process $pid to end, then forgets it.
x_wait_end() {
    x_until "$1" x_ended
    pid=""
}
x_ended() {
    seen="the program still running"
    ! kill -0 "$pid" 2>/dev/null
}

# From the menu with Einzelspieler red in the X window: the level one step up, then "Beenden",
# which saves it and ends the program $pid.
x_quit_one_level_up() {
    x_select_by "$1" Down Mehrspieler
    x_select_by "$1" Down Schwierigkeitsgrad
    x_level_up "$1"
    x_select_by "$1" Down Beenden
    x_keys "$1" Return
    x_wait_end "program did not end on Beenden"
}
