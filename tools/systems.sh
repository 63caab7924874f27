# shellcheck shell=bash
# shellcheck disable=SC2016  # apt's format fields and mmdebstrap's hooks expand where they run
# Sourced by tools/debian13.sh and tools/arm64.sh: a minimal Debian system, built once with
# mmdebstrap from the archive this machine's apt uses, with one set of tools/packages.list
# installed by the project's own setup script, kept in a cache folder and entered with
# bubblewrap. The caller sets, before it sources this file:
#   system_name   the name its messages start with, such as "debian13"
#   system        the cache folder
#   system_suite  the release to build, such as "trixie"
#   system_set    the set of tools/packages.list to install into it
#   system_arches the architectures it has, such as "amd64,arm64" (by default this machine's)
# and raises its own system_recipe when what it puts in changes. The system is built anew when
# tools/packages.list, the mirrors, the suite, the architectures or the recipe change.
# shellcheck disable=SC2154 # the caller's variables above
system_log="$system.log"
mkdir -p "$(dirname "$system")"

system_stop() {
    echo "$system_name: $*" >&2
    exit 1
}

# The mirror behind this machine's own release and, if apt has one, its security archive.
system_mirrors() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || system_stop "cannot tell this machine's release from /etc/os-release"
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' 2>/dev/null |
        awk -v main="$codename" -v security="$codename-security" '
            $3 == "deb" && $2 == main && !m { m = $1 }
            $3 == "deb" && $2 == security && !s { s = $1 }
            END { print m; print s }'
}

# What the cached system was built from.
_system_stamp() {
    echo "recipe ${system_recipe:-1} suite $system_suite arches ${system_arches:-native}"
    sha256sum "$system_clone/tools/packages.list" | cut -d' ' -f1
    system_mirrors
}

# The last line of the build log that tells what went wrong.
_system_last_error() {
    grep -E '^(E:|W:|setup:)|error' "$system_log" | tail -n 1 | cut -c1-160
}

system_remove_tree() {
    [ -e "$1" ] || [ -e "$1.tar" ] || return 0
    chmod -R u+w "$1" 2>/dev/null || true
    rm -rf "$1" "$1.tar"
}

# Builds the system into a temporary name beside the cache and renames it into place when done,
# so that an interrupted build is never taken for a finished one.
_system_build() {
    local main security partial start=$SECONDS arches=()
    { read -r main && read -r security; } < <(system_mirrors)
    [ -n "$main" ] || system_stop "apt has no mirror for this machine's release"
    [ -e "/usr/share/keyrings/debian-archive-$system_suite-stable.gpg" ] ||
        system_stop "no keyring for $system_suite here: debian-archive-keyring is older than it"
    [ -z "${system_arches:-}" ] || arches=(--architectures="$system_arches")
    partial=$(mktemp -d "$system.partial.XXXXXX")
    trap 'system_remove_tree "$partial"; system_remove_run' EXIT
    {
        echo "deb $main $system_suite main"
        echo "deb $main $system_suite-updates main"
        [ -z "$security" ] || echo "deb $security $system_suite-security main"
    } >"$system_run/sources.list"
    local mode=(--mode=root) target=$partial
    if [ "$(id -u)" -ne 0 ]; then
        mode=(--mode=unshare)
        target="$partial.tar"
    fi
    echo "building the $system_name system in $system ..."
    (cd "$system_clone" && mmdebstrap "${mode[@]}" --variant=apt "${arches[@]}" \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        --customize-hook='mkdir -p "$1/tmp/setup/tools"' \
        --customize-hook='copy-in tools/setup.sh tools/steps.sh tools/packages.list /tmp/setup/tools' \
        --customize-hook="chroot \"\$1\" /tmp/setup/tools/setup.sh $system_set" \
        --customize-hook='rm -rf "$1/tmp/setup"' \
        "$system_suite" "$target" "$system_run/sources.list" </dev/null >"$system_log" 2>&1) ||
        system_stop "mmdebstrap could not build the system ($(_system_last_error));" \
            "its log: $system_log"
    if [ "$target" != "$partial" ]; then
        # Unpacked by an ordinary user, every file is that user's; inside, the user is root.
        tar -xf "$target" -C "$partial" --exclude='./dev/*' && rm "$target"
        echo 'APT::Sandbox::User "root";' >"$partial/etc/apt/apt.conf.d/90-one-user"
    fi
    _system_stamp >"$partial/.quenbarsnake-stamp"
    system_remove_tree "$system"
    mv "$partial" "$system"
    trap system_remove_run EXIT
    echo "building the $system_name system: done in $((SECONDS - start)) s"
}

