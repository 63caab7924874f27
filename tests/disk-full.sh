#!/bin/sh
# Runs a program in a mount namespace of its own, where it may mount a small file system that
# nobody else sees. Root needs no more than the mount namespace; an ordinary user maps itself to
# root in a user namespace first, and root tries that too where the mount namespace alone is
# refused (a container without the right to mount). Where the kernel refuses every way (a
# chroot, a container's system call filter, a rule against user namespaces), it exits with the
# skip code 77 and says why.
set -eu
if [ "$(id -u)" = 0 ]; then
    set -- "--mount" "--user --map-root-user --mount" -- "$@"
else
    set -- "--user --map-root-user --mount" -- "$@"
fi

# Tries one way: a namespace made with these flags, and a small file system mounted in it.
probe_dir=$(mktemp -d)
try() {
    # The flags are words without blanks, so they split on purpose.
    # shellcheck disable=SC2086
    unshare $1 sh -c 'mount -t tmpfs -o size=64k snake-probe "$1"' sh "$probe_dir" 2>&1
}

reasons=""
while [ "$1" != -- ]; do
    if refusal=$(try "$1"); then
        rmdir "$probe_dir"
        flags=$1
        while [ "$1" != -- ]; do shift; done
        shift
        # shellcheck disable=SC2086
        exec unshare $flags "$@"
    fi
    reasons="$reasons${reasons:+; }unshare $1: $(printf '%s' "$refusal" | tr '\n' ' ')"
    shift
done
rmdir "$probe_dir"
echo "$0: Skipped"
echo "no file system of the test's own can be mounted here: $reasons"
exit 77
