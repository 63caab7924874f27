#!/usr/bin/env bash
# shellcheck disable=SC2016  # apt's format fields and mmdebstrap's hooks expand where they run
# Runs the suite on a fresh clone of this checkout's committed state in a Debian system of its own:
#   tools/suite-in-debian.sh RELEASE amd64          ./test.sh --plain (--full: all of ./test.sh)
#   tools/suite-in-debian.sh RELEASE arm64          ./test.sh --cross arm64, run under qemu-user
#   tools/suite-in-debian.sh --prepare RELEASE ARCH only builds the system, or finds it up to date
# The system, with one set of tools/packages.list, is kept in $QUENBARSNAKE_SYSTEMS/RELEASE-ARCH
# (~/.cache/quenbarsnake/systems by default). The suite runs there in a network namespace with
# loopback only, so that no X server or compositor of this machine answers, not even by an
# abstract socket. Ends with "RELEASE-ARCH: " and the suite's counts.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prepare="" full="" words=()
for word; do
    case $word in --prepare) prepare=1 ;; --full) full=1 ;; *) words+=("$word") ;; esac
done
[ "${#words[@]}" = 2 ] ||
    { echo "usage: tools/suite-in-debian.sh [--prepare|--full] RELEASE amd64|arm64" >&2 && exit 2; }
release=${words[0]} arch=${words[1]} name=${words[0]}-${words[1]}
stop() { echo "$name: $*" >&2 && exit 1; }
here=$(dpkg --print-architecture 2>/dev/null || uname -m)
[ "$here" = amd64 ] || stop "the systems need an amd64 Debian machine; this is $here"
# The set the system holds, the architectures beside this machine's and the suite; "arm64" has
# this machine's architecture beside it for the cross compilers and Qt's tools.
case $arch in
amd64) set=test arches="" suite=(./test.sh --plain) ;;
arm64) set=arm64 arches=amd64,arm64 suite=(./test.sh --cross arm64) ;;
*) stop "no system for $arch: amd64 runs the suite itself, arm64 the cross-built one" ;;
esac
[ -z "$full" ] || [ "$arch" = amd64 ] || stop "--full runs on amd64 only, arm64 its cross suite"
[ -z "$full" ] || suite=(./test.sh)
[ -e "/usr/share/keyrings/debian-archive-$release-stable.gpg" ] ||
    stop "no Debian release $release known here (no keyring for it in debian-archive-keyring)"
"$repo/tools/setup.sh" systems
system=${QUENBARSNAKE_SYSTEMS:-${XDG_CACHE_HOME:-$HOME/.cache}/quenbarsnake/systems}/$name
mkdir -p "$(dirname "$system")"

# The mirror behind this machine's own release and, if apt has one, its security archive.
mirrors() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' 2>/dev/null |
        awk -v main="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" '
            $3 == "deb" && $2 == main && !m { m = $1 }
            $3 == "deb" && $2 == main "-security" && !s { s = $1 }
            END { print m; print s }'
}
# What the cached system was built from; raise the recipe when what the script puts in changes.
stamp() {
    echo "recipe 2 suite $release arches ${arches:-native}"
    grep -v '^#' "$clone/tools/packages.list" | sha256sum | cut -d' ' -f1
    mirrors
}
# Trees unpacked by an ordinary user may hold folders without write permission.
remove_tree() { chmod -R u+w "$1" 2>/dev/null || true; rm -rf "$1" "$1.tar"; }

# The run's folder, whose tmp/ is the system's /tmp, shared there with the user "nobody"; in it a
# clone in a folder whose path has a blank and an umlaut, as a player's home may.
run=$(mktemp -d) partial=""
trap 'remove_tree "$run"; [ -z "$partial" ] || remove_tree "$partial"' EXIT
mkdir -m 1777 "$run/tmp"
mkdir -m 0700 "$run/tmp/Prüf ordner"
clone="$run/tmp/Prüf ordner/p"
git clone --quiet "$repo" "$clone"

# Builds under a temporary name beside the cache, renamed into place when done, so that an
# interrupted build is never taken for a finished one.
build_system() {
    local main security start=$SECONDS mode=(--mode=root) target
    { read -r main && read -r security; } < <(mirrors)
    [ -n "$main" ] || stop "apt has no mirror for this machine's release"
    partial=$(mktemp -d "$system.partial.XXXXXX") target=$partial
    [ "$(id -u)" = 0 ] || mode=(--mode=unshare) target=$partial.tar
    printf 'deb %s %s main\n' "$main" "$release" "$main" "$release-updates" >"$run/sources.list"
    [ -z "$security" ] || echo "deb $security $release-security main" >>"$run/sources.list"
    echo "building the $name system in $system ..."
    (cd "$clone" && mmdebstrap "${mode[@]}" --variant=apt ${arches:+--architectures="$arches"} \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        --customize-hook='mkdir -p "$1/tmp/setup/tools"' \
        --customize-hook='copy-in tools/setup.sh tools/steps.sh tools/packages.list /tmp/setup/tools' \
        --customize-hook="chroot \"\$1\" /tmp/setup/tools/setup.sh $set" \
        --customize-hook='rm -rf "$1/tmp/setup"' \
        "$release" "$target" "$run/sources.list" </dev/null >"$system.log" 2>&1) ||
        stop "mmdebstrap could not build the system ($(grep -E '^(E:|W:|setup:)|error' \
            "$system.log" | tail -n 1 | cut -c1-160)); its log: $system.log"
    if [ "$target" != "$partial" ]; then
        # Unpacked by an ordinary user, every file is that user's; inside, the user is root.
        tar -xf "$target" -C "$partial" --exclude='./dev/*' && rm "$target"
        echo 'APT::Sandbox::User "root";' >"$partial/etc/apt/apt.conf.d/90-one-user"
    fi
    stamp >"$partial/.quenbarsnake-stamp"
    remove_tree "$system"
    mv "$partial" "$system"
    partial=""
    echo "building the $name system: done in $((SECONDS - start)) s"
}

# One run at a time builds; one killed before it could clean up leaves a partial tree behind.
exec 9>"$system.lock"
flock 9
if [ "$(stamp)" = "$(cat "$system/.quenbarsnake-stamp" 2>/dev/null)" ]; then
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
    --cap-add ALL --chdir "/tmp/Prüf ordner/p"
    --clearenv --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    --setenv HOME /root --setenv LANG C.UTF-8 --setenv TERM "${TERM:-dumb}"
)
[ "$(id -u)" = 0 ] || inside+=(--unshare-user --uid 0 --gid 0)
for variable in CI CMAKE_BUILD_PARALLEL_LEVEL; do
    [ -z "${!variable:-}" ] || inside+=(--setenv "$variable" "${!variable}")
done

echo "$name: running the suite in Debian $(cat "$system/etc/debian_version") for $arch"
status=0
"${inside[@]}" "${suite[@]}" | tee "$run/suite.log" || status=$?
if [ "$status" != 0 ]; then
    # The run's folder goes, so the logs of its build folders are kept beside the system.
    rm -rf "$system.logs" && mkdir "$system.logs"
    cp "$clone"/build*/*.log "$clone"/build*/Testing/Temporary/LastTest*.log "$system.logs/" \
        2>/dev/null || true
    echo "$name: the suite failed with status $status; its logs: $system.logs"
fi
counts=$(grep -m 1 -E '^(arm64 )?suite: ' "$run/suite.log" || echo "suite: 0 passed, 1 failed")
echo "$name: $counts"
exit "$status"
