#!/usr/bin/env bash
# Installs what the game and its tests need and is missing, builds everything and runs the whole
# suite: plainly, then under the sanitizers, whose build is made while the plain suite's window
# tests leave the processors mostly idle, then the fuzzers.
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
tools/setup.sh "$preset"
step "configuring everything$for" "$build/configure.log" cmake --preset "$preset"
step "building everything$for" "$build/build.log" cmake --build --preset "$preset"

# The counts of the plain suite, and for each test it skipped, why and where it runs instead;
# also after the suite failed. A failure anywhere ends the sanitized build, by its process group.
counts() { tests/suite/summary.sh "$build/junit.xml" | sed "1s/^/$label/"; }
sanitized_build="" counting=""
finish() {
    [ -z "$sanitized_build" ] || kill -- "-$sanitized_build" 2>/dev/null || true
    [ -z "$counting" ] || [ ! -s "$build/junit.xml" ] || counts
}
trap finish EXIT
if [ -z "$plain" ]; then
    # Its lines are shown once the plain suite is done.
    setsid bash -o pipefail -c 'source tools/steps.sh && step "building the sanitized suite" \
        build/sanitized-build.log tests/suite/sanitized.sh --build' \
        >build/sanitized-build.step 2>&1 </dev/null &
    sanitized_build=$!
fi
# ctest's summary, and the cases skipped there: each runs in another entry of the suite.
summary='tests passed|did not run:|\(Skipped\)$'
rm -f "$build/junit.xml"
counting=1
show=$summary step "running the suite$for" "$build/ctest.log" \
    ctest --preset "$preset" --output-junit junit.xml
counting=""
if [ -z "$plain" ]; then
    built=0
    wait "$sanitized_build" || built=$?
    sanitized_build=""
    cat build/sanitized-build.step
    [ "$built" = 0 ] || exit 1
    show="^soaked|^sanitized suite:|$summary" step "running the sanitized suite" \
        build/sanitized.log tests/suite/sanitized.sh
    show='^fuzz' step "fuzzing" build/fuzz.log tests/suite/fuzz.sh
fi
# Every step above stops the script on a failure, so reaching here means all of it passed.
counts
