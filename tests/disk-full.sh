#!/bin/sh
# Runs a program in a mount namespace of its own, to mount a small file system nobody else sees:
# root tries that namespace alone first, then, as a user does, as root of a user namespace. Where
# the kernel refuses every way (a chroot, a container's filter), it exits 77, the skip, saying why.
set -eu
probe=$(mktemp -d)
reasons=""
# try FLAGS PROGRAM...: runs the program in a namespace of these flags if a probe mounts in one.
# shellcheck disable=SC2016,SC2086 # the flags are words without blanks: they split on purpose
try() {
    if refusal=$(unshare $1 sh -c 'mount -t tmpfs -o size=64k probe "$1"' sh "$probe" 2>&1); then
        rmdir "$probe"
        flags=$1
        shift
        exec unshare $flags "$@"
    fi
    reasons="$reasons${reasons:+; }unshare $1: $(printf '%s' "$refusal" | tr '\n' ' ')"
}
[ "$(id -u)" != 0 ] || try --mount "$@"
try "--user --map-root-user --mount" "$@"
rmdir "$probe"
echo "$0: Skipped"
echo "no file system of the test's own can be mounted here: $reasons"
exit 77
