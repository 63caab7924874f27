#!/usr/bin/env bash
# The built program in a real X window: caption and size, a round that starts, draws its snake at
# the first tick and moves it at the second, erasing the old tail; Escape back to the menu, and
# "Beenden" saving the level and ending it.
#   smoke.sh PROGRAM PIXEL-READER OUTPUT-FOLDER
set -euo pipefail
program=$1
pixels=$2
out=$3
source "$(dirname "$0")/x11.sh"
x_start

# A copy of the program with a settings file of its own: no items, and ticks of five seconds, so
# that a look after the first one never comes as late as the second.
x_quiet_copy "$program" 5000
QT_QPA_PLATFORM=xcb "$work/quenbarsnake" &
pid=$!
wid=$(x_window "$caption") || fail "no window appeared"

[ "$(xdotool getwindowname "$wid")" = "$caption" ] || fail "caption"
geometry=$(xdotool getwindowgeometry "$wid")
[[ "$geometry" == *"Geometry: 352x272"* ]] || fail "client size: $geometry"

shot="$work/shot.png"
tick() { x_shot "$wid" "$shot" && x_tick "$shot" 0 0 "$1"; }

x_until "no menu with Einzelspieler red" x_selected "$wid" Einzelspieler
[ "$(x_pixel "$shot" 8 8)" != "#000000" ] || fail "frame not drawn"

x_keys "$wid" Return
x_until "no first tick of the round" tick 1
x_until "no second tick of the round" tick 2

x_select_by "$wid" Escape Einzelspieler
x_quit_one_level_up "$wid"
seen=$(grep Schwierigkeitsgrad "$work/Snake.ini") || seen="no level in Snake.ini"
[[ "$seen" == "Schwierigkeitsgrad=1" ]] || fail "level not saved"
echo "x11 smoke test passed"
