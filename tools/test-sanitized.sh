#!/usr/bin/env bash
# Builds everything again in build-sanitized with AddressSanitizer and UndefinedBehaviorSanitizer
# (any finding stops the program that made it) and runs the whole suite there. The soak in it
# plays a million ticks this way.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNAKE_SANITIZE=ON >/dev/null
cmake --build build-sanitized
built=$SECONDS

export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside system libraries that never call back into the game are theirs, not ours. The
# quotes keep a path with blanks in one piece.
export LSAN_OPTIONS="suppressions='$PWD/tools/lsan.supp':print_suppressions=0"
ctest --test-dir build-sanitized --output-on-failure -j2

grep -h '^soaked ' build-sanitized/Testing/Temporary/LastTest.log || true
echo "sanitized suite: built in $((built - start)) s, ran in $((SECONDS - built)) s"
