#!/usr/bin/env bash
# The game on KWin, headless, with KWin's XWayland named beside it; skipped, saying why, where the
# test set does not install KWin.
#   kwin.sh PROGRAM PIXEL-READER OUTPUT-FOLDER CLIENTS-FOLDER [SCALE]
# - A native Wayland window, which KWin's X server never sees, below KWin's title bar, without
#   maximize, on a client area of the game's size.
# - Keys through KWin's fake input: Down and Up move the red entry, a round starts, its first
#   tick draws the snake and the second moves it and erases the old tail, Escape returns;
#   "Beenden" saves the level put one step up.
# KWin's screen is a window on a virtual X server, whose pixels the harness reads (KWin's own
# screenshots need OpenGL): a "window" of the harness is the game's client area, "X,Y WxH".
# Given a scale, KWin's output is set to it as KDE's display settings set it, through KWin's output
# management, and the test is at_scale's instead: the native window told that scale, its client
# area found in device pixels, crisp or sharp, and the menu answering keys.
set -euo pipefail
# shellcheck source=tests/window/harness-desktops.sh
source "$(dirname "$0")/harness-desktops.sh" "$1" "$2" "$3" KWin kwin_wayland Xwayland \
    dbus-daemon gdbus jq
keys=$4/kwin-keys scaler=$4/kwin-scale scale=${5:-}
for client in "$keys" "$scaler"; do
    [ -x "$client" ] || fail "no $(basename "$client") in $4; the build makes it"
done

# KWin's window of the game, as "x y title-rows" of its client area, once it is a native window
# (no X window id, which KWin 6 no longer shows, and the app id's class, where an X window has
# Qt's capitalised one) of the client's size with KWin's title bar above it and no maximize;
# KWin 6 draws a border of a pixel around it all as well. A script of KWin's prints the window,
# on either route, into its log.
kwin_client_area() {
    local name="game$SRANDOM" id window
    cat >"$work/$name.js" <<JS
for (const w of workspace.windowList ? workspace.windowList() : workspace.clientList())
    if (w.resourceClass.toLowerCase() == "quenbarsnake")
        print("$name " + JSON.stringify({frame: w.frameGeometry, buffer: w.bufferGeometry,
            maximizable: w.maximizable, noBorder: w.noBorder, windowId: w.windowId,
            class: w.resourceClass}));
print("$name end");
JS
    id=$(kwin_call /Scripting Scripting.loadScript "$work/$name.js" "$name") || return 1
    id=${id//[^0-9]/}
    # KWin 6 keeps its scripts under /Scripting, 5.27 at the top.
    kwin_call "/Scripting/Script$id" Script.run >/dev/null 2>&1 ||
        kwin_call "/$id" Script.run >/dev/null || return 1
    kwin_call /Scripting Scripting.unloadScript "$name" >/dev/null || true
    grep -q "$name end" "$work/kwin.log" || return 1
    window=$(sed -n "s/^.*$name \({.*}\)\$/\1/p" "$work/kwin.log" | tail -1)
    saw "KWin's window of the game: ${window:-none}"
    jq -er --argjson w "$client_w" --argjson h "$client_h" 'select(.windowId == null
        and .class == "quenbarsnake" and .buffer.width == $w and .buffer.height == $h
        and .noBorder == false and .maximizable == false and .frame.y < .buffer.y
        and .frame.y + .frame.height >= .buffer.y + $h)
        | "\(.buffer.x) \(.buffer.y) \(.buffer.y - .frame.y)"' <<<"${window:-null}"
}
kwin_call() { gdbus call --session -d org.kde.KWin -o "$1" -m "org.kde.kwin.$2" "${@:3}"; }

# The harness's pictures come from KWin's screen, at the top left of the X server's.
screen_shot() { DISPLAY=$screen shoot root "$1" >/dev/null; }

# press WINDOW KEY...: each key through KWin's fake input, traced.
press() { traced_press kwin_key "${@:2}"; }
kwin_key() { WAYLAND_DISPLAY=kwin-test "$keys" "$1"; }

# KWin 6 takes --scale for the size of its window on the X server alone and tells its clients a
# scale of 1; its output management sets the output's scale on 5.27 and 6 alike. The screen's
# pixels stay the mode's, and its logical size shrinks.
set_output_scale() {
    WAYLAND_DISPLAY=kwin-test "$scaler" "$1" 2>"$work/kwin-scale.log" ||
        fail "KWin did not take the scale $1" "$(cat "$work/kwin-scale.log")"
}
# Whether KWin told the game of an output's scale above 1; what it told, wl_output's scale and
# Qt 6.8's fractional one in 120ths, is seen.
told_scaled() {
    local told event='(wl_output|wp_fractional_scale_v1)[@#][0-9]+\.(scale|preferred_scale)'
    told=$(grep -Eo "$event\\([0-9]+\\)" "$work/game.log" | sed 's/[@#][0-9]*//' | sort -u |
        tr '\n' ' ')
    told=${told% } && saw "KWin told the game: ${told:-no scale}"
    [[ $told =~ wl_output\.scale\(([2-9]|[1-9][0-9]+)\) ]] && echo "$told"
}

# The installed binary carries a file capability that a sandbox may refuse; a copy has none.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
start_session kwin
if [ -n "$scale" ]; then
    # A white root around KWin's screen, which holds no black inside of the board's.
    screen=$(start_x -screen 0 2048x1536x24 -wr)
    kwin=("$work/kwin_wayland" --x11-display "$screen" --width 1920 --height 1080)
else
    screen=$(start_x -screen 0 1024x768x24)
    kwin=("$work/kwin_wayland" --x11-display "$screen" --width 1024 --height 768)
fi
kwin+=(--socket kwin-test --no-lockscreen --no-global-shortcuts --xwayland)
# KWin 6 has no activities to leave out.
if "${kwin[0]}" --help 2>&1 | grep -q -- --no-kactivities; then kwin+=(--no-kactivities); fi
serve kwin session_started env KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
    QT_LOGGING_RULES=kwin_scripting=true "${kwin[@]}" "$session"
x=(DISPLAY="$(session_env kwin DISPLAY)" XAUTHORITY="$(session_env kwin XAUTHORITY)")
[ -z "$scale" ] || set_output_scale "$scale"
start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY=kwin-test WAYLAND_DEBUG=client "${x[@]}" "$game"
if [ -n "$scale" ]; then
    wait_for "no native window of the client's size with KWin's title bar" \
        kwin_client_area >/dev/null
    not_on_x "${x[@]#*=}"
    told=$(wait_for "KWin never told the game a scale above 1" told_scaled)
    at_scale kwin "$scale"
    echo "kwin: the game was told $told"
    echo "kwin test at scale $scale passed"
    exit 0
fi
framed_area KWin kwin_client_area
# Native, though an X display was named.
not_on_x "${x[@]#*=}"
echo "kwin: a native Wayland window, not on XWayland ${x[0]#*=}; KWin's title bar," \
    "without maximize, above its client area at $area"
plays_and_saves kwin "$area"
echo "kwin test passed"
