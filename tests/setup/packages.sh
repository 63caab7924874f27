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

# setup SET [NAME=VALUE...]: runs the copy as root, with all missing, clang 19 and sudo refusing,
# unless told otherwise. Its status goes to $status, its output to $work/out.
setup() {
    local set=$1
    shift
    rm -rf "$work/log" "$work/tree/build"
    mkdir "$work/log"
    status=0
    env PATH="$work/bin:$PATH" FAKE_LOG="$work/log" FAKE_INSTALLED=no FAKE_APT_FAILS=no \
        FAKE_UNKNOWN="" FAKE_SUDO=no FAKE_UID=0 FAKE_CLANG="Debian clang version 19.1.7 (3+b1)" \
        "$@" bash "$work/tree/tools/setup.sh" "$set" >"$work/out" 2>&1 || status=$?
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
test_tools='gtest|gmock|benchmark|valgrind|xvfb|xdotool|imagemagick|x11-|xauth|weston'
test_tools+='|desktop-file|appstream|glib|clang'
if installs | grep -E "$test_tools"; then fail "game: asks for the test tools above"; fi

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

[ "$failures" = 0 ] || exit 1
echo "setup packages: all cases passed"
