#!/bin/sh
# The disk-full entry, taken as it stands in the build's test list, run where the kernel refuses
# every namespace: a stand-in unshare fails the way the real one does on EPERM. ctest must count
# the entry as skipped, not as passed or failed, and the suite's summary must give the reason.
set -eu
testfile=$1
summary=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin" "$dir/suite"
cat >"$dir/bin/unshare" <<'STANDIN'
#!/bin/sh
echo "unshare: unshare failed: Operation not permitted" >&2
exit 1
STANDIN
chmod +x "$dir/bin/unshare"
# CMake writes the name plain or in brackets, [=[name]=].
grep -E '^(add_test|set_tests_properties)\((\[=\[)?disk_full_own_mount(\]=\])? ' "$testfile" \
    >"$dir/suite/CTestTestfile.cmake" || {
    echo "FAIL: no entry disk_full_own_mount in $testfile"
    exit 1
}

status=0
PATH="$dir/bin:$PATH" ctest --test-dir "$dir/suite" -V >"$dir/ctest.log" 2>&1 || status=$?
report=$(bash "$summary" "$dir/ctest.log" "$dir/suite/Testing/Temporary/LastTest.log")

fail() {
    echo "FAIL: $1"
    echo "--- ctest (exit $status):"
    cat "$dir/ctest.log"
    echo "--- summary:"
    echo "$report"
    exit 1
}
[ "$status" = 0 ] || fail "ctest did not end well: a skip is no failure"
grep -q 'disk_full_own_mount .*\*\*\*Skipped' "$dir/ctest.log" || fail "the entry is not reported skipped"
grep -q 'unshare failed: Operation not permitted' "$dir/ctest.log" || fail "the output does not name the refusal"
printf '%s\n' "$report" | head -1 | grep -qx 'suite: 0 passed, 0 failed, 1 skipped' ||
    fail "the summary does not count one skipped entry"
printf '%s\n' "$report" | grep -q "^disk_full_own_mount: skipped: no file system of the test's own can be mounted here: unshare .*Operation not permitted.*; runs in no other entry$" ||
    fail "the summary does not give the reason"
echo "skipped with the reason: $(printf '%s\n' "$report" | tail -n +2)"
