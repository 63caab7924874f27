#!/usr/bin/env bash
# shellcheck disable=SC2016  # apt's format fields and mmdebstrap's hooks expand where they run
# Runs the whole suite on Debian 13 "trixie". A minimal trixie system with the game's and the
# tests' packages is built once with mmdebstrap, from the archive this machine's apt uses, and kept
# in a cache folder ($QUENBARSNAKE_DEBIAN13, by default ~/.cache/quenbarsnake/debian13); it is
# built anew when tools/packages.list changes. Each run enters it with bubblewrap, clones the
# committed state of this checkout into a private folder whose path has a blank and an umlaut,
# and runs ./test.sh --plain there: the build and the plain suite with its window tests, which is
# what can differ between releases; the sanitizers and fuzzers prove nothing new there. Ends with
# the suite's summary line and its result.
#   tools/debian13.sh             the build and the plain suite on Debian 13
#   tools/debian13.sh --full      all of ./test.sh there, with the sanitizers and fuzzers
#   tools/debian13.sh --prepare   only builds the system, or finds it up to date
set -euo pipefail
prepare="" suite=(--plain)
case ${1:-} in
--prepare) prepare=1 ;;
--full) suite=() ;;
esac
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
source tools/steps.sh
tools/setup.sh debian13

system=${QUENBARSNAKE_DEBIAN13:-${XDG_CACHE_HOME:-$HOME/.cache}/quenbarsnake/debian13}
log="$system.log"
mkdir -p "$(dirname "$system")"

stop() {
    echo "debian13: $*" >&2
    exit 1
}

# The mirror behind this machine's own release and, if apt has one, its security archive.
mirrors() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || stop "cannot tell this machine's release from /etc/os-release"
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' 2>/dev/null |
        awk -v main="$codename" -v security="$codename-security" '
            $3 == "deb" && $2 == main && !m { m = $1 }
            $3 == "deb" && $2 == security && !s { s = $1 }
            END { print m; print s }'
}

# The keyring that signs trixie, from debian-archive-keyring.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -e /usr/share/keyrings/debian-archive-trixie-stable.gpg ] ||
    stop "no keyring for Debian 13 here: debian-archive-keyring is older than 2023.3+deb12u1"

# What the cached system was built from: a change to any of it builds it anew. Raise the recipe's
# number when build_system changes what it puts in.
recipe=1
stamp() {
    echo "recipe $recipe"
    sha256sum "$clone/tools/packages.list" | cut -d' ' -f1
    mirrors
}

# Builds the system into a temporary name beside the cache and renames it into place when done,
# so that an interrupted build is never taken for a finished one. The project's own setup script
# installs the game and test sets into it.
build_system() {
    local main security partial start=$SECONDS
    { read -r main && read -r security; } < <(mirrors)
    [ -n "$main" ] || stop "apt has no mirror for this machine's release, so none for Debian 13"
    partial=$(mktemp -d "$system.partial.XXXXXX")
    trap 'remove_tree "$partial"; remove_run' EXIT
    {
        echo "deb $main trixie main"
        echo "deb $main trixie-updates main"
        [ -z "$security" ] || echo "deb $security trixie-security main"
    } >"$run/debian13.list"
    local mode=(--mode=root) target=$partial
    if [ "$(id -u)" -ne 0 ]; then
        mode=(--mode=unshare)
        target="$partial.tar"
    fi
    echo "building the Debian 13 system in $system ..."
    (cd "$clone" && mmdebstrap "${mode[@]}" --variant=apt --keyring="$keyring" \
        --customize-hook='mkdir -p "$1/tmp/setup/tools"' \
        --customize-hook='copy-in tools/setup.sh tools/steps.sh tools/packages.list /tmp/setup/tools' \
        --customize-hook='chroot "$1" /tmp/setup/tools/setup.sh test' \
        --customize-hook='rm -rf "$1/tmp/setup"' \
        trixie "$target" "$run/debian13.list" </dev/null >"$log" 2>&1) ||
        stop "mmdebstrap could not build the Debian 13 system ($(last_error)); its log: $log"
    if [ "$target" != "$partial" ]; then
        # Unpacked by an ordinary user, every file is that user's; inside, the user is root.
        tar -xf "$target" -C "$partial" --exclude='./dev/*' && rm "$target"
        echo 'APT::Sandbox::User "root";' >"$partial/etc/apt/apt.conf.d/90-one-user"
    fi
    stamp >"$partial/.quenbarsnake-stamp"
    remove_tree "$system"
    mv "$partial" "$system"
    trap remove_run EXIT
    echo "building the Debian 13 system: done in $((SECONDS - start)) s"
}

