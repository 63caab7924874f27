#!/usr/bin/env bash
# Installs what the game and its tests need and is missing, builds everything and runs the whole
# test suite: plainly, again under the sanitizers, then the fuzzers.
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
# ctest's summary, and the cases skipped there: each runs in another entry of the suite.
summary='tests passed|did not run:|\(Skipped\)$'
rm -f build/junit.xml
show=$summary step "running the suite" build/ctest.log \
    ctest --preset test --output-junit junit.xml
if [ -z "$plain" ]; then
    show="^soaked|^sanitized suite:|$summary" step "running the sanitized suite" \
        build/sanitized.log tools/test-sanitized.sh
    show='^fuzz' step "fuzzing" build/fuzz.log tools/fuzz.sh
fi
# Every step above stops the script on a failure, so reaching here means all of it passed: the
# counts of the plain suite, and for each test it skipped, why and where it runs instead.
tools/suite-summary.sh build/junit.xml
