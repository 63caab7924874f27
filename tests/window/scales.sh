#!/usr/bin/env bash
# The game on a screen of higher density, as a desktop sets it: the client area is the size the
# scale asks for, in device pixels, within a pixel; at a whole scale the board and the logo are
# crisp, every pixel of their pictures a uniform block of exactly its colour, with the captions
# drawn at the screen's density, finer than those blocks; at a fractional scale they are sharp,
# no colour there that the pictures do not have; and the menu answers a key.
#   scales.sh PROGRAM PIXEL-READER OUTPUT-FOLDER CASE
# CASE, the desktop and how it asks for its scale:
#   qt-2          X11, QT_SCALE_FACTOR=2, compared with itself at 1: captions twice as large;
#                 a round's first tick, its board and snake crisp
#   xft-2         X11, the X resources' Xft.dpi: 192
#   xsettings-2   X11, XSETTINGS as a GNOME session serves them: Gdk/WindowScalingFactor 2,
#                 Xft/DPI 196608 (Qt reads the DPI)
#   xft-1.5       X11, Xft.dpi: 144
#   judged        the reader's own judgement, on the menu at the normal density enlarged by
#                 ImageMagick: pixel for pixel or smoothed, and laid on a black screen
# The pixel reader knows the sizes and judges the pixels; this script only starts things.
set -euo pipefail
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/harness.sh" "$2" "$3"
case=$4 scale=${4##*-}
work=$(scratch)
# Ticks of six seconds, so that a look after the first one never comes as late as the second.
game=$(quiet_copy "$1" 6000)

# menu_at SCALE [NAME=VALUE...]: the game started on X11, and its window in $wid once the menu
# shows there, crisp or sharp at the scale; the picture kept as menu-SCALE.png.
menu_at() {
    start_game QT_QPA_PLATFORM=xcb "${@:2}" "$game"
    wid=$(game_window)
    wait_for "no menu at scale $1" shows_scaled "$wid" "$1"
    echo "$case: $_answer"
    cp "$work/shot.png" "$work/menu-$1.png"
}
# The width and height of Einzelspieler's red letters at a whole scale, as "W H".
red_letters() {
    local box ink
    read -ra box <<<"$(reader box Einzelspieler 0 0 "$1")"
    ink=$(reader ink "$work/menu-$1.png" "${box[@]}" '#FF0000')
    ink=${ink%%+*}
    echo "${ink/x/ }"
}

# The X server's settings, as a desktop's session puts them there before the game starts.
# As xrdb writes them, with a tab after the name: Qt reads them so.
x_resources() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:"$'\t'"$1"$'\n'; }
xsettings() {
    printf 'Gdk/WindowScalingFactor 2\nXft/DPI 196608\n' >"$work/xsettings"
    serve xsettingsd _xsettings_served xsettingsd -c "$work/xsettings"
}
_xsettings_served() { grep -q "Took ownership of selection _XSETTINGS_S0" "$(scratch)/$2.log"; }

# judge SCALE ENLARGING... PATTERN: the menu at the normal density enlarged by ImageMagick's
# options; fails unless the reader's answer at the scale matches the pattern. Held against the
# picture in $against, if set, as against a bare window's.
# ImageMagick 7 may leave out the old name.
if command -v convert >/dev/null; then magick=(convert); else magick=(magick); fi
judge() {
    local answer options=("${@:2:$#-2}")
    "${magick[@]}" "$work/menu-1.png" "${options[@]}" "$work/judged.png"
    answer=$(reader scaled "$work/judged.png" "$1" ${against:+--against "$against"}) || true
    # shellcheck disable=SC2053 # a pattern
    [[ $answer == ${*: -1} ]] || fail "enlarged by ${options[*]}: not \"${*: -1}\"" "$answer"
    echo "$case: enlarged by ${options[*]}: $answer"
}
judged() {
    local smoothed="*: [1-9]* pixels of colours the pictures do not have there*"
    menu_at 1
    judge 2 -sample 200% "704x544: captions drawn coarsely*"
    judge 2 -filter triangle -resize 200% "704x544$smoothed"
    judge 1.5 -filter triangle -resize 150% "528x408$smoothed"
    judge 1.5 -sample 100% "352x272, not 528x408*"
    judge 1.5 -sample 150% "528x408 sharp: the menu, Einzelspieler red"
    # Beside a bare window showing the menu's pictures, enlarged the same way: smoothed as much
    # passes, smoothed beside a sharp one does not, and a sharp menu needs no bare window.
    reader art "$work/art.png"
    "${magick[@]}" "$work/art.png" -filter triangle -resize 150% "$work/bare-smoothed.png"
    "${magick[@]}" "$work/art.png" -sample 150% "$work/bare-sharp.png"
    against=$work/bare-smoothed.png
    judge 1.5 -filter triangle -resize 150% \
        "528x408 no worse than a bare window, [1-9]* pixels smoothed, it [1-9]*: the menu, *"
    judge 1.5 -sample 150% "528x408 sharp: the menu, Einzelspieler red"
    against=$work/bare-sharp.png
    judge 1.5 -filter triangle -resize 150% "528x408$smoothed, a bare window 0;*"
    against=""
    # Found on a black desktop, apart from the board's black inside.
    "${magick[@]}" -size 1000x800 xc:black "$work/judged.png" -geometry +37+21 -composite \
        "$work/on.png"
    [ "$(reader client "$work/on.png" 1.5)" = "37 21 528 408" ] ||
        fail "the client area not found on a black desktop" "$(reader client "$work/on.png" 1.5)"
    echo "$case: found on a black desktop"
    echo "scales test $case passed"
    exit 0
}

export DISPLAY
DISPLAY=$(start_x)
case $case in
judged) judged ;;
qt-2) menu_at 1 && stop_game && menu_at 2 QT_SCALE_FACTOR=2 ;;
xft-2) x_resources 192 && menu_at 2 ;;
xft-1.5) x_resources 144 && menu_at 1.5 ;;
xsettings-2) xsettings && menu_at 2 ;;
*) fail "no case $case" ;;
esac
[ "$(window_size "$wid")" = "$(reader size "$work/menu-$scale.png")" ] ||
    fail "the window is not the size of its picture" "$(window_size "$wid")"
answers_keys_at "$wid" "$scale"
echo "$case: Down and Up move the red entry"

if [ "$case" = qt-2 ]; then
    # Einzelspieler's red letters twice as wide and high as at the normal density, within what
    # hinting at another size moves them.
    read -r w1 h1 <<<"$(red_letters 1)"
    read -r w2 h2 <<<"$(red_letters 2)"
    ((w1 > 50 && h1 > 8)) || fail "no red caption at scale 1: ${w1}x${h1}"
    twice() { local off=$(($2 - 2 * $1)) && [ "${off#-}" -le $(($1 / 10 + 2)) ]; }
    if ! twice "$w1" "$w2" || ! twice "$h1" "$h2"; then
        fail "caption ${w2}x${h2} at scale 2 is not twice ${w1}x${h1}"
    fi
    echo "$case: the red caption ${w2}x${h2}, twice ${w1}x${h1}"
    # A round after its first tick: pixel art alone, its board and snake crisp.
    press "$wid" Return
    wait_for "no first tick of a round at scale 2" shows_scaled "$wid" 2 tick 1
    echo "$case: $_answer"
fi
echo "scales test $case passed"
