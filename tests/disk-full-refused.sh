#!/bin/sh
# The build's disk-full entry where a stand-in unshare refuses, as the real one does on EPERM,
# every namespace or only user ones. Refused everywhere, ctest must count the entry skipped, and
# the suite's summary give the reason; without user namespaces root still runs it.
#   disk-full-refused.sh CTEST-TESTFILE SUMMARY-SCRIPT
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
eperm="unshare: unshare failed: Operation not permitted"
cat >"$dir/unshare" <<EOF
#!/bin/sh
case "\$REFUSE \$* " in all* | *" --user "*) echo "$eperm" >&2 && exit 1 ;; esac
exec "$(command -v unshare)" "\$@"
EOF
chmod +x "$dir/unshare"
# CMake writes the name plain or in brackets, [=[name]=].
grep -E '^(add_test|set_tests_properties)\((\[=\[)?disk_full_own_mount(\]=\])? ' "$1" \
    >"$dir/CTestTestfile.cmake" || { echo "FAIL: no entry disk_full_own_mount in $1" && exit 1; }
fail() {
    printf 'FAIL: %s\n--- ctest (exit %s):\n%s\n--- summary:\n%s\n' "$1" "$status" \
        "$(cat "$dir/log")" "$(cat "$dir/summary")" && exit 1
}
# run all|user: the entry alone in a suite of its own, the stand-in refusing those namespaces.
run() {
    status=0
    REFUSE=$1 PATH="$dir:$PATH" ctest --test-dir "$dir" -V --output-junit "$dir/junit.xml" \
        >"$dir/log" 2>&1 || status=$?
    bash "$2" "$dir/junit.xml" >"$dir/summary" 2>&1 || fail "the summary could not count the run"
    [ "$status" = 0 ] || fail "ctest did not end well: a skip is no failure"
}
counts() { [ "$(head -1 "$dir/summary")" = "suite: $1" ] || fail "the summary does not count $1"; }
# skipped REFUSED: the summary counts the entry skipped and names the refused ways.
skipped() {
    grep -q 'disk_full_own_mount .*\*\*\*Skipped' "$dir/log" ||
        fail "the entry is not reported skipped"
    grep -qF "$eperm" "$dir/log" || fail "the output does not name the refusal"
    counts "0 passed, 0 failed, 1 skipped"
    grep -qxF "disk_full_own_mount: skipped: no file system of the test's own can be mounted here: \
$1; runs in no other entry" "$dir/summary" || fail "the summary does not give the reason"
}

user="unshare --user --map-root-user --mount: $eperm"
mount=""
[ "$(id -u)" != 0 ] || mount="unshare --mount: $eperm; "
run all "$2"
skipped "$mount$user"
echo "refused everywhere: $(tail -n +2 "$dir/summary")"
run user "$2"
if [ -n "$mount" ]; then
    grep -q '\[       OK \] SaveFault.QuitFails/DiskFull' "$dir/log" ||
        fail "root does not run the case in a mount namespace alone"
    counts "1 passed, 0 failed, 0 skipped"
    echo "without user namespaces: passed as root"
else
    skipped "$user"
    echo "without user namespaces: skipped as a user"
fi
