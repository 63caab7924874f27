#!/usr/bin/env bash
# Usage: suite-summary.sh CTEST_OUTPUT LAST_TEST_LOG
# Counts a ctest run from what ctest printed: "suite: P passed, F failed, S skipped", where a
# skipped test is not counted as passed. Then a line for each skipped test: the reason it gave
# (the line after its "...: Skipped") and the other entries of the run in which the same case
# passed, both as ctest's log of that run has them (Testing/Temporary/LastTest.log).
set -euo pipefail
output=$1
log=$2
[ -f "$log" ] || log=/dev/null
awk '
    FNR == NR && match($0, /[0-9]+ tests? failed out of [0-9]+/) {
        split(substr($0, RSTART, RLENGTH), words, " ")
        failed = words[1]; total = words[6]; counted = 1
        skipped = 0; listing = 0
        next
    }
    FNR == NR && /^The following tests did not run:/ { listing = 1; next }
    FNR == NR && listing && /^[ \t]*[0-9]+ - .* \((Skipped|Disabled)\)$/ {
        name = $0
        sub(/^[ \t]*[0-9]+ - /, "", name)
        why = name ~ /\(Disabled\)$/ ? "disabled" : ""
        sub(/ \((Skipped|Disabled)\)$/, "", name)
        skip[++skipped] = name; reason[name] = why
        next
    }
    FNR == NR { listing = 0; next }
    /^[0-9]+\/[0-9]+ Test: / {
        current = $0
        sub(/^[0-9]+\/[0-9]+ Test: /, "", current)
        taking = 0
        next
    }
    /^<end of output>$/ { current = ""; next }
    current != "" && /^\[       OK \] / {
        ok = $0
        sub(/^\[       OK \] /, "", ok)
        sub(/ \([0-9]+ ms\)$/, "", ok)
        passedIn[ok] = passedIn[ok] (passedIn[ok] == "" ? "" : ", ") current
    }
    taking {
        if ($0 !~ /^\[  SKIPPED \]/)
            reason[current] = $0
        taking = 0
        next
    }
    current in reason && /: Skipped$/ { taking = 1 }
    END {
        if (!counted) {
            print "no ctest summary in " ARGV[1] > "/dev/stderr"
            exit 1
        }
        printf "suite: %d passed, %d failed, %d skipped\n", total - failed - skipped, failed, skipped
        for (i = 1; i <= skipped; ++i) {
            name = skip[i]
            shown = name
            sub(/  +#.*$/, "", shown)
            printf "%s: skipped: %s; %s\n", shown, reason[name] == "" ? "no reason given" : reason[name],
                shown in passedIn ? "passed in " passedIn[shown] : "runs in no other entry"
        }
    }
' "$output" "$log"
