#!/bin/sh
# shellcheck disable=SC2086 # the emulator is a command line of words
# Runs a program as the unprivileged user "nobody" when started as root, else as it is. The
# checkout may lie in a folder nobody cannot enter, so nobody runs a copy of the program from a
# folder of its own, with a copy of the leak suppressions that $LSAN_OPTIONS may name. A cross
# build's program runs under the emulator that $PROGRAM_EMULATOR names.
set -eu
emulator=${PROGRAM_EMULATOR:-}
if [ "$(id -u)" != 0 ]; then
    exec $emulator "$@"
fi
program=$1
shift
dir=$(mktemp -d -p /tmp)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
cp "$program" "$dir/program"
supp=$(printf '%s\n' "${LSAN_OPTIONS:-}" | sed -nE "s/(^|.*:)suppressions=('([^']*)'|([^:']*)).*/\3\4/p")
if [ -n "$supp" ]; then
    cp "$supp" "$dir/lsan.supp"
    LSAN_OPTIONS=$(printf '%s\n' "$LSAN_OPTIONS" |
        sed -E "s#(^|:)suppressions=('[^']*'|[^:']*)#\1suppressions=$dir/lsan.supp#")
    export LSAN_OPTIONS
fi
cd "$dir"
setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME=/tmp TMPDIR=/tmp $emulator ./program "$@"
