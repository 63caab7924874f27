#!/usr/bin/env bash
# The README names the game's Debian packages, between its "game packages" markers, exactly as
# the "game" lines of tools/packages.list have them: none missing on either side, none twice.
set -euo pipefail
source=$1
readme=$source/README.md
list=$source/tools/packages.list

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
start='<!-- game packages: the "game" lines of tools/packages.list -->'
end='<!-- end of game packages -->'
[ "$(grep -cxF "$start" "$readme")" = 1 ] && [ "$(grep -cxF "$end" "$readme")" = 1 ] ||
    fail "README.md needs one each of the markers $start and $end"
# The names in backquotes between the markers, a line each.
named=$(awk -v s="$start" -v e="$end" '$0 == e { inside = 0 } inside { print } $0 == s { inside = 1 }' \
    "$readme" | grep -o '`[^`]*`' | tr -d '`')
listed=$(awk '$1 == "game" { print $2 }' "$list")
[ -n "$listed" ] || fail "no game lines in $list"
twice=$(sort <<<"$named" | uniq -d)
[ -z "$twice" ] || fail "README.md names these twice: $twice"
only_readme=$(comm -23 <(sort -u <<<"$named") <(sort -u <<<"$listed"))
only_list=$(comm -13 <(sort -u <<<"$named") <(sort -u <<<"$listed"))
[ -z "$only_readme" ] || fail "README.md names packages the list has not: $only_readme"
[ -z "$only_list" ] || fail "README.md leaves out game packages of the list: $only_list"
echo "the README names the $(wc -l <<<"$listed") game packages of the list"
