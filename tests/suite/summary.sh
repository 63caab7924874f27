#!/usr/bin/env bash
# Usage: tests/suite/summary.sh JUNIT_XML
# Counts a ctest run from the JUnit report it wrote (ctest --output-junit): "suite: P passed,
# F failed, S skipped", where a skipped or disabled test counts neither as passed nor as failed.
# Then a line for each skipped test: the reason it gave (the line after its "...: Skipped") and
# the other entries of the run in which the same case passed.
set -euo pipefail
report=$1
[ -s "$report" ] || {
    echo "no JUnit report of ctest in $report" >&2
    exit 1
}
awk '
    function attribute(line, name,    value) {
        if (!match(line, " " name "=\"[^\"]*\""))
            return ""
        value = substr(line, RSTART + length(name) + 3, RLENGTH - length(name) - 4)
        return unescape(value)
    }
    function unescape(s) {
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
        gsub(/&apos;/, "'\''", s); gsub(/&amp;/, "\\&", s)
        return s
    }
    # The suite element spreads its attributes over several lines.
    /^<testsuite/ { suite = 1 }
    suite {
        for (n = 1; n <= NF; n++)
            if (split($n, pair, "=") == 2) {
                gsub(/"/, "", pair[2])
                counts[pair[1]] = pair[2]
            }
        if (/>[ \t]*$/) suite = 0
        next
    }
    /<testcase / {
        current = attribute($0, "name")
        status = attribute($0, "status")
        if (status == "notrun" || status == "disabled") {
            skip[++skipped] = current
            reason[current] = status == "disabled" ? "disabled" : ""
        }
        taking = 0
        output = 0
    }
    /<system-out>/ { output = 1; sub(/.*<system-out>/, "") }
    output {
        line = $0
        ended = sub(/<\/system-out>.*/, "", line)
        line = unescape(line)
        if (taking) {
            if (line !~ /^\[  SKIPPED \]/) reason[current] = line
            taking = 0
        } else if (current in reason && reason[current] == "" && line ~ /: Skipped$/) {
            taking = 1
        }
        if (line ~ /^\[       OK \] /) {
            ok = line
            sub(/^\[       OK \] /, "", ok)
            sub(/ \([0-9]+ ms\)$/, "", ok)
            passedIn[ok] = passedIn[ok] (passedIn[ok] == "" ? "" : ", ") current
        }
        if (ended) output = 0
    }
    END {
        if (!("tests" in counts)) {
            print "no test suite in " ARGV[1] > "/dev/stderr"
            exit 1
        }
        notPassed = counts["failures"] + counts["skipped"] + counts["disabled"]
        printf "suite: %d passed, %d failed, %d skipped\n", counts["tests"] - notPassed,
            counts["failures"], counts["skipped"] + counts["disabled"]
        for (i = 1; i <= skipped; ++i) {
            name = skip[i]
            shown = name
            sub(/  +#.*$/, "", shown)
            printf "%s: skipped: %s; %s\n", shown, reason[name] == "" ? "no reason given" : reason[name],
                shown in passedIn ? "passed in " passedIn[shown] : "runs in no other entry"
        }
    }
' "$report"