# The run's own folder, whose tmp/ the system's /tmp becomes, shared there with the user "nobody";
# in it a clone of this checkout's committed state, in a folder whose path has a blank and an
# umlaut. Sets system_run and system_clone.
system_clone_checkout() {
    system_run=$(mktemp -d)
    trap system_remove_run EXIT
    mkdir -m 1777 "$system_run/tmp"
    mkdir -m 0700 "$system_run/tmp/Prüf ordner"
    system_clone="$system_run/tmp/Prüf ordner/p"
    git clone --quiet "$1" "$system_clone"
}
system_remove_run() { system_remove_tree "$system_run"; }

# system_prepare REPO: clones the checkout (system_clone_checkout), then builds the system unless
# it is up to date. One run at a time builds; one killed before it could clean up leaves a partial
# tree behind.
system_prepare() {
    local stale
    system_clone_checkout "$1"
    exec 9>"$system.lock"
    flock 9
    if [ -f "$system/.quenbarsnake-stamp" ] &&
        [ "$(_system_stamp)" = "$(cat "$system/.quenbarsnake-stamp")" ]; then
        echo "$system_name: the system in $system is up to date"
    else
        for stale in "$system".partial.*; do system_remove_tree "${stale%.tar}"; done
        _system_build
    fi
    exec 9>&-
}

# system_enter COMMAND [ARG...]: runs the command inside the system, in the clone. Root inside
# keeps every capability, so that apt, mounts, user namespaces and tests that drop to "nobody"
# work as on a machine of its own; an ordinary user is root only in a user namespace. /dev/shm is
# open to every user, as on a machine, for the compositors that run as "nobody".
system_enter() {
    local as_root=(--cap-add ALL) inside
    [ "$(id -u)" -eq 0 ] || as_root=(--unshare-user --uid 0 --gid 0 --cap-add ALL)
    inside=(
        bwrap --bind "$system" / --dev /dev --perms 1777 --tmpfs /dev/shm --proc /proc
        --ro-bind /sys /sys --bind "$system_run/tmp" /tmp --tmpfs /run --tmpfs /root
        --ro-bind-try /etc/resolv.conf /etc/resolv.conf
        --unshare-pid --unshare-ipc --unshare-uts --hostname "$system_name" --die-with-parent
        "${as_root[@]}"
        --clearenv --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        --setenv HOME /root --setenv LANG C.UTF-8 --setenv TERM "${TERM:-dumb}"
        --chdir "/tmp/Prüf ordner/p"
    )
    [ -z "${CI:-}" ] || inside+=(--setenv CI "$CI")
    "${inside[@]}" "$@"
}

# system_run_suite BUILD COMMAND...: runs the suite inside, its output also going to
# $system_run/suite.log, and ends with its status. After a failure, the logs of BUILD, the build
# folder in the clone, are copied beside the system, since the run's folder goes.
system_run_suite() {
    local build="$system_clone/$1" status=0
    shift
    system_enter "$@" | tee "$system_run/suite.log" || status=$?
    [ "$status" -ne 0 ] || return 0
    echo "$system_name: the suite failed with status $status"
    mkdir -p "$system.logs" && rm -rf "$system.logs"/*
    cp "$build"/*.log "$build"/Testing/Temporary/LastTest*.log "$system.logs/" 2>/dev/null || true
    echo "$system_name: its logs: $system.logs"
    return "$status"
}
