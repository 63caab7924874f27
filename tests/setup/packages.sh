#!/usr/bin/env bash
# shellcheck disable=SC2016  # the stand-ins expand their variables when they run
# What tools/setup.sh asks apt for, on a machine where dpkg reports every package missing: a copy
# of the script runs with stand-ins for dpkg-query, apt-get, apt-cache, sudo, id and clang first
# on the PATH, which record how they were called.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/tools" "$work/bin"
cp "$source/tools/setup.sh" "$source/tools/steps.sh" "$source/tools/packages.list" "$work/tree/tools/"

stand_in() {
    printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
stand_in dpkg-query '[ "$FAKE_INSTALLED" = yes ] && printf "install ok installed"; exit 0'
stand_in apt-get 'echo "DEBIAN_FRONTEND=$DEBIAN_FRONTEND $*" >>"$FAKE_LOG/apt"
[ "$1" = install ] && [ "$FAKE_APT_FAILS" = yes ] && { echo "E: the archive is broken"; exit 100; }
exit 0'
stand_in apt-cache 'case " $FAKE_UNKNOWN " in *" $2 "*) exit 100 ;; esac'
stand_in sudo '[ "$FAKE_SUDO" = yes ] || { echo "sudo: a password is required" >&2; exit 1; }
echo "$*" >>"$FAKE_LOG/sudo"
shift
exec "$@"'
stand_in id 'echo "$FAKE_UID"'
stand_in clang 'echo "$FAKE_CLANG"; echo "Target: x86_64-pc-linux-gnu"'

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The os-release files of a few releases, by name.
release_file() {
    case $1 in
    bookworm) printf 'ID=debian\nVERSION_ID="12"\n' ;;
    trixie) printf 'ID=debian\nVERSION_ID="13"\n' ;;
    forky) printf 'ID=debian\nVERSION_ID="14"\n' ;;
    sid) printf 'ID=debian\nVERSION_CODENAME=sid\n' ;;
    ubuntu) printf 'ID=ubuntu\nID_LIKE=debian\nVERSION_ID="24.04"\n' ;;
    esac >"$work/$1.os-release"
    echo "$work/$1.os-release"
}

# setup SET [NAME=VALUE...]: runs the copy as root on Debian 12, with all missing, clang 19 and
# sudo refusing, unless told otherwise. Its status goes to $status, its output to $work/out.
setup() {
    local set=$1
    shift
    rm -rf "$work/log" "$work/tree/build"
    mkdir "$work/log"
    status=0
    env PATH="$work/bin:$PATH" FAKE_LOG="$work/log" FAKE_INSTALLED=no FAKE_APT_FAILS=no \
        FAKE_UNKNOWN="" FAKE_SUDO=no FAKE_UID=0 FAKE_CLANG="Debian clang version 19.1.7 (3+b1)" \
        SETUP_OS_RELEASE="$(release_file bookworm)" "$@" bash "$work/tree/tools/setup.sh" "$set" >"$work/out" 2>&1 || status=$?
    touch "$work/log/apt"
}
# The names one call of apt-get install asked for, one a line.
installs() { sed -n 's/.* install -y --no-install-recommends //p' "$work/log/apt" | tr ' ' '\n'; }

# The game's set: the build tools, Qt with the X11 and Wayland plugins and the font, and no tool
# that only the tests use.
setup game
[ "$status" = 0 ] || fail "game: status $status"
[ "$(head -n 1 "$work/log/apt")" = "DEBIAN_FRONTEND=noninteractive update" ] || fail "game: no update first"
grep -q "^DEBIAN_FRONTEND=noninteractive install -y --no-install-recommends " "$work/log/apt" ||
    fail "game: install not unattended"
for p in cmake g++ ninja-build pkg-config qt6-base-dev qt6-qpa-plugins qt6-wayland fonts-open-sans; do
    installs | grep -qx -- "$p" || fail "game: $p not asked for"
done
if installs | grep -xFf <(awk '$1 ~ /^test(:|$)/ { print $2 }' "$source/tools/packages.list"); then
    fail "game: asks for the test tools above"
fi

