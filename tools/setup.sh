#!/usr/bin/env bash
# Installs the Debian packages of one set that are missing: "game" to build and start the game,
# "test" for that and the whole test suite, "systems" for tools/suite-in-debian.sh,
# and "arm64" inside its arm64 system (tools/packages.list).
# The apt output goes to build/setup.log. Runs apt through sudo when not root, and asks nothing.
# Without apt it checks that what the set needs is there, and names what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/steps.sh
log=build/setup.log

case ${1:-} in
game) sets=" game " why="the game needs" ;;
test) sets=" game test " why="the game and its tests need" ;;
systems) sets=" systems " why="tools/suite-in-debian.sh needs" ;;
arm64) sets=" arm64 " why="the arm64 cross build needs" ;;
*)
    echo "usage: tools/setup.sh game|test|systems|arm64" >&2
    exit 2
    ;;
esac

# Without apt, what the set needs in words any distribution knows, each with a test of whether it
# is there: the build goes on when all are, and stops naming the missing ones first otherwise.
have() { command -v "$1" >/dev/null; }
compiles() {
    local cxx=$1
    shift
    have "$cxx" && printf 'int main() {}\n' | "$cxx" "$@" -x c++ - -o /dev/null 2>/dev/null
}
have_cxx20() { compiles "${CXX:-c++}" -std=c++20 || compiles g++ -std=c++20 || compiles clang++ -std=c++20; }
have_cmake() {
    local version major minor
    version=$(cmake --version 2>/dev/null | sed -n 's/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
    read -r major minor <<<"${version:-0 0}"
    [ "$major" -gt 3 ] || { [ "$major" -eq 3 ] && [ "$minor" -ge 25 ]; }
}
module() { have pkg-config && pkg-config --exists "$1"; }
plugin() {
    local dir
    dir=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || qtpaths --query QT_INSTALL_PLUGINS 2>/dev/null) &&
        compgen -G "$dir/platforms/$1*.so" >/dev/null
}
font() { have fc-list && [ -n "$(fc-list "$1" family)" ]; }
sanitizers() {
    have clang && printf 'int LLVMFuzzerTestOneInput(const char* d, unsigned long n) { return 0; }\n' |
        clang -fsanitize=address,undefined,fuzzer -x c - -o /dev/null 2>/dev/null
}
game_needs=(
    "a C++20 compiler|have_cxx20"
    "CMake 3.25 or later|have_cmake"
    "Ninja|have ninja"
    "pkg-config|have pkg-config"
    "Qt 6 Widgets, for building against|module Qt6Widgets"
    "Qt 6's X11 platform plugin|plugin libqxcb"
    "Qt 6's Wayland platform plugin|plugin libqwayland"
    "xkbcommon with its X11 part, for building against|module xkbcommon && module xkbcommon-x11"
    "xcb, for building against|module xcb"
    "wayland-client, for building against|module wayland-client"
    "the Open Sans font|font 'Open Sans'"
)
test_needs=(
    "GoogleTest and GoogleMock, for building against|module gtest && module gmock"
    "Google Benchmark, for building against|module benchmark"
    "Xlib, for building against|module x11"
    "valgrind|have valgrind"
    "GNU time|type -P time >/dev/null"
    "Xvfb|have Xvfb"
    "xauth|have xauth"
    "xdotool|have xdotool"
    "ImageMagick|have convert || have magick"
    "the X11 utilities xprop, xwininfo and xdpyinfo|have xprop && have xwininfo && have xdpyinfo"
    "the X keyboard tools setxkbmap and xkbcomp|have setxkbmap && have xkbcomp"
    "Weston|have weston"
    "sway, grim, wtype and jq|have sway && have grim && have wtype && have jq"
    "desktop-file-validate|have desktop-file-validate"
    "appstreamcli|have appstreamcli"
    "gio, from GLib|have gio"
    "clang with its sanitizer and fuzzer runtime|sanitizers"
)
systems_needs=(
    "mmdebstrap|have mmdebstrap"
    "bubblewrap|have bwrap"
    "newuidmap and newgidmap|have newuidmap && have newgidmap"
)
check_without_apt() {
    local needs=() missing=() present=() need
    case $1 in
    game) needs=("${game_needs[@]}") ;;
    test) needs=("${game_needs[@]}" "${test_needs[@]}") ;;
    systems) needs=("${systems_needs[@]}") ;;
    *) needs=("apt, for the Debian packages of the cross build|false") ;;
    esac
    for need in "${needs[@]}"; do
        if eval "${need#*|}"; then present+=("${need%%|*}"); else missing+=("${need%%|*}"); fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "packages: no apt here; all that $why is present"
        return
    fi
    {
        echo "setup: no apt here to install what $why; install these with your system's packages:"
        printf '  missing: %s\n' "${missing[@]}"
        [ ${#present[@]} -eq 0 ] || printf '  present: %s\n' "${present[@]}"
    } >&2
    exit 1
}
if ! have apt-get || ! have dpkg-query; then
    check_without_apt "$1"
    exit 0
fi

# The Debian release here, from its os-release file (a test may name another): its major number,
# "testing" for testing and unstable, which name none and come after every numbered release, or
# nothing on another distribution.
debian_release() {
    (
        # shellcheck source=/dev/null
        . "${SETUP_OS_RELEASE:-/etc/os-release}" 2>/dev/null || exit 0
        [ "${ID:-}" = debian ] || exit 0
        echo "${VERSION_ID:-testing}" | cut -d. -f1
    )
}
release=$(debian_release)
# Whether a line's condition, from "SET:N+", holds here: Debian N or later.
release_fits() {
    [ -z "$1" ] || [ "$release" = testing ] ||
        { [ -n "$release" ] && [ "$release" -ge "${1%+}" ]; }
}

# The set's names and what each is for; a name with {clang} in it is settled once clang is in.
declare -A purpose=()
fixed=()
later=()
while read -r set name what; do
    [[ $set == *:* ]] || set+=":"
    release_fits "${set#*:}" || continue
    set=${set%%:*}
    [[ $sets == *" $set "* ]] || continue
    purpose[$name]=$what
    if [[ $name == *"{clang}"* ]]; then later+=("$name"); else fixed+=("$name"); fi
done <tools/packages.list

stop() {
    echo "setup: $*" >&2
    exit 1
}

# Root, sudo without a password, or the line to run by hand.
as_root=()
updated=""
become_root() {
    [ "$(id -u)" -eq 0 ] && return
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
        return
    fi
    echo "setup: missing packages, and no root or sudo to install them. Install them as root:" >&2
    echo "  apt-get install --no-install-recommends $*" >&2
    exit 1
}

# Installs those of the named packages that are not installed yet.
install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    become_root "${missing[@]}"
    if [ -z "$updated" ]; then
        step "updating the package lists" "$log" \
            "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
        updated=yes
    fi
    for p in "${missing[@]}"; do
        apt-cache show "$p" >/dev/null 2>&1 ||
            stop "apt knows no package $p, needed for ${purpose[$p]}"
    done
    step "installing what $why: ${missing[*]}" "$log" \
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
    installed=yes
}

installed=""
install_missing "${fixed[@]}"
if [ ${#later[@]} -gt 0 ]; then
    major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p')
    [ -n "$major" ] || stop "cannot tell the version of clang, so not which runtime to install"
    names=()
    for p in "${later[@]}"; do
        names+=("${p//"{clang}"/$major}")
        purpose[${names[-1]}]=${purpose[$p]}
    done
    install_missing "${names[@]}"
fi
[ -n "$installed" ] || echo "packages: all that $why is installed"
