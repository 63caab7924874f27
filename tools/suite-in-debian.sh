#!/usr/bin/env bash
# shellcheck disable=SC2016  # apt's format fields and mmdebstrap's hooks expand where they run
# Runs the suite in a Debian system of its own, of one release for one architecture, on a fresh
# clone of this checkout's committed state:
#   tools/suite-in-debian.sh RELEASE amd64          the build and the plain suite with its window
#       tests (./test.sh --plain), which is what can differ between releases, such as "trixie"
#   tools/suite-in-debian.sh RELEASE amd64 --full   all of ./test.sh, sanitizers and fuzzers too
#   tools/suite-in-debian.sh RELEASE arm64          the game and its tests cross-built for arm64,
#       the Raspberry Pi's architecture, and run under qemu-user (./test.sh --cross arm64): the
#       unit, Qt and picture tests, the unprivileged and no-display runs, and the game in a real
#       window on a virtual X server
#   tools/suite-in-debian.sh --prepare RELEASE ARCH only builds the system, or finds it up to date
# The system is a minimal Debian built with mmdebstrap from the archive this machine's apt uses,
# with one set of tools/packages.list put in by tools/setup.sh: "test" for amd64, or "arm64", with
# this machine's architecture beside it for the cross compilers and Qt's tools. It is kept in
# $QUENBARSNAKE_SYSTEMS/RELEASE-ARCH, by default ~/.cache/quenbarsnake/systems/RELEASE-ARCH, and
# built anew when tools/packages.list, the mirrors or what this script puts in change. A run
# enters it with bubblewrap, in a network namespace of its own with loopback only, so that no X
# server or compositor of this machine answers there, not even by an abstract socket. Ends with
# the suite's counts after the system's name, such as "trixie-arm64: arm64 suite: ...".
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

usage() {
    echo "usage: tools/suite-in-debian.sh [--prepare | --full] RELEASE amd64|arm64" >&2
    exit 2
}
prepare="" full="" words=()
for word in "$@"; do
    case $word in
    --prepare) prepare=1 ;;
    --full) full=1 ;;
    -*) usage ;;
    *) words+=("$word") ;;
    esac
done
[ "${#words[@]}" = 2 ] || usage
release=${words[0]} arch=${words[1]}
name=$release-$arch
here=$(dpkg --print-architecture 2>/dev/null || uname -m)
stop() {
    echo "$name: $*" >&2
    exit 1
}
[ "$here" = amd64 ] || stop "the systems need an amd64 Debian machine; this is $here"
# What the system holds and what runs there: the set, the architectures beside this machine's,
# the build folder in the clone and the suite.
case $arch in
amd64)
    set=test arches="" build=build suite=(./test.sh --plain)
    [ -z "$full" ] || suite=(./test.sh)
    ;;
arm64)
    [ -z "$full" ] || stop "--full runs on amd64 only; the arm64 suite is the cross one"
    set=arm64 arches=amd64,arm64 build=build-arm64 suite=(./test.sh --cross arm64)
    ;;
*) stop "no system for $arch: amd64 runs the suite itself, arm64 the cross-built one" ;;
esac
[ -e "/usr/share/keyrings/debian-archive-$release-stable.gpg" ] ||
    stop "no Debian release $release known here (no keyring for it in debian-archive-keyring)"
tools/setup.sh systems

system=${QUENBARSNAKE_SYSTEMS:-${XDG_CACHE_HOME:-$HOME/.cache}/quenbarsnake/systems}/$name
log="$system.log"
mkdir -p "$(dirname "$system")"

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

# What the cached system was built from: the list's lines without its comments, and the mirrors.
# Raise the recipe when what the script puts in changes.
stamp() {
    echo "recipe 2 suite $release arches ${arches:-native}"
    grep -v '^#' "$clone/tools/packages.list" | sha256sum | cut -d' ' -f1
    mirrors
}

remove_tree() {
    [ -e "$1" ] || [ -e "$1.tar" ] || return 0
    chmod -R u+w "$1" 2>/dev/null || true
    rm -rf "$1" "$1.tar"
}

# The run's own folder, whose tmp/ the system's /tmp becomes, shared there with the user "nobody";
# in it a clone of this checkout's committed state, in a folder whose path has a blank and an
# umlaut, as a player's home may.
run=$(mktemp -d)
trap 'remove_tree "$run"' EXIT
mkdir -m 1777 "$run/tmp"
mkdir -m 0700 "$run/tmp/Prüf ordner"
clone="$run/tmp/Prüf ordner/p"
git clone --quiet "$repo" "$clone"

