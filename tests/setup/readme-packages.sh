#!/usr/bin/env bash
# The README names the game's Debian packages, between its "game packages" markers, exactly as
# the "game" lines of tools/packages.list have them: none missing on either side, none twice.
set -euo pipefail
readme=$1/README.md list=$1/tools/packages.list
fail() { echo "FAIL: $*" >&2 && exit 1; }
start='<!-- game packages: the "game" lines of tools/packages.list -->'
end='<!-- end of game packages -->'
[ "$(grep -cxF "$start" "$readme")" = 1 ] || fail "README.md needs one marker $start"
[ "$(grep -cxF "$end" "$readme")" = 1 ] || fail "README.md needs one marker $end"
# shellcheck disable=SC2016  # the names are in backquotes
named=$(awk -v s="$start" -v e="$end" '$0 == e { inside = 0 } inside { print } $0 == s { inside = 1 }' \
    "$readme" | grep -o '`[^`]*`' | tr -d '`' | sort)
listed=$(awk '$1 == "game" { print $2 }' "$list" | sort)
[ -n "$listed" ] || fail "no game lines in $list"
differ=$(diff <(echo "$named") <(echo "$listed")) ||
    fail "README.md (<) and the game lines (>) differ, each name missing on one side or there twice: $differ"
echo "the README names the $(wc -l <<<"$listed") game packages of the list"
