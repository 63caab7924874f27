# shellcheck shell=bash disable=SC2154
# Shared by the tests in real X windows and the screenshot script: a scratch folder $work, a
# virtual X server of the caller's own, and the game's windows on it. Sourcing it sets the exit
# traps; a caller that starts the game keeps its process id in $pid, and one with more to undo at
# exit defines x_undo.

caption="vorlixSnake & vorlixTangle"
pid=""
work=$(mktemp -d)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# At exit: the game, anything the caller adds, the server, then the scratch folder.
x_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    if declare -F x_undo >/dev/null; then x_undo; fi
    x_stop
    rm -rf "$work"
}
trap x_cleanup EXIT
trap "exit 1" INT TERM

# Starts the server on a display number it picks itself, so parallel runs never meet. It never
# resets: a server resetting after its last client left turns the next program away for a moment.
x_start() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "the X server did not start"
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

x_stop() {
    if [ -n "${xvfb:-}" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null || true
    fi
    xvfb=""
}

# Waits up to ten seconds for a visible window with exactly this caption and prints its id.
x_window() {
    local wid
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) || true
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Real key presses into the window, which gets the focus first.
x_keys() {
    local wid=$1
    shift
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.15
    done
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

# The colour of one pixel (x, y) of a picture, as #RRGGBB.
x_pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

# How many pixels two pictures of the same size differ in; anything but a number if they cannot
# be compared.
x_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
