#!/usr/bin/env bash
# The built program in a real X window: caption and size, a round that starts and draws its snake
# after the first tick, Escape back to the menu, and "Beenden" saving the level and ending it.
set -euo pipefail
program=$1
source "$(dirname "$0")/x11.sh"
x_start

# A copy of the program with a settings file of its own: one tick a second, no items.
x_quiet_copy "$program" 1000
QT_QPA_PLATFORM=xcb "$work/quenbarsnake" &
pid=$!
wid=$(x_window "$caption") || fail "no window appeared"

[ "$(xdotool getwindowname "$wid")" = "$caption" ] || fail "caption"
xdotool getwindowgeometry "$wid" | grep -q "Geometry: 352x272" || fail "client size"

shot() { import -window "$wid" "$work/shot.png"; }
# The colour of one pixel of the last screenshot.
pixel() { x_pixel "$work/shot.png" "$1" "$2"; }
key() { x_keys "$wid" "$1"; }
# "Einzelspieler" is red: some pixel of its box is pure red.
menu_shown() {
    local box
    box=$(convert "$work/shot.png" -crop 304x29+24+107 -depth 8 txt:-)
    grep -q '#FF0000' <<<"$box"
}
# Waits up to three seconds for the menu to be on screen.
wait_for_menu() {
    for _ in $(seq 30); do
        shot
        menu_shown && return 0
        sleep 0.1
    done
    return 1
}

wait_for_menu || fail "no red entry"
[ "$(pixel 8 8)" != "#000000" ] || fail "frame not drawn"

key Return
sleep 1.4 # one tick at 1000 ms, the next at 2000 ms
shot
head=$(pixel $((8 * 16 + 8)) $((8 * 16 + 8)))
[ "$head" != "#000000" ] || fail "no snake head at (8, 8) after the first tick"
[ "$(pixel $((12 * 16 + 8)) $((8 * 16 + 8)))" = "#000000" ] || fail "old tail not erased"

key Escape
wait_for_menu || fail "menu not back"

key Down
key Down
key Right
key Down
key Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "program did not end on Beenden"
pid=""
grep -q '^Schwierigkeitsgrad=1' "$work/Snake.ini" || fail "level not saved"
echo "x11 smoke test passed"
