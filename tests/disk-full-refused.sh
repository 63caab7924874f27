#!/bin/sh
# The disk-full entry, taken as it stands in the build's test list, run where the kernel refuses
# namespaces: a stand-in unshare fails as the real one does on EPERM, for every namespace or only
# for user namespaces (a chroot, a rule against them). Refused everywhere, ctest must count the
# entry as skipped, neither passed nor failed, and the suite's summary must give the reason.
# Without user namespaces root still runs the case, in a mount namespace alone.
set -eu
testfile=$1
summary=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
real=$(command -v unshare)
mkdir "$dir/none" "$dir/no-user"
cat >"$dir/none/unshare" <<'EOF'
#!/bin/sh
echo "unshare: unshare failed: Operation not permitted" >&2
exit 1
EOF
cat >"$dir/no-user/unshare" <<EOF
#!/bin/sh
case " \$* " in
*" --user "*)
    echo "unshare: unshare failed: Operation not permitted" >&2
    exit 1
    ;;
esac
exec "$real" "\$@"
EOF
chmod +x "$dir/none/unshare" "$dir/no-user/unshare"

status=0
log=""
report=""
fail() {
    echo "FAIL: $1"
    echo "--- ctest (exit $status):"
    cat "$log"
    echo "--- summary:"
    echo "$report"
    exit 1
}

# run WAY: the entry alone in a suite of its own, with the stand-in for WAY first on the path.
run() {
    suite="$dir/suite-$1"
    log="$dir/$1.log"
    mkdir "$suite"
    # CMake writes the name plain or in brackets, [=[name]=].
    grep -E '^(add_test|set_tests_properties)\((\[=\[)?disk_full_own_mount(\]=\])? ' "$testfile" \
        >"$suite/CTestTestfile.cmake" || {
        echo "FAIL: no entry disk_full_own_mount in $testfile"
        exit 1
    }
    status=0
    PATH="$dir/$1:$PATH" ctest --test-dir "$suite" -V --output-junit "$suite/junit.xml" >"$log" 2>&1 ||
        status=$?
    report=$(bash "$summary" "$suite/junit.xml")
    [ "$status" = 0 ] || fail "ctest did not end well: a skip is no failure"
}

# skipped REFUSED: the summary counts the entry skipped and names the refused ways.
skipped() {
    grep -q 'disk_full_own_mount .*\*\*\*Skipped' "$log" || fail "the entry is not reported skipped"
    grep -q 'unshare failed: Operation not permitted' "$log" ||
        fail "the output does not name the refusal"
    printf '%s\n' "$report" | head -1 | grep -qx 'suite: 0 passed, 0 failed, 1 skipped' ||
        fail "the summary does not count one skipped entry"
    printf '%s\n' "$report" | grep -q "^disk_full_own_mount: skipped: no file system of the test's own can be mounted here: $1; runs in no other entry$" ||
        fail "the summary does not give the reason"
}

refused='unshare --user --map-root-user --mount: unshare: unshare failed: Operation not permitted'
run none
if [ "$(id -u)" = 0 ]; then
    skipped "unshare --mount: unshare: unshare failed: Operation not permitted; $refused"
else
    skipped "$refused"
fi
echo "refused everywhere: $(printf '%s\n' "$report" | tail -n +2)"

run no-user
if [ "$(id -u)" = 0 ]; then
    grep -q '\[       OK \] SaveFault.QuitFails/DiskFull' "$log" ||
        fail "root does not run the case in a mount namespace alone"
    printf '%s\n' "$report" | grep -qx 'suite: 1 passed, 0 failed, 0 skipped' ||
        fail "the summary does not count the entry passed"
    echo "without user namespaces: passed as root"
else
    skipped "$refused"
    echo "without user namespaces: skipped as a user"
fi
