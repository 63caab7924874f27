# shellcheck shell=bash
# KWin of the test's own, sourced after the harness and harness-desktops.sh: its screen is a
# window on a virtual X server of the test's own, with its XWayland and a session bus of its own.
# Keys come from kwin-keys (KWin's fake-input protocol), which KWin opens to any client here, as
# it runs without its permission checks; the window list from a KWin script, and pixels from the
# virtual X server. KWin's screenshot service needs OpenGL, which KWin 6 has only with a GPU.
#   source harness-kwin.sh CLIENTS-FOLDER
#
# Here a "window" of the harness is the place of the game's client area on KWin's screen, as
# "X,Y WxH": press and screen_shot below serve the harness's X functions, so that its menu, level
# and tick checks work on KWin's screen.

_kwin_clients=$1
[ -x "$_kwin_clients/kwin-keys" ] || fail "no kwin-keys in $_kwin_clients; the build makes it"
_kwin_scripts=0

# start_kwin: KWin with its XWayland; returns once the session it starts has the X display.
# KWin's log is kept in the output folder, and KWin is stopped at exit.
start_kwin() {
    local work kwin
    work=$(scratch)
    # The installed binary carries a file capability that a sandbox may refuse; a copy has none.
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    x_sockets_folder
    session_bus kwin-bus
    _kwin_screen=$(start_x -screen 0 1024x768x24)
    kwin=("$work/kwin_wayland" --x11-display "$_kwin_screen" --width 1024 --height 768
        --socket kwin-test --no-lockscreen --no-global-shortcuts --xwayland)
    # KWin 6 has no activities to leave out.
    if "$work/kwin_wayland" --help 2>&1 | grep -q -- --no-kactivities; then
        kwin+=(--no-kactivities)
    fi
    serve kwin _kwin_session env KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        QT_LOGGING_RULES=kwin_scripting=true "${kwin[@]}" "$(session_program kwin-session)"
}
_kwin_session() { [ -n "$(session_env kwin-session WAYLAND_DISPLAY)" ]; }

# kwin_x DISPLAY|XAUTHORITY: what KWin handed its session for its XWayland.
kwin_x() { session_env kwin-session "$1"; }

# kwin_start_game PROGRAM: the game on KWin, with KWin's XWayland named beside it.
kwin_start_game() {
    start_game -u QT_QPA_PLATFORM WAYLAND_DISPLAY=kwin-test DISPLAY="$(kwin_x DISPLAY)" \
        XAUTHORITY="$(kwin_x XAUTHORITY)" "$1"
}

# kwin_windows: KWin's windows, one JSON object a line, as a script of KWin prints them into its
# log: class, process, frame and buffer (for a Wayland window its surface, the client area),
# whether it may be maximized and whether it has a title bar; windowId only for X11 windows.
kwin_windows() {
    local name script id
    _kwin_scripts=$((_kwin_scripts + 1))
    name="windows$_kwin_scripts"
    script="$(scratch)/$name.js"
    cat >"$script" <<JS
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (const w of windows)
    print("$name " + JSON.stringify({class: w.resourceClass, pid: w.pid, frame: w.frameGeometry,
        buffer: w.bufferGeometry, maximizable: w.maximizable, noBorder: w.noBorder,
        windowId: w.windowId}));
print("$name end");
JS
    id=$(_kwin_scripting loadScript "$script" "$name" | tr -dc 0-9) || return 1
    # KWin 6 keeps its scripts under /Scripting, 5.27 at the top.
    _kwin_call "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
        _kwin_call "/$id" org.kde.kwin.Script.run >/dev/null || return 1
    _kwin_scripting unloadScript "$name" >/dev/null || true
    grep -q "$name end" "$(scratch)/kwin.log" || return 1
    sed -n "s/^.*$name \({.*}\)\$/\1/p" "$(scratch)/kwin.log"
}
_kwin_call() { gdbus call --session -d org.kde.KWin -o "$1" -m "$2" "${@:3}"; }
_kwin_scripting() { _kwin_call /Scripting "org.kde.kwin.Scripting.$1" "${@:2}"; }

# screen_shot FILE: KWin's screen, a window at the top left of the X server's, into the file.
screen_shot() { DISPLAY=$_kwin_screen shoot root "$1" >/dev/null; }
# press WINDOW KEY...: the keys, through KWin's fake input.
press() { WAYLAND_DISPLAY=kwin-test "$_kwin_clients/kwin-keys" "${@:2}"; }
