#!/usr/bin/env bash
# The game configures by its preset, "game", where GoogleTest, Benchmark and Qt's test module
# cannot be found, and then has no target of the suite and no test anywhere in its tree.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2 && exit 1; }
cmake -S "$1" --preset game -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
    >"$work/configure.log" 2>&1 || fail "the game does not configure alone: $(cat "$work/configure.log")"
targets=$(ninja -C "$work" -t targets all | sed 's/:.*//')
grep -qx quenbarsnake <<<"$targets" || fail "no game target among: $targets"
suite='^(tests|bench|fuzz)/|(^|/)(core_tests|qt_tests|snake_bench|tick_count|tick_probe|startup_probe|bare_window|fuzz_.*)$'
! grep -E "$suite" <<<"$targets" || fail "the targets above belong to the suite"
! grep -rl --include=CTestTestfile.cmake add_test "$work" || fail "tests are registered in the files above"
echo "the game configures alone"
