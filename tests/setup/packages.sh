#!/usr/bin/env bash
# shellcheck disable=SC2016  # the stand-ins expand their variables when they run
# What tools/setup.sh asks apt for, on a machine where dpkg reports every package missing: a copy
# of the script runs with stand-ins for dpkg-query, apt-get, apt-cache, sudo, id and clang first
# on the PATH, which record how they were called. Then, without apt, what it names missing.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/tools" "$work/bin" "$work/all" "$work/sys" "$work/qt/platforms" "$work/qt-x11/platforms"
cp "$source/tools/setup.sh" "$source/tools/steps.sh" "$source/tools/packages.list" "$work/tree/tools/"
failures=0
fail() { echo "FAIL: $*" >&2 && failures=$((failures + 1)); }

# stand_in FOLDER NAME SCRIPT: a program of that name in $work/FOLDER that runs the script.
stand_in() { printf '#!/bin/sh\n%s\n' "$3" >"$work/$1/$2" && chmod +x "$work/$1/$2"; }
# dpkg names a package that may be installed for several architectures with this machine's.
stand_in bin dpkg-query '[ "$FAKE_INSTALLED" = yes ] || exit 1; shift 2
for p; do case " $FAKE_MULTIARCH " in *" $p "*) p=$p:amd64 ;; esac; echo "install ok installed $p"; done'
stand_in bin dpkg '[ "$1" = --print-architecture ] && echo amd64'
stand_in bin apt-get 'echo "${FAKE_SUDONE:+sudo }DEBIAN_FRONTEND=$DEBIAN_FRONTEND $*" >>"$FAKE_LOG"
[ "$1" = install ] && [ "$FAKE_APT_FAILS" = yes ] && { echo "E: the archive is broken"; exit 100; }; exit 0'
# apt has never heard of a name in FAKE_UNKNOWN, and has no version of one in FAKE_VIRTUAL.
stand_in bin apt-cache 'if [ "$1" = policy ]; then shift; for p; do candidate=1.0
    case " $FAKE_UNKNOWN " in *" $p "*) continue ;; esac
    case " $FAKE_VIRTUAL " in *" $p "*) candidate="(none)" ;; esac
    printf "%s:\n  Installed: (none)\n  Candidate: %s\n" "$p" "$candidate"; done; fi
[ "$1 $2" != "depends clang" ] || [ -z "$FAKE_APT_CLANG" ] || echo "  Depends: clang-$FAKE_APT_CLANG"'
stand_in bin sudo '[ "$FAKE_SUDO" = yes ] && [ "$1" = -n ] ||
    { echo "sudo: a password is required" >&2; exit 1; }
shift; FAKE_SUDONE=yes exec "$@"'
stand_in bin id 'echo "$FAKE_UID"'
stand_in bin clang '[ "$FAKE_CLANG" != none ] || exit 127; echo "$FAKE_CLANG"; echo "Target: x86_64-pc-linux-gnu"'
for version in 12 13 14; do printf 'ID=debian\nVERSION_ID="%s"\n' "$version" >"$work/debian-$version"; done
printf 'ID=debian\nVERSION_CODENAME=sid\n' >"$work/sid"
printf 'ID=ubuntu\nID_LIKE=debian\nVERSION_ID="24.04"\n' >"$work/ubuntu"

# run SET ENV...: runs the copy for the set under `env ENV...`, its status to $status, output to out.
run() { status=0; env "${@:2}" bash "$work/tree/tools/setup.sh" "$1" >"$work/out" 2>&1 || status=$?; }
test_names=$(awk '$1 ~ /^(build|test)(:|$)/ { print $2 }' "$source/tools/packages.list" | tr '\n' ' ')

