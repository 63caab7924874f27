#!/usr/bin/env bash
# Waits for the suite's packages, where ./test.sh installs them while everything builds and names
# the file their result goes to in SNAKE_PACKAGES_STATUS: 0 once installed. Every entry that runs
# a tool of theirs starts after this one; elsewhere it passes at once.
set -euo pipefail
status=${SNAKE_PACKAGES_STATUS:-}
[ -n "$status" ] || { echo "no packages being installed beside the suite" && exit 0; }
end=$((SECONDS + 1200))
until [ -s "$status" ]; do
    ((SECONDS < end)) || { echo "FAIL: no result in $status after 20 minutes" >&2 && exit 1; }
    sleep 0.5
done
if [ "$(cat "$status")" != 0 ]; then
    echo "FAIL: installing the suite's packages failed; what the set-up said:" >&2
    cat "${status%.status}.step" >&2 2>/dev/null || true
    exit 1
fi
echo "the suite's packages are installed"
