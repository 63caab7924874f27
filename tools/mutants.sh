#!/usr/bin/env bash
# Plants the hand-picked faults of tools/mutants.list in a copy of the tree, one at a time:
#   tools/mutants.sh [WORD]            (only the mutants whose line in tools/mutants.list has WORD)
#   tools/mutants.sh --check [WORD]    only checks that each still finds its place
# Fails if the unit tests let one survive, if one does not build, if the unchanged tree fails its
# tests, or, before anything is built, if one no longer finds its file, function or text.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=""
[ "${1:-}" != --check ] || { check=1 && shift; }
mapfile -t selected < <(grep -v -e '^#' -e '^$' "$here/tools/mutants.list" | grep -F -- "${1:-}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/snake-mutants.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
src=$scratch/src build=$scratch/src/build-mutants

# apply IN OUT: writes IN to OUT with FROM replaced by TO inside the function PLACE, or fails,
# saying why in $scratch/why, when the function or the text is not found exactly once.
apply() {
    M_PLACE=$PLACE M_FROM=$FROM M_TO=$TO awk '
        function fail(why) { print why > "/dev/stderr"; exit 1 }
        # Each line, and in c[] without its strings, characters and comment, for finding braces.
        {
            line[NR] = s = $0
            gsub(/"([^"\\]|\\.)*"/, "\"\"", s)
            gsub(/'\''([^'\''\\]|\\.)*'\''/, "0", s)
            sub(/\/\/.*/, "", s)
            c[NR] = s
        }
        END {
            place = ENVIRON["M_PLACE"]; from = ENVIRON["M_FROM"]; to = ENVIRON["M_TO"]
            # A definition: the name after nothing but a type, then a body that opens before a ";".
            head = "^[ \t]*([A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&])?" place "\\("
            for (n = 1; n <= NR; n++) {
                if (!match(c[n], head)) continue
                if (c[n] ~ /^[ \t]*(return|else|case|new|delete|throw|co_return)[ *&]/) continue
                rest = substr(c[n], RSTART + RLENGTH)
                for (k = n; !match(rest, /[{;]/) && k < NR;) rest = c[++k]
                if (RSTART && substr(rest, RSTART, 1) == "{") { defs++; start = n }
            }
            if (defs != 1) fail(defs ? "defined " defs " times" : "no such function")
            for (end = start; end <= NR; end++) {
                s = c[end]; opens = gsub(/{/, "{", s); opened += opens
                depth += opens - gsub(/}/, "}", s)
                if (opened && depth <= 0) break
            }
            for (n = start; n <= end; n++)
                for (s = line[n]; (at = index(s, from)); s = substr(s, at + length(from)))
                    hit[++found] = n
            if (found != 1) fail("its text occurs " found + 0 " times in the function")
            s = line[hit[1]]; at = index(s, from)
            line[hit[1]] = substr(s, 1, at - 1) to substr(s, at + length(from))
            for (n = 1; n <= NR; n++) print line[n]
        }' "$1" >"$scratch/mutated" 2>"$scratch/why" && cat "$scratch/mutated" >"$2"
}

# Splits one list line into FILE, PLACE, FROM and TO, and names the mutant in WHAT.
parse() {
    local fault
    read -r FILE PLACE fault <<<"$1"
    FROM=${fault%% ==>*} TO=${fault#*==>}
    TO=${TO# }
    WHAT="$FILE $PLACE: $FROM -> ${TO:-(deleted)}"
}

# judge [FLAG...]: what the unit tests, run with the flags, make of the tree: killed, survived or
# broken. The Qt tests are built only when the quick core tests pass; a hang counts as a failure.
judge() {
    local program
    for program in core_tests qt_tests; do
        cmake --build "$build" --target "$program" -j2 >>"$scratch/build.log" 2>&1 ||
            { echo broken && return; }
        QT_QPA_PLATFORM=offscreen timeout 180 "$build/tests/$program" --gtest_brief=1 "$@" \
            >"$scratch/test.log" 2>&1 || { echo killed && return; }
    done
    echo survived
}

stale=0
for entry in "${selected[@]}"; do
    parse "$entry"
    why=""
    [ -f "$here/$FILE" ] || why="no such file"
    [ -n "$why" ] || [[ $entry == *' ==>'* ]] || why="no ' ==> ' in the line"
    [ -n "$why" ] || apply "$here/$FILE" /dev/null || why=$(cat "$scratch/why")
    [ -z "$why" ] || { echo "stale    $WHAT ($why)" && stale=$((stale + 1)); }
done
[ "$stale" = 0 ] ||
    { echo "mutants: $stale of ${#selected[@]} no longer find their places" && exit 2; }
[ -z "$check" ] || { echo "mutants: all ${#selected[@]} find their places" && exit 0; }

start=$SECONDS
echo "building the unit tests in $scratch ..."
mkdir "$src"
tar -C "$here" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$src" -xf -
if ! (cd "$src" && cmake --preset mutants) >"$scratch/build.log" 2>&1 ||
    [ "$(judge)" != survived ]; then
    echo "the unchanged tree does not build or pass its unit tests:"
    tail -n 30 "$scratch/build.log" "$scratch/test.log"
    exit 1
fi
echo "built and tested unchanged in $((SECONDS - start)) s"

declare -A tally=([killed]=0 [survived]=0 [broken]=0)
for entry in "${selected[@]}"; do
    parse "$entry"
    cp "$src/$FILE" "$scratch/original"
    apply "$src/$FILE" "$src/$FILE"
    : >"$scratch/build.log"
    verdict=$(judge --gtest_fail_fast)
    tally[$verdict]=$((tally[$verdict] + 1))
    printf '%-8s %s\n' "$verdict" "$WHAT"
    # Put back with a new time stamp, so that the next build compiles the file again.
    cat "$scratch/original" >"$src/$FILE"
done
echo "mutants: ${tally[killed]} killed, ${tally[survived]} survived, ${tally[broken]} did not" \
    "build, of ${#selected[@]} in $((SECONDS - start)) s"
[ "${tally[survived]}${tally[broken]}" = 00 ]