# The cross build's set: the cross compilers and Qt's tools for this machine, the libraries for
# arm64 by their multiarch names, and none of the other sets' names.
setup arm64
[ "$status" = 0 ] || fail "arm64: status $status"
for p in crossbuild-essential-arm64 qt6-base-dev-tools qemu-user qt6-base-dev:arm64 pkgconf:arm64; do
    installs | grep -qx -- "$p" || fail "arm64: $p not asked for"
done
if installs | grep -qx -e qt6-base-dev -e valgrind -e mmdebstrap; then
    fail "arm64: asks for another set's packages: $(installs | tr '\n' ' ')"
fi

# The test set on top, and last the clang runtime of the clang that is installed.
while IFS='|' read -r version runtime; do
    setup test FAKE_CLANG="$version"
    [ "$status" = 0 ] || fail "test with '$version': status $status"
    for p in qt6-base-dev libgtest-dev libbenchmark-dev xvfb clang; do
        installs | grep -qx -- "$p" || fail "test: $p not asked for"
    done
    last=$(tail -n 1 "$work/log/apt")
    [ "${last##* }" = "$runtime" ] || fail "'$version' installs last: $last, not $runtime"
done <<'VERSIONS'
Debian clang version 19.1.7 (3+b1)|libclang-rt-19-dev
Ubuntu clang version 18.1.3 (1ubuntu1)|libclang-rt-18-dev
clang version 21.0.0git|libclang-rt-21-dev
VERSIONS

# A line of a set limited to Debian 13 and later: asked for there, on testing and unstable, which
# name no version, and on releases after 13; not on Debian 12, nor on another distribution, nor
# for another set.
while read -r set release wanted; do
    setup "$set" SETUP_OS_RELEASE="$(release_file "$release")"
    [ "$status" = 0 ] || fail "$set on $release: status $status"
    installs | grep -qx sway || [ "$set" = game ] || fail "$set on $release: sway not asked for"
    asked=no
    if installs | grep -qx labwc; then asked=yes; fi
    [ "$asked" = "$wanted" ] || fail "$set on $release: labwc asked for: $asked, not $wanted"
done <<'RELEASES'
test bookworm no
test trixie yes
test forky yes
test sid yes
test ubuntu no
game trixie no
RELEASES

# A name apt does not know stops before apt is asked to install anything of that step, naming
# the package and what it is for.
while read -r set unknown purpose; do
    setup "$set" FAKE_UNKNOWN="$unknown"
    [ "$status" != 0 ] || fail "unknown $unknown: status 0"
    grep -q "$unknown.*$purpose" "$work/out" || fail "unknown $unknown: $(cat "$work/out")"
    if installs | grep -qx -- "$unknown"; then fail "unknown $unknown was asked for"; fi
done <<'UNKNOWN'
test libclang-rt-19-dev sanitizers
game qt6-wayland Wayland
UNKNOWN

# Without root: sudo when it needs no password, else the line to run by hand and no apt at all.
setup game FAKE_UID=1000 FAKE_SUDO=yes
[ "$status" = 0 ] || fail "sudo: status $status"
grep -q "^-n env DEBIAN_FRONTEND=noninteractive apt-get install" "$work/log/sudo" ||
    fail "sudo: install not through sudo -n"
setup game FAKE_UID=1000
[ "$status" != 0 ] || fail "no sudo: status 0"
grep -q "^  apt-get install --no-install-recommends .*qt6-base-dev" "$work/out" ||
    fail "no sudo: no line to install by hand: $(cat "$work/out")"
[ ! -s "$work/log/apt" ] || fail "no sudo: apt was run"

# A failing install shows the end of its log and where the log is.
setup game FAKE_APT_FAILS=yes
[ "$status" != 0 ] || fail "failing apt: status 0"
grep -q "E: the archive is broken" "$work/out" && grep -q "tree/build/setup.log" "$work/out" ||
    fail "failing apt: $(cat "$work/out")"

# Nothing missing: apt is not asked at all.
setup test FAKE_INSTALLED=yes
[ "$status" = 0 ] && [ ! -s "$work/log/apt" ] || fail "all installed: status $status, apt asked"

