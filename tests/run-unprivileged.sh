#!/bin/sh
# Runs a program as the user "nobody" when started as root, else as it is; in a cross build under
# $PROGRAM_EMULATOR. Nobody may not enter the checkout, so it runs a copy from a folder of its own,
# with a copy of the leak suppressions that $LSAN_OPTIONS names (a later suppressions= wins).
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
