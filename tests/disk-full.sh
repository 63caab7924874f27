#!/bin/sh
# Runs a program in a mount namespace of its own, where it may mount a small file system that
# nobody else sees. Root tries the mount namespace alone first; an ordinary user, and root where
# that is refused (a container without the right to mount), maps itself to root in a user
# namespace. Where the kernel refuses every way (a chroot, a system call filter, a rule against
# user namespaces), it exits with the skip code 77 and says why.
set -eu
probe=$(mktemp -d)
reasons=""
# try FLAGS PROGRAM...: runs the program in a namespace made with the flags, if a file system can
# be mounted in one. The flags are words without blanks, so they split on purpose.
# shellcheck disable=SC2016,SC2086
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