# Builds the system into a temporary name beside the cache and renames it into place when done,
# so that an interrupted build is never taken for a finished one.
build_system() {
    local main security partial start=$SECONDS mode=(--mode=root) target
    { read -r main && read -r security; } < <(mirrors)
    [ -n "$main" ] || stop "apt has no mirror for this machine's release"
    partial=$(mktemp -d "$system.partial.XXXXXX")
    target=$partial
    trap 'remove_tree "$partial"; remove_tree "$run"' EXIT
    {
        echo "deb $main $release main"
        echo "deb $main $release-updates main"
        [ -z "$security" ] || echo "deb $security $release-security main"
    } >"$run/sources.list"
    if [ "$(id -u)" -ne 0 ]; then
        mode=(--mode=unshare)
        target="$partial.tar"
    fi
    echo "building the $name system in $system ..."
    (cd "$clone" && mmdebstrap "${mode[@]}" --variant=apt ${arches:+--architectures="$arches"} \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        --customize-hook='mkdir -p "$1/tmp/setup/tools"' \
        --customize-hook='copy-in tools/setup.sh tools/steps.sh tools/packages.list /tmp/setup/tools' \
        --customize-hook="chroot \"\$1\" /tmp/setup/tools/setup.sh $set" \
        --customize-hook='rm -rf "$1/tmp/setup"' \
        "$release" "$target" "$run/sources.list" </dev/null >"$log" 2>&1) ||
        stop "mmdebstrap could not build the system" \
            "($(grep -E '^(E:|W:|setup:)|error' "$log" | tail -n 1 | cut -c1-160)); its log: $log"
    if [ "$target" != "$partial" ]; then
        # Unpacked by an ordinary user, every file is that user's; inside, the user is root.
        tar -xf "$target" -C "$partial" --exclude='./dev/*' && rm "$target"
        echo 'APT::Sandbox::User "root";' >"$partial/etc/apt/apt.conf.d/90-one-user"
    fi
    stamp >"$partial/.quenbarsnake-stamp"
    remove_tree "$system"
    mv "$partial" "$system"
    trap 'remove_tree "$run"' EXIT
    echo "building the $name system: done in $((SECONDS - start)) s"
}

# One run at a time builds; one killed before it could clean up leaves a partial tree behind.
exec 9>"$system.lock"
flock 9
if [ -f "$system/.quenbarsnake-stamp" ] && [ "$(stamp)" = "$(cat "$system/.quenbarsnake-stamp")" ]; then
    echo "$name: the system in $system is up to date"
else
    for stale in "$system".partial.*; do remove_tree "${stale%.tar}"; done
    build_system
fi
exec 9>&-
[ -z "$prepare" ] || exit 0

# Inside, root keeps every capability, so that apt, mounts, user namespaces and tests that drop
# to "nobody" work as on a machine of its own; an ordinary user is root only in a user namespace.
# /dev/shm is open to every user, as on a machine, for the compositors that run as "nobody".
inside=(
    bwrap --bind "$system" / --dev /dev --perms 1777 --tmpfs /dev/shm --proc /proc
    --ro-bind /sys /sys --bind "$run/tmp" /tmp --tmpfs /run --tmpfs /root
    --unshare-net --unshare-pid --unshare-ipc --unshare-uts --hostname "$name" --die-with-parent
    --cap-add ALL
    --clearenv --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    --setenv HOME /root --setenv LANG C.UTF-8 --setenv TERM "${TERM:-dumb}"
    --chdir "/tmp/Prüf ordner/p"
)
[ "$(id -u)" -eq 0 ] || inside+=(--unshare-user --uid 0 --gid 0)
for variable in CI CMAKE_BUILD_PARALLEL_LEVEL; do
    [ -z "${!variable:-}" ] || inside+=(--setenv "$variable" "${!variable}")
done

# The suite, its output also in $run/suite.log. After a failure the logs of its build folder are
# copied beside the system, since the run's folder goes.
echo "$name: running the suite in Debian $(cat "$system/etc/debian_version") for $arch"
status=0
"${inside[@]}" "${suite[@]}" | tee "$run/suite.log" || status=$?
if [ "$status" != 0 ]; then
    echo "$name: the suite failed with status $status"
    mkdir -p "$system.logs" && rm -rf "$system.logs"/*
    cp "$clone/$build"/*.log "$clone/$build"/Testing/Temporary/LastTest*.log "$system.logs/" \
        2>/dev/null || true
    echo "$name: its logs: $system.logs"
fi
counts=$(grep -m 1 -E '^(arm64 )?suite: ' "$run/suite.log" || echo "suite: 0 passed, 1 failed")
echo "$name: $counts"
exit "$status"
