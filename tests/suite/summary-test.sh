#!/bin/sh
# The closing lines of test.sh, from the JUnit report of a real ctest run: entries that pass and
# run a case, skip it as a test case skips (with marks the report escapes), skip by exit code,
# carry a parameter note, are disabled, and fail. Skipped and disabled ones count as neither
# passed nor failed; each one's line gives its reason and where the same case passed.
set -eu
summary=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/CTestTestfile.cmake" <<'EOF'
add_test([=[all_cases]=] "sh" "-c" "echo '[       OK ] Case.Skipped (3 ms)'; echo '[       OK ] Case.Other (1 ms)'")
add_test([=[Case.Skipped]=] "sh" "-c" "echo 'Case.cpp:9: Skipped'; echo 'root <never> & \"this\"'; echo '[  SKIPPED ] Case.Skipped (0 ms)'")
set_tests_properties([=[Case.Skipped]=] PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test([=[own_entry]=] "sh" "-c" "echo 'own.sh: Skipped'; echo 'no way here'; exit 77")
set_tests_properties([=[own_entry]=] PROPERTIES SKIP_RETURN_CODE 77)
add_test([=[Param.Case/First  # GetParam() = first]=] "sh" "-c" "echo 'Param.cpp:1: Skipped'; echo '[  SKIPPED ] Param.Case/First (0 ms)'")
set_tests_properties([=[Param.Case/First  # GetParam() = first]=] PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test([=[plain]=] "true")
add_test([=[broken]=] "false")
add_test([=[switched_off]=] "true")
set_tests_properties([=[switched_off]=] PROPERTIES DISABLED TRUE)
EOF
# The failing entry makes ctest end badly; the report is what counts.
ctest --test-dir "$dir" -j2 --output-junit "$dir/junit.xml" >"$dir/ctest.log" 2>&1 || true
bash "$summary" "$dir/junit.xml" >"$dir/got"
# The counts first, then the skipped entries in any order.
cat >"$dir/want" <<'EOF'
suite: 2 passed, 1 failed, 4 skipped
Case.Skipped: skipped: root <never> & "this"; passed in all_cases
Param.Case/First: skipped: no reason given; runs in no other entry
own_entry: skipped: no way here; runs in no other entry
switched_off: skipped: disabled; runs in no other entry
EOF
if ! { head -n 1 "$dir/got" && tail -n +2 "$dir/got" | LC_ALL=C sort; } | diff "$dir/want" -; then
    echo "FAIL: the summary differs (- wanted, + got); ctest said:"
    cat "$dir/ctest.log"
    exit 1
fi
echo "summary as wanted"
