#!/usr/bin/env bash
# Installs what the game and its tests need and is missing, builds everything and runs the whole
# test suite: plainly, again under the sanitizers, then the fuzzers. The sanitized build is made
# while the plain suite runs, whose window tests leave the processors mostly idle.
#   ./test.sh           all of it
#   ./test.sh --plain   the build and the plain suite only, as a second release runs it
set -euo pipefail
cd "$(dirname "$0")"
source tools/steps.sh
plain=""
[ "${1:-}" != --plain ] || plain=1
tools/setup.sh test
step "configuring everything" build/configure.log cmake --preset test
step "building everything" build/build.log cmake --build --preset test

sanitized_build=""
# A failure anywhere ends the sanitized build too, by its process group.
trap '[ -z "$sanitized_build" ] || kill -- "-$sanitized_build" 2>/dev/null || true' EXIT
if [ -z "$plain" ]; then
    # Its lines are shown once the plain suite is done.
    setsid bash -c 'source tools/steps.sh && step "building the sanitized suite" \
        build/sanitized-build.log tools/test-sanitized.sh --build' \
        >build/sanitized-build.step 2>&1 </dev/null &
    sanitized_build=$!
fi
# ctest's summary, and the cases skipped there: each runs in another entry of the suite.
summary='tests passed|did not run:|\(Skipped\)$'
rm -f build/junit.xml
show=$summary step "running the suite" build/ctest.log \
    ctest --preset test --output-junit junit.xml
if [ -n "$sanitized_build" ]; then
    built=0
    wait "$sanitized_build" || built=$?
    sanitized_build=""
    cat build/sanitized-build.step
    [ "$built" = 0 ] || exit 1
fi
if [ -z "$plain" ]; then
    show="^soaked|^sanitized suite:|$summary" step "running the sanitized suite" \
        build/sanitized.log tools/test-sanitized.sh
    show='^fuzz' step "fuzzing" build/fuzz.log tools/fuzz.sh
fi
# Every step above stops the script on a failure, so reaching here means all of it passed: the
# counts of the plain suite, and for each test it skipped, why and where it runs instead.
tools/suite-summary.sh build/junit.xml
