# shellcheck shell=bash
# Steering snake 2 through the X server's keyboard groups, sourced after the harness. Around each
# key it sends, xdotool locks the group it looks the key up in, the first for a key code, and then
# the one it found; so the presses here name what they type in the group locked, and the window's
# record of presses shows the key code they came by.

# The group switcher, among the window tests' clients the build makes beside the pixel reader's.
# shellcheck disable=SC2154 # the harness's
_xkb_group="$(dirname "${_pixels[-1]}")/../window/clients/xkb-group"
[ -x "$_xkb_group" ] || fail "no group switcher at $_xkb_group; the build makes it"

# lock_group N: locks group n (0 the first) of the X server's keymap, as a layout switcher does;
# the switcher's answer comes after the server has it.
lock_group() {
    local group
    group=$("$_xkb_group" "$1") || group="none"
    [ "$group" = "$1" ] || fail "the X server did not lock group $1" "its locked group: $group"
}

# record_keys WINDOW: records the key presses the window gets from now on; called in the test's
# shell. It presses Shift, which neither menu nor round heeds, until the record shows one.
record_keys() {
    xev -id "$1" -event keyboard >"$(scratch)/keys.log" 2>&1 &
    at_exit kill "$!"
    wait_for "no key presses of window $1 recorded" _recording "$1"
}
_recording() {
    [ -n "$(_presses)" ] && return 0
    press "$1" Shift_L
    saw "no press recorded, and Shift pressed"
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
    saw "presses so far: $(_presses | tr '\n' ';')"
    _presses | sed -n "$(($1 + 1))p" | grep .
}

# steer_through WINDOW X Y STEP...: in a two-player round just started, its client area at (x, y),
# snake 2 goes straight at the first tick; right after each tick seen, a step "GROUP KEYSYM KEYCODE
# WAY" locks the group and presses the key, and the head must go that way at the next tick. On a
# busy machine a tick may come between the look and the press: the head then turns at that tick or,
# had the window the press only after it, at the one after, never later.
steer_through() {
    local wid=$1 x=$2 y=$3 step group keysym keycode expected seen went column row
    shift 3
    seen=$(wait_for "no first tick of the round" head_step "$wid" magenta start "$x" "$y")
    read -r went column row <<<"$seen"
    [ "$went" = straight ] ||
        fail "snake 2 went $went at the first tick, no key pressed" "head: $seen"
    for step; do
        read -r group keysym keycode expected <<<"$step"
        lock_group "$group"
        press_typing "$wid" "$keysym" "$keycode"
        went=""
        if ! _no_tick_since "$wid" "$column,$row" "$x" "$y"; then
            seen=$(wait_for "no tick after a late press" _moved_on "$wid" "$column $row" "$x" "$y")
            read -r went column row <<<"$seen"
            echo "group $group, $keysym: a tick came by the time the press was seen; it went $went"
        fi
        if [ "$went" != "$expected" ]; then
            seen=$(wait_for "group $group, $keysym: no tick" \
                head_step "$wid" magenta "$column,$row" "$x" "$y")
            read -r went column row <<<"$seen"
        fi
        [ "$went" = "$expected" ] ||
            fail "group $group, key $keycode ($keysym): snake 2 went $went, not $expected" \
                "head: $seen"
        echo "group $group, key $keycode ($keysym): $went"
    done
}
# _moved_on WINDOW "COLUMN ROW" X Y: whether snake 2's head is elsewhere now, right after a tick
# as the look is repeated until it is; prints "WAY COLUMN ROW".
_moved_on() {
    head_step "$1" magenta anywhere "$3" "$4" >/dev/null && [ "${_answer#* }" != "$2" ] &&
        echo "$_answer"
}
# _no_tick_since WINDOW FROM X Y: whether the window still shows snake 2's head at FROM.
_no_tick_since() {
    local picture status=0
    picture=$(shoot "$1") || return 1
    reader step "$picture" "$3" "$4" magenta "$2" >/dev/null || status=$?
    [ "$status" = 1 ]
}
