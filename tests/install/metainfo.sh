#!/usr/bin/env bash
# The metainfo under the validator's strict check, which fails on every note it makes. One note is
# let through: that the component id may not be a reverse domain name, which is true of the
# stand-in id under "example." until the real one is chosen. Any other note fails, and so does a
# launchable that is not the menu entry the install puts in share/applications.
#   metainfo.sh METAINFO MENU-ENTRY
set -uo pipefail
metainfo=$1
entry=$2
said=""
fail() {
    echo "metainfo: $*" >&2
    [ -z "$said" ] || printf 'appstreamcli validate --strict --no-net said:\n%s\n' "$said" >&2
    exit 1
}
id=$(sed -n 's:^[[:space:]]*<id>\([^<]*\)</id>[[:space:]]*$:\1:p' "$metainfo" | head -n 1)
[ -n "$id" ] || fail "no <id> in $metainfo"
said=$(appstreamcli validate --strict --no-net "$metainfo" 2>&1)
status=$?
# Notes look like "I: example.quenbarsnake.QuenbarSnake:3: cid-maybe-not-rdns <hint>"; pedantic
# ones are not shown without --pedantic and do not fail the strict check.
notes=$(grep -E '^[EWI]: ' <<<"$said")
id_re=${id//./\\.}
let_through=(-e '^$')
stand_in="^I: $id_re:[0-9]+: cid-maybe-not-rdns $id_re\$"
if [[ $id == example.* ]] && grep -qE "$stand_in" <<<"$notes"; then
    let_through+=(-e "$stand_in")
    stand_in=" but for the note on the stand-in id $id"
else
    stand_in=""
fi
# AppStream before 1.0 (Debian 12 has 0.16) knows neither the <developer> element nor that
# <developer_name> is its legacy form. Its note on the element is let through, and what a current
# validator says of the developer is said here.
major=$(appstreamcli --version | sed -n 's/^AppStream version: *\([0-9][0-9]*\)\..*/\1/p')
if [ "${major:-0}" -lt 1 ]; then
    ! grep -q '<developer_name' "$metainfo" ||
        fail "developer-name-tag-deprecated: <developer_name> is the legacy form of <developer>"
    grep -q '<developer id=' "$metainfo" || fail "developer-info-missing: no <developer id=...>"
    let_through+=(-e "^I: $id_re:[0-9]+: unknown-tag developer\$")
fi
others=$(grep -vE "${let_through[@]}" <<<"$notes")
[ -z "$others" ] || fail "notes other than the one on the stand-in id:"$'\n'"$others"
[ "$status" -eq 0 ] || [ -n "$notes" ] || fail "validation failed (status $status) without a note"

launchable=$(sed -n 's:.*<launchable type="desktop-id">\([^<]*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$entry" ] || fail "no menu entry $entry"
[ "$launchable" = "$(basename "$entry")" ] ||
    fail "the launchable is \"$launchable\", the installed menu entry $(basename "$entry")"
echo "metainfo: valid$stand_in"
