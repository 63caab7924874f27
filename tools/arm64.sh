#!/usr/bin/env bash
# Cross-builds the game and its tests for arm64, as a Raspberry Pi runs them, and runs them under
# qemu-user: the unit, Qt and picture tests, the unprivileged and no-display runs, and the game
# played in a real window on a virtual X server. All of it happens in a system of its own (the
# "arm64" set of tools/packages.list, built with tools/systems.sh): this machine's release for
# amd64 and arm64 side by side, with Debian's cross compilers, Qt's tools for amd64 and the
# libraries for arm64; or another release named by its code name. Each release's system is kept
# in $QUENBARSNAKE_ARM64/RELEASE, by default ~/.cache/quenbarsnake/arm64/RELEASE. Ends with the
# line "arm64 suite: ..." and the result.
#   tools/arm64.sh [RELEASE]             the arm64 suite, such as "tools/arm64.sh trixie"
#   tools/arm64.sh --prepare [RELEASE]   only builds the system, or finds it up to date
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
source tools/steps.sh

# Inside the system, in the clone: the build and the suite; why each skipped case skipped, and
# last the counts.
if [ "${1:-}" = --inside ]; then
    step "configuring for arm64" build-arm64/configure.log cmake --preset arm64
    step "building for arm64" build-arm64/build.log cmake --build --preset arm64
    status=0
    (show='tests passed|did not run:|\(Skipped\)$' step "running the arm64 suite under qemu-user" \
        build-arm64/ctest.log ctest --preset arm64 --output-junit junit.xml) || status=$?
    tools/suite-summary.sh build-arm64/junit.xml >build-arm64/summary
    tail -n +2 build-arm64/summary
    sed -n '1s/^/arm64 /p' build-arm64/summary
    exit "$status"
fi

prepare=""
[ "${1:-}" != --prepare ] || { prepare=1 && shift; }
release=${1:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
[ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ] || {
    echo "arm64: the cross build needs an amd64 Debian machine; this is $(uname -m)" >&2
    exit 1
}
if [ -z "$release" ]; then
    echo "arm64: cannot tell this machine's release from /etc/os-release" >&2
    exit 1
fi
tools/setup.sh systems

system_name=arm64
system_suite=$release
system=${QUENBARSNAKE_ARM64:-${XDG_CACHE_HOME:-$HOME/.cache}/quenbarsnake/arm64}/$system_suite
system_set=arm64
system_arches=amd64,arm64
source tools/systems.sh

system_prepare "$repo"
[ -z "$prepare" ] || exit 0

echo "arm64: running the suite in Debian $(cat "$system/etc/debian_version") for arm64"
status=0
system_run_suite build-arm64 tools/arm64.sh --inside || status=$?
grep -q '^arm64 suite: ' "$system_run/suite.log" || echo "arm64 suite: 0 passed, 1 failed"
exit "$status"
