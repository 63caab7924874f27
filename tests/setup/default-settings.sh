#!/usr/bin/env bash
# Every build of the game puts the default Snake.ini beside the program when there is none, and
# leaves one that is there as it is, also when the program relinks. Builds the program in the
# suite's own build folder, with nothing else running, and puts back the Snake.ini it found there.
#   default-settings.sh SOURCE BUILD
set -euo pipefail
source=$1
build=$2
ini=$build/Snake.ini
work=$(mktemp -d)
kept=""
if [ -e "$ini" ]; then
    cp -p "$ini" "$work/kept"
    kept=1
fi
put_back() {
    if [ -n "$kept" ]; then cp -p "$work/kept" "$ini"; else rm -f "$ini"; fi
    rm -rf "$work"
}
trap put_back EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Builds the game; the log shows when it fails.
build() {
    cmake --build "$build" --target quenbarsnake >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "the build failed"; }
}

rm -f "$ini"
build
cmp -s "$source/assets/Snake.ini" "$ini" || fail "a build without Snake.ini put no default one there"

# A saved level, then a build with nothing to do and one where the program relinks.
printf '[Einstellungen]\nSchwierigkeitsgrad=2\n' >"$ini"
cp "$ini" "$work/saved"
build
cmp -s "$work/saved" "$ini" || fail "a build changed an existing Snake.ini: $(cat "$ini")"
touch "$build/CMakeFiles/quenbarsnake.dir/ui/main.cpp.o"
build
grep -qi 'linking.*quenbarsnake' "$work/build.log" || fail "the program did not relink: $(cat "$work/build.log")"
cmp -s "$work/saved" "$ini" || fail "a relink changed an existing Snake.ini: $(cat "$ini")"

rm "$ini"
touch "$build/CMakeFiles/quenbarsnake.dir/ui/main.cpp.o"
build
cmp -s "$source/assets/Snake.ini" "$ini" || fail "a relink after deleting it did not bring it back"
echo "the default Snake.ini comes back when missing and is kept when there"
