#!/usr/bin/env bash
# Installs the missing Debian packages of one set of tools/packages.list, asking nothing, through
# sudo when not root, with apt's output in build/setup.log: "game" to build and start the game,
# "build" for that and building the suite, "test" for all of it and running the suite, "systems"
# for tools/suite-in-debian.sh, "arm64" inside its arm64 system. Without apt it checks that what
# the set needs is there, naming what is not.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/steps.sh

case ${1:-} in
game) sets=" game " why="the game needs" ;;
build) sets=" game build " why="the game and its tests need to be built" ;;
test) sets=" game build test " why="the game and its tests need" ;;
systems) sets=" systems " why="tools/suite-in-debian.sh needs" ;;
arm64) sets=" arm64 " why="the arm64 cross build needs" ;;
*) echo "usage: tools/setup.sh game|build|test|systems|arm64" >&2 && exit 2 ;;
esac

# stop WHY [LINE...]: ends the script, saying why, with the lines below that.
stop() { { echo "setup: $1" && [ $# = 1 ] || printf '%s\n' "${@:2}"; } >&2; exit 1; }

# Without apt, what each set needs, in words any distribution knows, and a test of whether it is.
have() { type -P "$@" >/dev/null; }
# compiles COMPILER FLAG...: whether the compiler builds a program from the source on its input.
compiles() { "$@" - -o /dev/null 2>/dev/null; }
cxx20() {
    local c
    for c in "${CXX:-c++}" g++ clang++; do compiles "$c" -std=c++20 -x c++ <<<'int main() {}' && return; done
}
cmake_3_25() { [[ $(cmake --version 2>/dev/null) =~ version\ ([0-9]+)\.([0-9]+) ]] &&
    ((BASH_REMATCH[1] * 100 + BASH_REMATCH[2] >= 325)); }
module() { have pkg-config && pkg-config --exists "$@"; }
plugins() { { qtpaths6 --query QT_INSTALL_PLUGINS || qtpaths --query QT_INSTALL_PLUGINS; } 2>/dev/null; }
plugin() { compgen -G "$(plugins)/platforms/$1*.so" >/dev/null; }
fuzzes() { compiles clang -fsanitize=address,undefined,fuzzer -x c \
    <<<'int LLVMFuzzerTestOneInput(const char* d, unsigned long n) { return 0; }'; }
# KWin's tests build their clients with wayland-scanner from KWin's protocols (a test may name
# another folder for them).
protocols() { have wayland-scanner &&
    [ -e "${SETUP_PROTOCOLS:-/usr/share/plasma-wayland-protocols}/fake-input.xml" ]; }
needs=(
    "game|a C++20 compiler|cxx20"
    "game|CMake 3.25 or later|cmake_3_25"
    "game|Ninja|have ninja"
    "game|pkg-config|have pkg-config"
    "game|Qt 6 Widgets, for building against|module Qt6Widgets"
    "game|xkbcommon with its X11 part, for building against|module xkbcommon xkbcommon-x11"
    "game|xcb with its keyboard part, for building against|module xcb xcb-xkb"
    "game|wayland-client, for building against|module wayland-client"
    "game|Qt 6's X11 platform plugin|plugin libqxcb"
    "game|Qt 6's Wayland platform plugin|plugin libqwayland"
    "game|the Open Sans font|have fc-list && [ -n \"\$(fc-list 'Open Sans' family)\" ]"
    "build|GoogleTest, GoogleMock, Benchmark and Xlib, for building against|module gtest gmock benchmark x11"
    "build|wayland-scanner and KWin's protocols, for building the KWin clients|protocols"
    "build|clang with its sanitizer and fuzzer runtime|fuzzes"
    "test|valgrind, GNU time and strace|have valgrind time strace"
    "test|Xvfb, xauth and xdotool|have Xvfb xauth xdotool"
    "test|ImageMagick|have convert || have magick"
    "test|the X11 utilities xprop, xwininfo and xdpyinfo|have xprop xwininfo xdpyinfo"
    "test|the X keyboard tools setxkbmap and xkbcomp|have setxkbmap xkbcomp"
    "test|Weston|have weston"
    "test|sway, grim, wtype and jq|have sway grim wtype jq"
    "test|KWin with Xwayland, dbus-daemon and gdbus|have kwin_wayland Xwayland dbus-daemon gdbus"
    "test|Mutter, pipewire, pw-link and gst-launch-1.0|have mutter pipewire pw-link gst-launch-1.0"
    "test|desktop-file-validate, appstreamcli and GLib's gio|have desktop-file-validate appstreamcli gio"
    "test|shellcheck, git, bubblewrap and xsettingsd|have shellcheck git bwrap xsettingsd"
    "systems|mmdebstrap|have mmdebstrap"
    "systems|bubblewrap|have bwrap"
    "systems|newuidmap and newgidmap|have newuidmap newgidmap"
    "arm64|apt, for the Debian packages of the cross build|false"
)
if ! have apt-get dpkg-query; then
    missing=() present=()
    for need in "${needs[@]}"; do
        IFS='|' read -r set words test <<<"$need"
        [[ $sets == *" $set "* ]] || continue
        if eval "$test"; then present+=("  present: $words"); else missing+=("  missing: $words"); fi
    done
    [ ${#missing[@]} = 0 ] ||
        stop "no apt here to install what $why; install these with your system's packages:" "${missing[@]}" "${present[@]}"
    echo "packages: no apt here; all that $why is present"
    exit 0
fi

# The Debian release here by its major number (a test may name another os-release file): 99 for
# testing and unstable, which name none and come after every numbered release, and 0 elsewhere.
# shellcheck source=/dev/null
release=$(. "${SETUP_OS_RELEASE:-/etc/os-release}" 2>/dev/null && [ "${ID:-}" = debian ] &&
    echo "${VERSION_ID:-99}" | cut -d. -f1) || release=0

# The set's names and what each is for; a line "SET:N+" is for Debian N and later only. A name
# with {clang} in it is settled by clang's version.
declare -A purpose=()
fixed=() later=()
while read -r set name what; do
    [[ $set != *:* ]] || ((release >= ${set//[^0-9]/})) || continue
    [[ $sets == *" ${set%%:*} "* ]] || continue
    purpose[$name]=$what
    if [[ $name == *"{clang}"* ]]; then later+=("$name"); else fixed+=("$name"); fi
done <tools/packages.list

# Installs those of the named packages that are not installed yet, in one call of apt: as root,
# through sudo without a password, or else it stops with the line to run by hand.
as_root=()
[ "$(id -u)" = 0 ] || as_root=(sudo -n)
apt_step() { step "$1" build/setup.log "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${@:2}"; }
# installed NAME...: those of the packages that are installed, a line each, named as here: dpkg
# adds this machine's architecture to a name only where several may be installed at once.
installed() {
    local native
    [ $# -gt 0 ] || return 0
    native=$(dpkg --print-architecture)
    { dpkg-query -W -f='${Status} ${binary:Package}\n' "$@" 2>/dev/null || true; } |
        sed -n "s/^install ok installed \(.*\)/\1/; T; s/:$native\$//; p"
}
# installable NAME...: those of the packages apt has a version of to install, a line each.
installable() {
    [ $# -gt 0 ] || return 0
    apt-cache policy "$@" 2>/dev/null | awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) }
        /^  Candidate: / && $2 != "(none)" { print name }'
}
# settle: the names with {clang} in them, for the clang here or else the one apt would install;
# those it cannot settle yet stay in $later.
major=""
settle() {
    local p
    [ ${#later[@]} -gt 0 ] || return 0
    [ -n "$major" ] || major=$(clang --version 2>/dev/null |
        sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p') || major=""
    [ -n "$major" ] || major=$(apt-cache depends clang 2>/dev/null |
        sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1) || major=""
    [ -n "$major" ] || return 0
    for p in "${later[@]}"; do
        purpose[${p//"{clang}"/$major}]=${purpose[$p]}
        fixed+=("${p//"{clang}"/$major}")
    done
    later=()
}
# unlisted LISTED NAME...: the names, in their order, that are not among the words of LISTED.
unlisted() {
    local name
    local -A listed=()
    for name in $1; do listed[$name]=1; done
    for name in "${@:2}"; do [ -n "${listed[$name]:-}" ] || echo "$name"; done
}
missing=()
find_missing() { mapfile -t missing < <(unlisted "$(installed "${fixed[@]}")" "${fixed[@]}"); }

settle
find_missing
# A name not settled yet is missing: its clang is not here.
missing+=("${later[@]}")
[ ${#missing[@]} -gt 0 ] || { echo "packages: all that $why is installed" && exit 0; }
[ -z "${as_root[*]}" ] || sudo -n true 2>/dev/null ||
    stop "missing packages, and no root or sudo to install them. Install them as root:" \
        "  apt-get install --no-install-recommends ${missing[*]}"
apt_step "updating the package lists" update
settle
[ ${#later[@]} = 0 ] || stop "cannot tell the version of clang, so not which runtime to install"
find_missing
for p in $(unlisted "$(installable "${missing[@]}")" "${missing[@]}"); do
    stop "apt knows no package $p, needed for ${purpose[$p]}"
done
apt_step "installing what $why: ${missing[*]}" install -y --no-install-recommends "${missing[@]}"
