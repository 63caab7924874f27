#!/bin/sh
# Runs a program as the unprivileged user "nobody" when started as root, else as it is; a cross
# build's program under the emulator that $PROGRAM_EMULATOR names. The checkout may lie in a
# folder nobody cannot enter, so nobody runs a copy of the program from a folder of its own, with
# a copy of the leak suppressions that $LSAN_OPTIONS may name: a later suppressions= wins.
# shellcheck disable=SC2086 # the emulator is a command line of words
set -eu
[ "$(id -u)" = 0 ] || exec ${PROGRAM_EMULATOR:-} "$@"
dir=$(mktemp -d -p /tmp)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
cp "$1" "$dir/program"
shift
supp=$(printf '%s\n' "${LSAN_OPTIONS:-}" | sed -nE "s/^(.*:)?suppressions='?([^':]+).*/\2/p")
if [ -n "$supp" ]; then
    cp "$supp" "$dir/lsan.supp"
    export LSAN_OPTIONS="$LSAN_OPTIONS:suppressions=$dir/lsan.supp"
fi
cd "$dir"
setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME=/tmp TMPDIR=/tmp ${PROGRAM_EMULATOR:-} ./program "$@"
