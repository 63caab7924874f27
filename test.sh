#!/usr/bin/env bash
# Installs what the game and its tests need and is missing, builds everything and runs the whole
# suite, plainly and under the sanitizers, and the fuzzers. What the suite runs, such as the
# desktops, installs while everything builds; the sanitized build, its suite and the fuzzers go
# beside the plain build and suite, and the window tests run with the sanitized game there, the
# plain game only in the smoke tests, so that both suites fit in the machine.
#   ./test.sh               all of it
#   ./test.sh --plain       the build and the plain suite only, as a second release runs it
#   ./test.sh --cross arm64 the cross build for arm64 and its suite under qemu-user
set -euo pipefail
cd "$(dirname "$0")"
source tools/steps.sh
# The preset and package set, the build folder and the words that tell a cross suite's lines.
preset=test build=build label="" for="" plain=""
case $* in
"") ;;
--plain) plain=1 ;;
"--cross arm64") preset=arm64 build=build-arm64 label="arm64 " for=" for arm64" plain=1 ;;
*) echo "usage: ./test.sh [--plain | --cross arm64]" >&2 && exit 2 ;;
esac
# The build's packages first; the suite's install beside the build, their lines in
# build/setup.step and their result in build/setup.status, which each suite's entries but the
# unit tests wait for.
export SNAKE_PACKAGES_STATUS=""
if [ "$preset" = test ]; then
    tools/setup.sh build
    mkdir -p build && rm -f build/setup.status
    { status=0 && tools/setup.sh test >build/setup.step 2>&1 || status=$?
        echo "$status" >build/setup.status; } </dev/null &
    installing=$! SNAKE_PACKAGES_STATUS=$PWD/build/setup.status
else
    tools/setup.sh "$preset"
    installing=""
fi

# The counts of the plain suite, and for each test it skipped, why and where it runs instead;
# also after the suite failed. A failure anywhere ends the sanitized part, by its process group.
counts() { tests/suite/summary.sh "$build/junit.xml" | sed "1s/^/$label/"; }
sanitized="" counting=""
# A failure waits for apt, which is never stopped halfway.
finish() {
    [ -z "$installing" ] || wait "$installing" || true
    [ -z "$sanitized" ] || kill -- "-$sanitized" 2>/dev/null || true
    [ -z "$counting" ] || [ ! -s "$build/junit.xml" ] || counts
}
trap finish EXIT
step "configuring everything$for" "$build/configure.log" cmake --preset "$preset"

# ctest's summary, and the cases skipped there: each runs in another entry of the suite.
summary='tests passed|did not run:|\(Skipped\)$'
if [ -z "$plain" ]; then
    # Its lines are shown once the plain suite is done; the fuzzers run beside its suite.
    # shellcheck disable=SC2016 # expanded by the shell it starts
    summary=$summary setsid bash -o pipefail -c 'source tools/steps.sh
        step "building the sanitized suite" build/sanitized-build.log \
            nice -n 10 tests/suite/sanitized.sh --build
        show="^fuzz" step fuzzing build/fuzz.log tests/suite/fuzz.sh >build/fuzz.step &
        fuzz=$!
        show="^soaked|^sanitized suite:|$summary" step "running the sanitized suite" \
            build/sanitized.log tests/suite/sanitized.sh
        fuzzed=0
        wait $fuzz || fuzzed=$?
        cat build/fuzz.step
        exit $fuzzed' >build/sanitized.step 2>&1 </dev/null &
    sanitized=$!
fi
# The builds give way to apt, which the suites wait for.
step "building everything$for" "$build/build.log" nice -n 10 cmake --build --preset "$preset"
rm -f "$build/junit.xml"
counting=1
# Beside the sanitized suite, the window tests but the smoke tests are its alone.
beside=()
[ -n "$plain" ] || beside=(--label-exclude '^sanitized-window$')
show=$summary step "running the suite$for" "$build/ctest.log" \
    ctest --preset "$preset" --output-junit junit.xml "${beside[@]}"
counting=""
if [ -n "$installing" ]; then
    wait "$installing" || true
    installing=""
    cat build/setup.step
fi
if [ -n "$sanitized" ]; then
    status=0
    wait "$sanitized" || status=$?
    cat build/sanitized.step
    [ "$status" = 0 ] || exit 1
    sanitized=""
fi
# Every step above stops the script on a failure, so reaching here means all of it passed.
counts
