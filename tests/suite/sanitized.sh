#!/usr/bin/env bash
# Builds the game and its tests again in build-sanitized, with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer (any finding stops the program that made it), and runs the suite
# there; the soak in it plays a million ticks this way. The set-up entries are left out: they
# check scripts and builds of their own, which the plain suite has run already.
#   tests/suite/sanitized.sh [--build]    (--build: only configure and build)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset sanitized >/dev/null
cmake --build --preset sanitized
built=$SECONDS
[ "${1:-}" != --build ] || exit 0
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside system libraries that never call back into the game are theirs, not ours. The
# quotes keep a path with blanks in one piece.
export LSAN_OPTIONS="suppressions='$PWD/tests/suite/lsan.supp':print_suppressions=0"
ctest --preset sanitized --label-exclude '^setup$'
grep -h '^soaked ' build-sanitized/Testing/Temporary/LastTest.log || true
echo "sanitized suite: built in $built s, ran in $((SECONDS - built)) s"
