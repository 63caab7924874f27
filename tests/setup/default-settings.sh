#!/usr/bin/env bash
# Every build of the game puts the default Snake.ini beside the program when there is none, and
# leaves one that is there as it is, also when the program relinks. Builds the game alone (the
# preset "game"), without optimisation, into a folder of its own.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ini=$work/Snake.ini

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Builds the game; the log shows when it fails.
build() {
    cmake --build "$work" --target quenbarsnake -j2 >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "the build failed"; }
}

cmake -S "$source" --preset game -B "$work" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "configuring failed"; }
build
cmp -s "$source/assets/Snake.ini" "$ini" || fail "the first build put no default Snake.ini there"

rm "$ini"
build
cmp -s "$source/assets/Snake.ini" "$ini" || fail "a build after deleting it did not bring it back"

# A saved level, then a build with nothing to do and one where the program relinks.
printf '[Einstellungen]\nSchwierigkeitsgrad=2\n' >"$ini"
cp "$ini" "$work/saved"
build
cmp -s "$work/saved" "$ini" || fail "a build changed an existing Snake.ini: $(cat "$ini")"
touch "$work/CMakeFiles/quenbarsnake.dir/ui/main.cpp.o"
build
grep -qi 'linking.*quenbarsnake' "$work/build.log" || fail "the program did not relink: $(cat "$work/build.log")"
cmp -s "$work/saved" "$ini" || fail "a relink changed an existing Snake.ini: $(cat "$ini")"
echo "the default Snake.ini comes back when missing and is kept when there"
