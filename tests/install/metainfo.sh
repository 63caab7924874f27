#!/usr/bin/env bash
# The metainfo under the validator's strict check, which fails on every note but one: that the
# stand-in id under "example." may not be a reverse domain name. A launchable other than the menu
# entry the install puts in share/applications fails too.
#   metainfo.sh METAINFO MENU-ENTRY
set -uo pipefail
metainfo=$1
entry=$2
said="nothing yet"
fail() {
    printf 'metainfo: %s\nappstreamcli validate --strict --no-net said:\n%s\n' "$*" "$said" >&2
    exit 1
}
id=$(sed -n 's:^[[:space:]]*<id>\([^<]*\)</id>[[:space:]]*$:\1:p' "$metainfo" | head -n 1)
[ -n "$id" ] || fail "no <id> in $metainfo"
said=$(appstreamcli validate --strict --no-net "$metainfo" 2>&1)
status=$?
# Notes look like "I: ID:3: cid-maybe-not-rdns HINT"; pedantic ones are hidden and do not fail.
notes=$(grep -E '^[EWI]: ' <<<"$said")
id_re=${id//./\\.}
let_through=(-e '^$')
[[ $id != example.* ]] || let_through+=(-e "^I: $id_re:[0-9]+: cid-maybe-not-rdns $id_re\$")
# AppStream before 1.0 (Debian 12's 0.16) does not know <developer>: its note on it is let through,
# and what a current validator says of the developer is said here.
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
echo "metainfo: valid${notes:+ but for the notes let through: $(paste -sd ';' <<<"$notes")}"
