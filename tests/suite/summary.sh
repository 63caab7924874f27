#!/usr/bin/env bash
# Usage: tests/suite/summary.sh JUNIT_XML
# Counts a ctest run from the JUnit report it wrote (ctest --output-junit): "suite: P passed,
# F failed, S skipped", where a skipped or disabled test counts neither as passed nor as failed.
# Then a line for each skipped test: the reason it gave (the line after its "...: Skipped") and
# the other entries of the run in which the same case passed.
set -euo pipefail
awk '
    function unescape(s) {
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
        gsub(/&apos;/, "'\''", s); gsub(/&amp;/, "\\&", s)
        return s
    }
    function attribute(name) {
        if (!match($0, " " name "=\"[^\"]*\"")) return ""
        return unescape(substr($0, RSTART + length(name) + 3, RLENGTH - length(name) - 4))
    }
    /^<testsuite/ { suite = 1 }
    /<testcase / {
        current = attribute("name")
        status = attribute("status")
        # Neither run nor failed is skipped; a disabled test gives that as its reason.
        if (status == "run") passed++
        else if (status == "fail") failed++
        else reason[skip[++skipped] = current] = status == "disabled" ? "disabled" : ""
        prev = ""
    }
    /<system-out>/ { output = 1; sub(/.*<system-out>/, "") }
    output {
        ended = sub(/<\/system-out>.*/, "")
        line = unescape($0)
        # The reason follows the first "Skipped" line, unless that is the mark GoogleTest prints.
        if (prev ~ /: Skipped$/ && reason[current] == "" && line !~ /^\[  SKIPPED \]/)
            reason[current] = line
        prev = line
        if (sub(/^\[       OK \] /, "", line)) {
            sub(/ \([0-9]+ ms\)$/, "", line)
            passedIn[line] = passedIn[line] (passedIn[line] == "" ? "" : ", ") current
        }
        if (ended) output = 0
    }
    END {
        if (!suite) { print "no test suite in " ARGV[1] > "/dev/stderr"; exit 1 }
        printf "suite: %d passed, %d failed, %d skipped\n", passed, failed, skipped
        for (i = 1; i <= skipped; ++i) {
            why = reason[skip[i]] == "" ? "no reason given" : reason[skip[i]]
            sub(/  +#.*$/, "", skip[i])
            printf "%s: skipped: %s; %s\n", skip[i], why,
                skip[i] in passedIn ? "passed in " passedIn[skip[i]] : "runs in no other entry"
        }
    }
' "$1"