# Each case runs the copy as root on Debian 12, with all missing, clang 19, sudo refusing and apt
# set to ask, unless its settings (NAME=VALUE;...) say otherwise ("FAKE_CLANG=none": no clang
# here; FAKE_APT_CLANG: the version apt would install). Then: whether it ends well (0) or not (1),
# the names asked for ("none": apt not run at all), those not, the name installed last and a
# pattern found in its output or in what apt was asked. Whenever apt runs, its lists are updated
# first, once, every call is unattended, and all is installed in one call.
while IFS='|' read -r set settings ends asked unasked last says; do
    rm -rf "$work/tree/build" && : >"$work/apt"
    IFS=';' read -ra settings <<<"$settings"
    run "$set" PATH="$work/bin:$PATH" FAKE_LOG="$work/apt" SETUP_OS_RELEASE="$work/debian-12" \
        DEBIAN_FRONTEND=dialog FAKE_INSTALLED=no FAKE_MULTIARCH="" FAKE_APT_FAILS=no FAKE_UNKNOWN="" FAKE_VIRTUAL="" \
        FAKE_SUDO=no FAKE_UID=0 \
        FAKE_CLANG="Debian clang version 19.1.7 (3+b1)" FAKE_APT_CLANG="" "${settings[@]}"
    seen="$set ${settings[*]}: status $status, output: $(cat "$work/out"); apt asked: $(cat "$work/apt")"
    [ "$((status != 0))" = "$ends" ] || fail "$seen; should end with $ends"
    [ ! -s "$work/apt" ] || [ "$(grep -n ' update$' "$work/apt" | cut -d: -f1)" = 1 ] ||
        fail "$seen; not one update first"
    ! grep -vE '^(sudo )?DEBIAN_FRONTEND=noninteractive (update|install -y --no-install-recommends .*)$' \
        "$work/apt" || fail "$seen; apt asked the above otherwise"
    [ "$asked" != none ] || [ ! -s "$work/apt" ] || fail "$seen; apt was run"
    [ "$(grep -c ' install ' "$work/apt")" -le 1 ] || fail "$seen; apt installed in more than one call"
    # The names apt-get install was asked for, one a line.
    installs=$(sed -n 's/.* install -y --no-install-recommends //p' "$work/apt" | tr ' ' '\n')
    for p in ${asked/none/}; do grep -qx -- "$p" <<<"$installs" || fail "$seen; $p not asked for"; done
    for p in $unasked; do ! grep -qx -- "$p" <<<"$installs" || fail "$seen; $p asked for"; done
    [ -z "$last" ] || [ "$(tail -n 1 "$work/apt" | sed 's/.* //')" = "$last" ] || fail "$seen; $last not last"
    [ -z "$says" ] || grep -qE -- "$says" "$work/out" "$work/apt" || fail "$seen; nothing like $says"
done <<CASES
game||0|cmake g++ ninja-build pkg-config qt6-base-dev qt6-qpa-plugins qt6-wayland fonts-open-sans|$test_names||
arm64||0|crossbuild-essential-arm64 qt6-base-dev-tools qemu-user qt6-base-dev:arm64 pkgconf:arm64|qt6-base-dev valgrind mmdebstrap||
test||0|qt6-base-dev libgtest-dev libbenchmark-dev xvfb clang sway|labwc|libclang-rt-19-dev|
build||0|qt6-base-dev libgtest-dev libbenchmark-dev clang libwayland-bin valgrind weston|xvfb sway mutter xdotool|libclang-rt-19-dev|
test|FAKE_CLANG=Ubuntu clang version 18.1.3 (1ubuntu1)|0|clang||libclang-rt-18-dev|
test|FAKE_CLANG=clang version 21.0.0git|0|clang||libclang-rt-21-dev|
test|SETUP_OS_RELEASE=$work/debian-13|0|sway labwc|||
test|SETUP_OS_RELEASE=$work/debian-14|0|labwc|||
test|SETUP_OS_RELEASE=$work/sid|0|labwc|||
test|SETUP_OS_RELEASE=$work/ubuntu|0|sway|labwc||
game|SETUP_OS_RELEASE=$work/debian-13|0||labwc||
test|FAKE_CLANG=none;FAKE_APT_CLANG=14|0|clang qt6-base-dev libclang-rt-14-dev||libclang-rt-14-dev|
test|FAKE_CLANG=none|1||clang qt6-base-dev||cannot tell the version of clang
test|FAKE_UNKNOWN=libclang-rt-19-dev|1||clang libclang-rt-19-dev||libclang-rt-19-dev.*sanitizers
game|FAKE_UNKNOWN=qt6-wayland|1||qt6-wayland cmake||qt6-wayland.*Wayland
game|FAKE_VIRTUAL=fonts-open-sans|1||fonts-open-sans cmake||fonts-open-sans.*font
game|FAKE_UID=1000;FAKE_SUDO=yes|0|qt6-base-dev|||^sudo DEBIAN_FRONTEND=noninteractive install
game|FAKE_UID=1000|1|none|||^  apt-get install --no-install-recommends .*qt6-base-dev
game|FAKE_APT_FAILS=yes|1||||^    E: the archive is broken$
game|FAKE_APT_FAILS=yes|1||||^The whole log: .*/tree/build/setup.log$
test|FAKE_INSTALLED=yes|0|none|||^packages: all that the game and its tests need is installed$
test|FAKE_INSTALLED=yes;FAKE_MULTIARCH=libgl-dev qt6-base-dev|0|none|||is installed$
CASES

