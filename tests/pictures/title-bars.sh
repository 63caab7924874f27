#!/usr/bin/env bash
# The pixel reader's title bars, on screens drawn here: the board as the client area at (60, 50)
# of a grey screen, below a title bar of 30 rows the game's own or a desktop's would be.
#   title-bars.sh PIXEL-READER
# title finds the rows of the game's own title bar, its apple and its maximize button, the one
# box drawn as an outline, at scale 1 and, enlarged pixel for pixel, 2; desktop-title judges
# rows a desktop's title bar fills.
set -euo pipefail
# A cross build names its emulator in $PROGRAM_EMULATOR, a command line that runs what it built.
read -ra pixels <<<"${PROGRAM_EMULATOR:-}"
pixels+=("$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if command -v convert >/dev/null; then magick=(convert); else magick=(magick); fi
failed=0

"${pixels[@]}" board "$work/board.png"
# screen NAME FILL DRAW...: a grey screen with a title bar of that fill right above the client
# area, each DRAW an ImageMagick -draw in it, unsmoothed unless it says "smooth"; also NAME-2,
# the same enlarged twice.
screen() {
    local draws=() draw
    for draw in "${@:3}"; do
        if [[ $draw == smooth* ]]; then
            draws+=(-antialias -draw "${draw#smooth }" +antialias)
        else
            draws+=(-draw "$draw")
        fi
    done
    "${magick[@]}" -size 480x360 xc:'#808080' +antialias -fill "$2" -draw 'rectangle 57,20 414,49' \
        "$work/board.png" -geometry +60+50 -composite "${draws[@]}" "$work/$1.png"
    "${magick[@]}" "$work/$1.png" -sample 200% "$work/$1-2.png"
}
apple="fill #D01010 circle 72,35 72,26"
outline="fill none stroke #BEBEBE rectangle 380,30 390,39"
close="stroke #BEBEBE line 396,30 405,39 line 405,30 396,39"
minimize="stroke #BEBEBE line 360,37 370,37"
screen whole '#EFEFEF' "$apple" "$outline" "$close" "$minimize"
screen no-apple '#EFEFEF' "$outline" "$close"
screen cut-apple '#EFEFEF' "fill #D01010 circle 80,28 80,16" "$outline"
screen solid-button '#EFEFEF' "$apple" "fill #BEBEBE stroke #BEBEBE rectangle 380,30 390,39"
screen two-buttons '#EFEFEF' "$apple" "$outline" "fill none stroke #BEBEBE rectangle 340,30 350,39"
screen ring '#EFEFEF' "$apple" "smooth fill none stroke #606060 circle 385,35 385,30"
screen sway '#285577' "fill #FFFFFF rectangle 100,30 140,38"
screen sway-apple '#285577' "$apple"
screen black '#000000'

# expect STATUS PATTERN COMMAND ARG...: the reader's answer to the command, and its status.
expect() {
    local answer status=0
    answer=$("${pixels[@]}" "${@:3}" 2>&1) || status=$?
    # shellcheck disable=SC2053 # a pattern
    if [ "$status" = "$1" ] && [[ $answer == $2 ]]; then
        echo "ok: ${*:3}: $answer"
    else
        echo "FAIL: ${*:3}: \"$answer\", status $status; expected \"$2\", status $1"
        failed=1
    fi
}
title=title desktop=desktop-title
expect 0 "30 rows, the apple, maximize at 385 34" $title "$work/whole.png" 60 50
expect 0 "60 rows, the apple, maximize at 770 69" $title "$work/whole-2.png" 120 100 2
expect 1 "no band of one fill ending right above*" $title "$work/whole.png" 60 49
expect 1 "60 rows of #EFEFEF above the client area, * 0 boxes drawn as outlines" \
    $title "$work/whole-2.png" 120 100
expect 1 "30 rows of #EFEFEF above the client area, 0 red pixels in no box, 1 boxes*" \
    $title "$work/no-apple.png" 60 50
expect 1 "30 rows * red pixels in *x* at *,20, 1 boxes*" $title "$work/cut-apple.png" 60 50
expect 1 "*, 0 boxes drawn as outlines" $title "$work/solid-button.png" 60 50
expect 1 "*, 2 boxes drawn as outlines" $title "$work/two-buttons.png" 60 50
expect 1 "*, 0 boxes drawn as outlines" $title "$work/ring.png" 60 50
expect 2 "pixels: no client area at (200, 100) of *" $title "$work/whole.png" 200 100
expect 0 "0 red and 0 black pixels, * of #285577, in the 30 rows above" \
    $desktop "$work/sway.png" 60 50 30 '#285577'
expect 0 "0 red and 0 black pixels in the 30 rows above" $desktop "$work/sway.png" 60 50 30
expect 1 "* red and 0 black pixels, * of #285577, in the 30 rows above" \
    $desktop "$work/sway-apple.png" 60 50 30 '#285577'
expect 1 "0 red and 10560 black pixels in the 30 rows above" $desktop "$work/black.png" 60 50 30
expect 1 "0 red and 0 black pixels, 0 of #E1DEDB, in the 30 rows above" \
    $desktop "$work/sway.png" 60 50 30 '#E1DEDB'
expect 1 "no room for 51 title rows above the client area" $desktop "$work/sway.png" 60 50 51
exit "$failed"
