#!/usr/bin/env bash
# The program on a screen of twice the density (QT_SCALE_FACTOR=2), compared with itself at the
# normal density: the window is 704 x 544 device pixels, every picture pixel of the board and the
# logo is a uniform 2 x 2 block of exactly its colour, and the captions are drawn at the higher
# density: twice as large, with detail finer than such a block.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "$0")/../x11/x11.sh"
x_start

# A copy of the program with a settings file of its own: a tick every 1.5 seconds, no items.
x_quiet_copy "$program" 1500

# Starts the program at a scale; its window's id goes to $wid.
start() {
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$1 "$work/quenbarsnake" &
    pid=$!
    wid=$(x_window "$caption") || fail "no window at scale $1"
}
stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
}
# Waits until the window shows its first complete picture, the menu with its red entry.
settle() {
    for _ in $(seq 50); do
        import -window "$1" "$2"
        [ "$(red_ink "$2" 0,0,2000,2000)" != "0x0" ] && return 0
        sleep 0.1
    done
    fail "no red menu entry in $2"
}
# The width x height of the pure red pixels inside a box x,y,w,h; 0x0 when there are none.
red_ink() {
    local x y w h
    IFS=, read -r x y w h <<<"$2"
    convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -fill black +opaque '#FF0000' \
        -format '%@' info: 2>/dev/null | sed 's/+.*//'
}
# A picture from the assets, enlarged to twice its size pixel for pixel.
doubled() { convert "$assets/$1.bmp" -sample 200% "$work/$1-2x.png"; }
crop() { convert "$1" -crop "$2" +repage "$3"; }
# Pixels of a picture not lying in a uniform 2 x 2 block.
unblocked() {
    convert "$1" -scale 50% -sample 200% "$work/blocks.png"
    x_differing "$1" "$work/blocks.png"
}

start 1
settle "$wid" "$work/menu-1x.png"
stop

start 2
[ "$(xdotool getwindowname "$wid")" = "$caption" ] || fail "caption"
[[ "$(xdotool getwindowgeometry "$wid")" == *"Geometry: 704x544"* ]] || fail "size at scale 2"
settle "$wid" "$work/menu-2x.png"
[ "$(identify -format '%wx%h' "$work/menu-2x.png")" = 704x544 ] || fail "screenshot size"

# The frame around the menu panel is the board picture, doubled.
doubled HINTERGRUND
panel=(-fill black -draw "rectangle 32,32 671,511")
convert "$work/menu-2x.png" "${panel[@]}" "$work/frame-2x.png"
convert "$work/HINTERGRUND-2x.png" "${panel[@]}" "$work/frame-ref.png"
[ "$(x_differing "$work/frame-2x.png" "$work/frame-ref.png")" = 0 ] || fail "frame not doubled"
# The logo: 12 x 7 pixels at (142, 72) of the window.
doubled MENUEKOPF
crop "$work/menu-2x.png" 24x14+284+144 "$work/logo.png"
[ "$(x_differing "$work/logo.png" "$work/MENUEKOPF-2x.png")" = 0 ] || fail "logo not doubled"

# "Einzelspieler" in its box at (24, 107) of the window, 304 x 29: the red letters twice as wide
# and high as at the normal density, within what hinting at another size moves them.
read -r w1 h1 <<<"$(red_ink "$work/menu-1x.png" 24,107,304,29 | tr x ' ')"
read -r w2 h2 <<<"$(red_ink "$work/menu-2x.png" 48,214,608,58 | tr x ' ')"
[ "$w1" -gt 50 ] && [ "$h1" -gt 8 ] || fail "no red caption at scale 1: ${w1}x${h1}"
for pair in "$w1 $w2" "$h1 $h2"; do
    read -r one two <<<"$pair"
    off=$((two - 2 * one))
    [ "${off#-}" -le $((one / 10 + 2)) ] ||
        fail "caption ${w2}x${h2} at scale 2 is not twice ${w1}x${h1}"
done
crop "$work/menu-2x.png" 608x58+48+214 "$work/caption.png"
fine=$(unblocked "$work/caption.png")
[ "$fine" -gt 200 ] || fail "caption drawn coarsely: $fine pixels finer than a block"

# A round after its first tick, which draws the head at (8, 8): pixel art alone, so every pixel
# of the window lies in a block, and the snake's tiles are their pictures doubled.
x_keys "$wid" Return
for _ in $(seq 40); do
    sleep 0.1
    import -window "$wid" "$work/round-2x.png"
    head=$(convert "$work/round-2x.png" -crop 32x32+256+256 -format '%[fx:mean]' info:)
    [ "$head" != 0 ] && break
done
[ "$(unblocked "$work/round-2x.png")" = 0 ] || fail "round not made of 2 x 2 blocks"
for cell in 8:SCHLANGENKOPF-OW 9:SCHLANGENSTUECK-WO 10:SCHLANGENSTUECK-WO \
    11:SCHLANGENENDE-OW; do
    column=${cell%%:*}
    tile=${cell#*:}
    doubled "$tile"
    crop "$work/round-2x.png" "32x32+$((column * 32))+256" "$work/cell.png"
    [ "$(x_differing "$work/cell.png" "$work/$tile-2x.png")" = 0 ] ||
        fail "cell ($column, 8) is not $tile doubled"
done
echo "high-density test passed"
