#!/usr/bin/env bash
# Plants hand-picked faults in the game, one at a time, and checks that the unit tests catch each:
#   tools/mutants.sh [WORD]            (only the mutants whose line in tools/mutants.list has WORD)
#   tools/mutants.sh --check [WORD]    only checks that each still finds its place
# The tree is copied once to a scratch folder and built there once; each mutant changes a text in
# one function, the unit tests are rebuilt and run, and the file is put back. It prints "killed"
# or "survived" per mutant and exits non-zero if any survived, if one no longer finds its file,
# function or text (before anything is built), if one does not build, or if the unchanged tree
# fails its tests.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=""
[ "${1:-}" != --check ] || { check=1 && shift; }
only=${1:-}

# The faults, one a line as tools/mutants.list describes them.
list=$here/tools/mutants.list

scratch=$(mktemp -d "${TMPDIR:-/tmp}/snake-mutants.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
src=$scratch/src
build=$src/build-mutants

# apply FILE PLACE TEXT FAULT: rewrites FILE with TEXT replaced by FAULT inside the function
# PLACE, or fails, saying why, when the function or the text is not found exactly once.
apply() {
    M_PLACE=$2 M_FROM=$3 M_TO=$4 awk '
        # The line without its strings, characters and comment, for counting braces.
        function code(s) {
            gsub(/"([^"\\]|\\.)*"/, "\"\"", s)
            gsub(/'\''([^'\''\\]|\\.)*'\''/, "0", s)
            sub(/\/\/.*/, "", s)
            return s
        }
        # Whether line n starts the definition of PLACE: the name, then "(", after nothing but a
        # type, and a body that opens before any ";".
        function defines(n,    at, before, rest, k, c) {
            at = index(line[n], place "(")
            if (!at) return 0
            before = substr(line[n], 1, at - 1)
            if (before ~ /[A-Za-z0-9_:.>~]$/) return 0
            sub(/^[ \t]+/, "", before)
            if (before !~ /^([A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&])?$/) return 0
            if (before ~ /^(return|else|case|new|delete|throw|co_return)[ *&]/) return 0
            rest = code(substr(line[n], at))
            for (k = n; k <= NR; k++) {
                if (k > n) rest = code(line[k])
                c = match(rest, /[{;]/)
                if (c) return substr(rest, c, 1) == "{"
            }
            return 0
        }
        function count(s, text,    n, at) {
            n = 0
            while ((at = index(s, text))) { n++; s = substr(s, at + length(text)) }
            return n
        }
        { line[NR] = $0 }
        END {
            place = ENVIRON["M_PLACE"]; from = ENVIRON["M_FROM"]; to = ENVIRON["M_TO"]
            for (n = 1; n <= NR; n++) if (defines(n)) { defs++; start = n }
            if (defs != 1) {
                print (defs ? "defined " defs " times" : "no such function") > "/dev/stderr"
                exit 1
            }
            depth = 0; opened = 0
            for (end = start; end <= NR; end++) {
                s = code(line[end])
                depth += gsub(/{/, "{", s) - gsub(/}/, "}", s)
                if (s ~ /{/) opened = 1
                if (opened && depth <= 0) break
            }
            for (n = start; n <= end; n++) found += count(line[n], from)
            if (found != 1) {
                print "its text occurs " found " times in the function" > "/dev/stderr"
                exit 1
            }
            for (n = 1; n <= NR; n++) {
                at = n >= start && n <= end ? index(line[n], from) : 0
                if (at) line[n] = substr(line[n], 1, at - 1) to substr(line[n], at + length(from))
                print line[n]
            }
        }' "$1" >"$scratch/mutated" 2>"$scratch/why" && cat "$scratch/mutated" >"$1"
}

# Splits one list line into FILE, PLACE, FROM and TO.
parse() {
    local fault
    read -r FILE PLACE fault <<<"$1"
    FROM=${fault%% ==>*}
    TO=${fault#*==>}
    TO=${TO# }
}

describe() {
    printf '%s %s: %s -> %s' "$FILE" "$PLACE" "$FROM" "${TO:-(deleted)}"
}

build_target() {
    cmake --build "$build" --target "$1" -j2 >>"$scratch/build.log" 2>&1
}

# Runs one test program with a bound on its time: a hang counts as a failure.
run_tests() {
    local program=$build/tests/$1
    shift
    QT_QPA_PLATFORM=offscreen timeout 180 "$program" --gtest_brief=1 "$@" >"$scratch/test.log" 2>&1
}

# True when the unit tests pass; core_tests first, as it is quick and catches most game faults.
tests_pass() {
    build_target core_tests && run_tests core_tests && build_target qt_tests &&
        run_tests qt_tests
}

# What the tests make of the mutant in the tree: killed, survived or broken (does not build).
# The window tests are built only for a mutant that the quick ones let pass.
judge() {
    local program
    for program in core_tests qt_tests; do
        build_target "$program" || { echo broken && return; }
        run_tests "$program" --gtest_fail_fast || { echo killed && return; }
    done
    echo survived
}

selected=()
while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    [ -z "$only" ] || [[ $entry == *"$only"* ]] || continue
    selected+=("$entry")
done < <(grep -v '^#' "$list")

mkdir "$src"
tar -C "$here" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$src" -xf -

# A list gone stale is an error before anything is built.
stale=0
for entry in "${selected[@]}"; do
    parse "$entry"
    why=""
    if [ ! -f "$src/$FILE" ]; then
        why="no such file"
    elif [[ $entry != *' ==>'* ]]; then
        why="no ' ==> ' in the line"
    else
        cp "$src/$FILE" "$scratch/check"
        apply "$scratch/check" "$PLACE" "$FROM" "$TO" || why=$(cat "$scratch/why")
    fi
    if [ -n "$why" ]; then
        echo "stale    $(describe) ($why)"
        stale=$((stale + 1))
    fi
done
if [ "$stale" -gt 0 ]; then
    echo "mutants: $stale of ${#selected[@]} no longer find their places"
    exit 2
fi
[ -z "$check" ] || { echo "mutants: all ${#selected[@]} find their places" && exit 0; }

start=$SECONDS
echo "building the unit tests in $scratch ..."
(cd "$src" && cmake --preset mutants) >"$scratch/build.log" 2>&1
if ! tests_pass; then
    echo "the unchanged tree does not pass its unit tests:"
    tail -n 30 "$scratch/build.log" "$scratch/test.log"
    exit 1
fi
echo "built and tested unchanged in $((SECONDS - start)) s"

killed=0 survived=0 broken=0
for entry in "${selected[@]}"; do
    parse "$entry"
    cp -p "$src/$FILE" "$scratch/original"
    apply "$src/$FILE" "$PLACE" "$FROM" "$TO"
    : >"$scratch/build.log"
    case $(judge) in
    broken)
        echo "broken   $(describe)"
        broken=$((broken + 1))
        ;;
    survived)
        echo "survived $(describe)"
        survived=$((survived + 1))
        ;;
    *)
        echo "killed   $(describe)"
        killed=$((killed + 1))
        ;;
    esac
    # Put back with a new time stamp, so that the next build compiles the file again.
    cat "$scratch/original" >"$src/$FILE"
done
echo "mutants: $killed killed, $survived survived, $broken did not build, of ${#selected[@]}" \
    "in $((SECONDS - start)) s"
[ "$survived" -eq 0 ] && [ "$broken" -eq 0 ]