# Without apt: the needs in plain words, checked with what is on the PATH. The PATH holds only
# the shell's basic tools and, case by case, stand-ins for the needs present.
for tool in bash env dirname sed grep cat; do ln -s "$(command -v "$tool")" "$work/sys/$tool"; done
touch "$work/qt/platforms/libqxcb.so" "$work/qt/platforms/libqwayland-generic.so" \
    "$work/qt-x11/platforms/libqxcb.so"
for tool in c++ clang; do stand_in all "$tool" 'cat >/dev/null'; done
stand_in all cmake 'echo "cmake version ${FAKE_CMAKE:-3.25.1}"'
stand_in all pkg-config 'for m; do case " $FAKE_NO_MODULES " in *" $m "*) exit 1 ;; esac; done'
stand_in all qtpaths6 "echo \"\${FAKE_QT:-$work/qt}\""
stand_in all fc-list 'echo "Open Sans"'
for tool in ninja valgrind time strace Xvfb xauth xdotool convert xprop xwininfo xdpyinfo \
    setxkbmap xkbcomp weston sway grim wtype jq kwin_wayland Xwayland dbus-daemon gdbus mutter \
    pipewire pw-link gst-launch-1.0 wayland-scanner desktop-file-validate appstreamcli gio \
    shellcheck git xsettingsd mmdebstrap bwrap newuidmap newgidmap; do
    stand_in all "$tool" 'exit 0'
done
everything=$(cd "$work/all" && echo *)
kwin="KWin with Xwayland, dbus-daemon and gdbus"
protocols="wayland-scanner and KWin's protocols, for building the KWin clients"
plugins="Qt 6's X11 platform plugin|Qt 6's Wayland platform plugin"
modules="Qt 6 Widgets, for building against|xkbcommon with its X11 part, for building against"
modules+="|xcb with its keyboard part, for building against|wayland-client, for building against"
# Each case: the set, the stand-ins left out, the settings (NAME=VALUE words), and the needs then
# named missing, in order.
while IFS='|' read -r set absent settings missing; do
    rm -rf "$work/have" && mkdir "$work/have"
    present=()
    for tool in $everything; do [[ " $absent " == *" $tool "* ]] || present+=("$work/all/$tool"); done
    [ ${#present[@]} = 0 ] || ln -s "${present[@]}" "$work/have/"
    # shellcheck disable=SC2086  # the settings are words
    run "$set" -i PATH="$work/have:$work/sys" $settings
    seen="no apt, $set without ${absent:-nothing} $settings: status $status: $(cat "$work/out")"
    (((status != 0) == (${#missing} > 0))) || fail "$seen; should end with 0 only when nothing is missing"
    [ -n "$missing" ] || grep -q "^packages: no apt here; all that" "$work/out" || fail "$seen; not all there"
    [ "$(sed -n 's/^  missing: //p' "$work/out")" = "$(tr '|' '\n' <<<"$missing")" ] ||
        fail "$seen; missing should be: $missing"
    # Below the first line only what is missing, then what is there.
    awk 'NR > 1 && !/^  missing: / || p { p = 1; bad = bad || !/^  present: / } END { exit bad }' "$work/out" ||
        fail "$seen; more than what is missing, then what is there"
done <<CASES
game|||
test|||
game||FAKE_CMAKE=4.1.2|
game|$everything||a C++20 compiler|CMake 3.25 or later|Ninja|pkg-config|$modules|$plugins|the Open Sans font
game|c++ ninja||a C++20 compiler|Ninja
game||FAKE_CMAKE=3.24.3|CMake 3.25 or later
game|qtpaths6||$plugins
game||FAKE_QT=$work/qt-x11|Qt 6's Wayland platform plugin
game|pkg-config||pkg-config|$modules
game||FAKE_NO_MODULES=xcb-xkb|xcb with its keyboard part, for building against
test||FAKE_NO_MODULES=gtest|GoogleTest, GoogleMock, Benchmark and Xlib, for building against
game|fc-list||the Open Sans font
test|weston clang||clang with its sanitizer and fuzzer runtime|Weston
build|weston Xwayland||
build|clang||clang with its sanitizer and fuzzer runtime
test|time xprop||valgrind, GNU time and strace|the X11 utilities xprop, xwininfo and xdpyinfo
test|strace||valgrind, GNU time and strace
test|wtype||sway, grim, wtype and jq
test|Xwayland pw-link||$kwin|Mutter, pipewire, pw-link and gst-launch-1.0
test|wayland-scanner||$protocols
build|wayland-scanner||$protocols
test||SETUP_PROTOCOLS=$work|$protocols
systems|||
systems|bwrap newgidmap||bubblewrap|newuidmap and newgidmap
arm64|||apt, for the Debian packages of the cross build
CASES

[ "$failures" = 0 ] || exit 1
echo "setup packages: all cases passed"
