#!/usr/bin/env bash
# Runs the whole suite on Debian 13 "trixie". A minimal trixie system with the game's and the
# tests' packages is built once (tools/systems.sh) and kept in a cache folder
# ($QUENBARSNAKE_DEBIAN13, by default ~/.cache/quenbarsnake/debian13). Each run enters it with
# bubblewrap and runs ./test.sh --plain in a clone of the committed state of this checkout: the
# build and the plain suite with its window tests, which is what can differ between releases; the
# sanitizers and fuzzers prove nothing new there. Ends with the suite's summary line and its
# result.
#   tools/debian13.sh             the build and the plain suite on Debian 13
#   tools/debian13.sh --full      all of ./test.sh there, with the sanitizers and fuzzers
#   tools/debian13.sh --prepare   only builds the system, or finds it up to date
set -euo pipefail
prepare="" suite=(--plain)
case ${1:-} in
--prepare) prepare=1 ;;
--full) suite=() ;;
esac
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
source tools/steps.sh
tools/setup.sh systems

system_name=debian13
system=${QUENBARSNAKE_DEBIAN13:-${XDG_CACHE_HOME:-$HOME/.cache}/quenbarsnake/debian13}
system_suite=trixie
system_set="test"
source tools/systems.sh

system_prepare "$repo"
[ -z "$prepare" ] || exit 0

echo "debian13: running the suite in Debian $(cat "$system/etc/debian_version")"
status=0
system_run_suite build ./test.sh "${suite[@]}" || status=$?
grep '^suite: ' "$system_run/suite.log" | sed 's/^/debian13 /' ||
    echo "debian13 suite: 0 passed, 1 failed"
exit "$status"
