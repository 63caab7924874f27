#!/usr/bin/env bash
# The game configures by its preset, "game", where GoogleTest, Benchmark and Qt's test module
# cannot be found, and then has no target of the suite and no test anywhere in its tree.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$source" --preset game -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
targets=$(ninja -C "$work" -t targets all | sed 's/:.*//')
grep -qx quenbarsnake <<<"$targets" || { echo "FAIL: no game target"; exit 1; }
if grep -E '(^|/)(core_tests|qt_tests|snake_bench|tick_count|tick_probe|startup_probe|bare_window|fuzz_.*)$' \
    <<<"$targets"; then
    echo "FAIL: the targets above belong to the suite"
    exit 1
fi
if grep -rl --include=CTestTestfile.cmake add_test "$work"; then
    echo "FAIL: tests are registered in the files above"
    exit 1
fi
echo "the game configures alone"