# The last line of the build log that tells what went wrong.
last_error() {
    grep -E '^(E:|W:|setup:)|error' "$log" | tail -n 1 | cut -c1-160
}

remove_tree() {
    [ -e "$1" ] || [ -e "$1.tar" ] || return 0
    chmod -R u+w "$1" 2>/dev/null || true
    rm -rf "$1" "$1.tar"
}

# The clone lies in the run's own /tmp, which the suite inside shares with the user "nobody".
run=$(mktemp -d)
remove_run() { remove_tree "$run"; }
trap remove_run EXIT
mkdir -m 1777 "$run/tmp"
mkdir -m 0700 "$run/tmp/Prüf ordner"
clone="$run/tmp/Prüf ordner/p"
git clone --quiet "$repo" "$clone"

# One run at a time builds; one killed before it could clean up leaves a partial tree behind.
exec 9>"$system.lock"
flock 9
if [ -f "$system/.quenbarsnake-stamp" ] && [ "$(stamp)" = "$(cat "$system/.quenbarsnake-stamp")" ]; then
    echo "debian13: the Debian 13 system in $system is up to date"
else
    for stale in "$system".partial.*; do remove_tree "${stale%.tar}"; done
    build_system
fi
exec 9>&-
[ -z "$prepare" ] || exit 0

# Root inside keeps every capability, so that apt, mounts, user namespaces and tests that drop to
# "nobody" work as on a machine of its own; an ordinary user is root only in a user namespace.
# /dev/shm is open to every user, as on a machine, for the compositors that run as "nobody".
as_root=(--cap-add ALL)
[ "$(id -u)" -eq 0 ] || as_root=(--unshare-user --uid 0 --gid 0 --cap-add ALL)
inside=(
    bwrap --bind "$system" / --dev /dev --perms 1777 --tmpfs /dev/shm --proc /proc --ro-bind /sys /sys
    --bind "$run/tmp" /tmp --tmpfs /run --tmpfs /root --ro-bind-try /etc/resolv.conf /etc/resolv.conf
    --unshare-pid --unshare-ipc --unshare-uts --hostname debian13 --die-with-parent "${as_root[@]}"
    --clearenv --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    --setenv HOME /root --setenv LANG C.UTF-8 --setenv TERM "${TERM:-dumb}"
    --chdir "/tmp/Prüf ordner/p"
)
[ -z "${CI:-}" ] || inside+=(--setenv CI "$CI")
echo "debian13: running the suite in Debian $(cat "$system/etc/debian_version")"
status=0
"${inside[@]}" ./test.sh "${suite[@]}" | tee "$run/suite.log" || status=$?
if [ "$status" -ne 0 ]; then
    # The suite's logs go with the run's folder; a copy stays beside the system.
    mkdir -p "$system.logs" && rm -rf "$system.logs"/*
    cp "$clone"/build/*.log "$system.logs/" 2>/dev/null || true
    cp "$clone"/build/Testing/Temporary/LastTest*.log "$system.logs/" 2>/dev/null || true
    echo "debian13: the suite failed with status $status; its logs: $system.logs"
fi
grep '^suite: ' "$run/suite.log" | sed 's/^/debian13 /' || echo "debian13 suite: 0 passed, 1 failed"
exit "$status"
