#!/usr/bin/env bash
# Installs the Debian packages of one set that are missing: "game" to build and start the game,
# "test" for that and the whole test suite, "debian13" for tools/debian13.sh (tools/packages.list).
# The apt output goes to build/setup.log. Runs apt through sudo when not root, and asks nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/steps.sh
log=build/setup.log

case ${1:-} in
game) sets=" game " why="the game needs" ;;
test) sets=" game test " why="the game and its tests need" ;;
debian13) sets=" debian13 " why="tools/debian13.sh needs" ;;
*)
    echo "usage: tools/setup.sh game|test|debian13" >&2
    exit 2
    ;;
esac

# The set's names and what each is for; a name with {clang} in it is settled once clang is in.
declare -A purpose=()
fixed=()
later=()
while read -r set name what; do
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
