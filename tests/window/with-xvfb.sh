#!/usr/bin/env bash
# A virtual X server of its own, on a display number Xvfb picks, so that parallel runs never meet,
# and never reset, which would turn the next client away for a moment; 1280x1024x24 by default.
#   with-xvfb.sh [XVFB-OPTION...] -- COMMAND [ARG...]   the command on it, ending with its status
#   with-xvfb.sh [XVFB-OPTION...]   prints the display, such as ":7", and keeps it till stopped
# Either way the server goes when this script does.
set -euo pipefail
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1") && shift; done
[ $# -eq 0 ] || shift
[[ " ${options[*]} " == *" -screen "* ]] || options=(-screen 0 1280x1024x24 "${options[@]}")

work=$(mktemp -d)
# shellcheck disable=SC2046 # the process ids
trap 'kill $(jobs -p) 2>/dev/null || true; wait || true; rm -rf "$work"' EXIT
trap "exit 143" INT TERM

# Xvfb writes its number once it takes clients, a while on a busy machine; if it ends first, the
# read ends empty at once.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset "${options[@]}" 3>"$work/display" 2>"$work/log" &
read -r -t 60 number <"$work/display" ||
    { echo "with-xvfb: Xvfb ${options[*]} did not start: $(tail -n 3 "$work/log")" >&2 && exit 1; }

if [ $# -eq 0 ]; then
    echo ":$number"
    wait || true
    echo "with-xvfb: Xvfb on :$number ended" >&2
    exit 1
fi
# In the background, so that a signal stops it at once; with the caller's input all the same.
DISPLAY=:$number "$@" <&0 &
wait $!
