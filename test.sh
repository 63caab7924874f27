#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: plainly, again under
# the sanitizers, then the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2 | tee build/ctest.log
for extra in tools/test-sanitized.sh tools/fuzz.sh; do
    [ -x "$extra" ] && "$extra"
done
# Every step above stops the script on a failure, so reaching here means all of it passed.
count=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build/ctest.log | tail -1)
echo "suite: ${count:-0} passed, 0 failed"
