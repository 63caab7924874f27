# shellcheck shell=bash
# Steering snake 2 through keyboard groups of the X server, sourced after the harness: the locked
# group switched while a game runs, as a layout switcher does, and a record of the presses a
# window gets, by key code and by what they type in the group the server had at the press.
# xdotool cannot switch groups itself: around each key it sends, it locks the group it looks the
# key up in, the first for a key code, and then the one it found. So the presses here name what
# they type, which xdotool finds in the locked group, and the record shows the key code used.

# The build makes the group switcher among the window tests' clients, beside the pixel reader's.
# shellcheck disable=SC2154 # the harness's
_xkb_group="$(dirname "${_pixels[-1]}")/../window/clients/xkb-group"
[ -x "$_xkb_group" ] || fail "no group switcher at $_xkb_group; the build makes it"

# lock_group N: locks group n (0 the first) of the X server's keymap, and waits until it has it.
lock_group() {
    "$_xkb_group" "$1" >/dev/null || fail "could not lock group $1"
    wait_for "the X server did not lock group $1" _group_locked "$1" >/dev/null
}
_group_locked() {
    local group
    group=$("$_xkb_group") || group="none"
    saw "the X server's locked group: $group"
    [ "$group" = "$1" ]
}

# record_keys WINDOW: from now on, records the key presses the window gets; called in the test's
# shell. Until the record shows one, it presses Shift, which neither menu nor round heeds.
record_keys() {
    xev -id "$1" -event keyboard >"$(scratch)/keys.log" 2>&1 &
    at_exit kill "$!"
    wait_for "no key presses of window $1 recorded" _recording "$1"
}
_recording() {
    saw "no press recorded"
    [ -n "$(_presses)" ] && return 0
    press "$1" Shift_L
    return 1
}
# The presses recorded so far, one a line as "KEYCODE KEYSYM".
_presses() {
    sed -n '/^KeyPress/{n;n;s/.*keycode \([0-9]*\) (keysym [^,]*, \([^)]*\)).*/\1 \2/p}' \
        "$(scratch)/keys.log"
}

# press_typing WINDOW KEYSYM KEYCODE: presses the key that types the keysym in the locked group,
# and waits until the window has got it, failing unless it came by that key code.
press_typing() {
    local before got
    before=$(_presses | wc -l)
    press "$1" "$2"
    got=$(wait_for "window $1 did not get $2" _press_after "$before")
    [ "$got" = "$3 $2" ] || fail "$2 did not come by key code $3" "key code and keysym: $got"
}
_press_after() {
    local got
    got=$(_presses | sed -n "$(($1 + 1))p")
    saw "presses so far: $(_presses | tr '\n' ';')"
    [ -n "$got" ] && echo "$got"
}

# steer_through WINDOW X Y STEP...: in a two-player round just started in the window, its client
# area at (x, y), follows snake 2's head through the first tick, which takes it straight on, and
# then, right after each tick is seen, takes a step: it locks a group, presses a key and sees
# where the head goes at the next tick. A key pressed that early in a tick is handled before its
# end, however busy the machine. A step is "GROUP KEYSYM KEYCODE WAY": the key that types the
# keysym in that group, by that key code, and the way snake 2 should go.
steer_through() {
    local wid=$1 x=$2 y=$3 step group keysym keycode expected seen went column row
    shift 3
    seen=$(wait_for "no first tick of the round" head_step "$wid" magenta start "$x" "$y")
    read -r went column row <<<"$seen"
    [ "$went" = straight ] || fail "snake 2 went $went at the first tick, no key pressed"
    for step; do
        read -r group keysym keycode expected <<<"$step"
        lock_group "$group"
        press_typing "$wid" "$keysym" "$keycode"
        seen=$(wait_for "group $group, $keysym: no tick" \
            head_step "$wid" magenta "$column,$row" "$x" "$y")
        read -r went column row <<<"$seen"
        [ "$went" = "$expected" ] ||
            fail "group $group, key $keycode ($keysym): snake 2 went $went, not $expected"
        echo "group $group, key $keycode ($keysym): $went"
    done
}
