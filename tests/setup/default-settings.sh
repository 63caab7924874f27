#!/usr/bin/env bash
# Every build of the game puts the default Snake.ini beside the program when there is none, and
# leaves one that is there as it is, also when the program relinks. Builds the program in the
# suite's own build folder, with nothing else running, and puts back the Snake.ini it found there.
#   default-settings.sh SOURCE BUILD
set -euo pipefail
default=$1/assets/Snake.ini build=$2 ini=$2/Snake.ini
work=$(mktemp -d)
[ ! -e "$ini" ] || cp -p "$ini" "$work/kept"
trap 'if [ -e "$work/kept" ]; then cp -p "$work/kept" "$ini"; else rm -f "$ini"; fi; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2 && exit 1; }

# after_build FILE WHY [relink]: a build (relinking the program if asked) leaves Snake.ini as FILE.
after_build() {
    [ -z "${3:-}" ] || touch "$build/CMakeFiles/quenbarsnake.dir/ui/main.cpp.o"
    cmake --build "$build" --target quenbarsnake >"$work/build.log" 2>&1 ||
        fail "the build failed: $(cat "$work/build.log")"
    [ -z "${3:-}" ] || grep -qi 'linking.*quenbarsnake' "$work/build.log" ||
        fail "the program did not relink: $(cat "$work/build.log")"
    cmp -s "$1" "$ini" || fail "$2; Snake.ini: $(cat "$ini" 2>&1)"
}
rm -f "$ini"
after_build "$default" "a build without Snake.ini put no default one there"
# A saved level, then a build with nothing to do and one where the program relinks.
printf '[Einstellungen]\nSchwierigkeitsgrad=2\n' | tee "$ini" >"$work/saved"
after_build "$work/saved" "a build changed an existing Snake.ini"
after_build "$work/saved" "a relink changed an existing Snake.ini" relink
rm "$ini"
after_build "$default" "a relink after deleting it did not bring it back" relink
echo "the default Snake.ini comes back when missing and is kept when there"