# Without apt: the needs in plain words, checked with what is on the PATH. The PATH holds only
# the shell's basic tools and, case by case, stand-ins for the needs present.
mkdir -p "$work/sys" "$work/all" "$work/qt/platforms" "$work/qt-x11/platforms"
for tool in bash env dirname sed grep cat; do ln -s "$(command -v "$tool")" "$work/sys/$tool"; done
touch "$work/qt/platforms/libqxcb.so" "$work/qt/platforms/libqwayland-generic.so" \
    "$work/qt-x11/platforms/libqxcb.so"
present() { printf '#!/bin/sh\n%s\n' "$2" >"$work/all/$1" && chmod +x "$work/all/$1"; }
for tool in c++ clang; do present "$tool" 'cat >/dev/null'; done
present cmake 'echo "cmake version ${FAKE_CMAKE:-3.25.1}"'
present pkg-config 'exit 0'
present qtpaths6 "echo \"\${FAKE_QT:-$work/qt}\""
present fc-list 'echo "Open Sans"'
for tool in ninja valgrind time Xvfb xauth xdotool convert xprop xwininfo xdpyinfo setxkbmap \
    xkbcomp weston sway grim wtype jq desktop-file-validate appstreamcli gio; do
    present "$tool" 'exit 0'
done
# setup_without_apt SET SETTINGS TOOL...: runs the copy with the settings (NAME=VALUE words) and
# only the named stand-ins present.
setup_without_apt() {
    local set=$1 settings=$2 tool
    shift 2
    rm -rf "$work/have"
    mkdir "$work/have"
    for tool in "$@"; do ln -s "$work/all/$tool" "$work/have/$tool"; done
    status=0
    # shellcheck disable=SC2086  # the settings are words
    env -i PATH="$work/have:$work/sys" $settings bash "$work/tree/tools/setup.sh" "$set" >"$work/out" 2>&1 ||
        status=$?
}
everything=$(ls "$work/all")
game_words='a C++20 compiler|CMake 3.25|Ninja|pkg-config|Qt 6 Widgets|X11 platform plugin'
game_words+='|Wayland platform plugin|xkbcommon|xcb|wayland-client|Open Sans'
# Each case: the set, the stand-ins left out, their settings, and the needs then named missing.
while IFS='|' read -r set absent settings words; do
    # shellcheck disable=SC2046  # the tools present are words
    setup_without_apt "$set" "$settings" $(grep -vxF -f <(tr ' ' '\n' <<<"${absent:-none}") <<<"$everything")
    missing=$(sed -n 's/^  missing: //p' "$work/out")
    if [ -z "$words" ]; then
        [ "$status" = 0 ] && grep -q "no apt here; all that" "$work/out" ||
            fail "no apt, $set, all there: status $status: $(cat "$work/out")"
        continue
    fi
    [ "$status" != 0 ] || fail "no apt, $set without $absent $settings: status 0"
    expected=$(tr '|' '\n' <<<"$words")
    [ "$(grep -cFf <(echo "$expected") <<<"$missing")" = "$(wc -l <<<"$missing")" ] &&
        [ "$(wc -l <<<"$expected")" = "$(wc -l <<<"$missing")" ] ||
        fail "no apt, $set without $absent $settings: missing should be $words: $(cat "$work/out")"
    # What is missing comes first, then what is there.
    awk '/^  present: / { p = 1 } /^  missing: / && p { bad = 1 } END { exit bad }' "$work/out" ||
        fail "no apt, $set: missing not first: $(cat "$work/out")"
done <<CASES
game|||
test|||
game||FAKE_CMAKE=4.1.2|
game|$(tr '\n' ' ' <<<"$everything")||$game_words
game|c++ ninja||a C++20 compiler|Ninja
game||FAKE_CMAKE=3.24.3|CMake 3.25
game|qtpaths6||X11 platform plugin|Wayland platform plugin
game||FAKE_QT=$work/qt-x11|Wayland platform plugin
game|pkg-config||pkg-config|Qt 6 Widgets|xkbcommon|xcb|wayland-client
game|fc-list||Open Sans
test|weston clang||Weston|clang with its sanitizer
test|time xprop||GNU time|X11 utilities
test|wtype||sway, grim, wtype and jq
CASES

[ "$failures" = 0 ] || exit 1
echo "setup packages: all cases passed"
