#!/usr/bin/env bash
# Every shell script of the repository is clean under shellcheck, the sourced files followed: the
# *.sh files and those without the ending that start with a shell's #! line, as git lists them
# (the new ones not yet added too), so a new script is checked without being named anywhere.
set -euo pipefail
cd "$1"
fail() { echo "FAIL: $*" >&2 && exit 1; }
shell_line='^#![[:space:]]*/[^[:space:]]*/(env[[:space:]]+)?(ba|da|k)?sh([[:space:]]|$)'
scripts=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    if [[ $file == *.sh ]] || head -n 1 -- "$file" | grep -Eq "$shell_line"; then
        scripts+=("$file")
    fi
done < <(git -c safe.directory="$PWD" ls-files -z --cached --others --exclude-standard ||
    echo "FAIL: git cannot list the files of $PWD" >&2)
[ "${#scripts[@]}" -gt 0 ] || fail "git lists no shell scripts in $1"
# The sourced files are named from the top folder, and shellcheck looks for them from here.
shellcheck -x -- "${scripts[@]}" || fail "shellcheck found the faults above"
echo "shellcheck passes ${#scripts[@]} scripts: ${scripts[*]}"
