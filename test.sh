#!/usr/bin/env bash
# Installs what the game and its tests need and is missing, builds everything and runs the whole
# test suite: plainly, again under the sanitizers, then the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
source tools/steps.sh
tools/setup.sh test
step "configuring everything" build/configure.log \
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
step "building everything" build/build.log cmake --build build
# ctest's summary, and the cases skipped there: each runs in another entry of the suite.
summary='tests passed|did not run:|\(Skipped\)$'
show=$summary step "running the suite" build/ctest.log ctest --test-dir build --output-on-failure -j2
show="^soaked|^sanitized suite:|$summary" step "running the sanitized suite" build/sanitized.log \
    tools/test-sanitized.sh
show='^fuzz' step "fuzzing" build/fuzz.log tools/fuzz.sh
# Every step above stops the script on a failure, so reaching here means all of it passed: the
# counts of the plain suite, and for each test it skipped, why and where it runs instead.
tools/suite-summary.sh build/ctest.log build/Testing/Temporary/LastTest.log
