#!/usr/bin/env bash
# Installing the program from its build folder for one user, as the README says: the layout under
# a prefix with a blank and a dollar sign in its path, a second install keeping the player's
# Snake.ini, the menu entry starting the game from its own folder where it saves the level, a
# moved tree still starting, and uninstalling by the manifest leaving only the Snake.ini.
#   install.sh PROGRAM PIXEL-READER OUTPUT-FOLDER BUILD-FOLDER SOURCE-FOLDER
set -euo pipefail
build=$4
source_dir=$5
# shellcheck source=tests/window/harness.sh
source "$(dirname "$0")/harness.sh" "$2" "$3"
work=$(scratch)
prefix="$work/home \$dir/.local"
folder="$prefix/lib/quenbarsnake"
manifest="$build/install_manifest.txt"
# A real install's manifest in the build folder is put back.
if [ -f "$manifest" ]; then
    cp "$manifest" "$work/manifest" && at_exit mv "$work/manifest" "$manifest"
else
    at_exit rm -f "$manifest"
fi

install_into() {
    cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 ||
        fail "installing into $1 failed: $(tail -3 "$work/install.log")"
}

install_into "$prefix"
for f in bin/quenbarsnake lib/quenbarsnake/quenbarsnake; do
    [[ -f "$prefix/$f" && -x "$prefix/$f" ]] || fail "$f is not an installed program"
done
cmp -s "$folder/Snake.ini" "$source_dir/assets/Snake.ini" || fail "default Snake.ini"
metainfo=example.quenbarsnake.QuenbarSnake.metainfo.xml
cmp -s "$prefix/share/metainfo/$metainfo" "$source_dir/install/$metainfo" || fail "metainfo"
for size in 16 32 48 64 128; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quenbarsnake.png"
    found="$(reader format "$icon") $(reader size "$icon")"
    [ "$found" = "png ${size}x${size}" ] || fail "icon $size" "$found"
done
entry="$prefix/share/applications/quenbarsnake.desktop"
desktop-file-validate "$entry" || fail "installed menu entry"
# shellcheck disable=SC2016 # the dollar sign of the prefix, escaped as the entry has it
grep -qx 'Exec="[^"]*/home \\\\$dir/.local/bin/quenbarsnake"' "$entry" || fail "Exec line"

# A second install keeps the player's file as it is.
printf '; mine\n[Einstellungen]\nSchwierigkeitsgrad=0\n' >"$folder/Snake.ini"
cp "$folder/Snake.ini" "$work/mine.ini"
install_into "$prefix"
cmp -s "$folder/Snake.ini" "$work/mine.ini" || fail "second install replaced Snake.ini"
grep -q "Keeping: $folder/Snake.ini" "$work/install.log" || fail "no word of keeping Snake.ini"

# Decoy settings files in the folders it must not look in.
printf '[Einstellungen]\nSchwierigkeitsgrad=2\n' >"$work/decoy.ini"
decoys=("$work/Snake.ini" "$prefix/bin/Snake.ini")
for d in "${decoys[@]}"; do cp "$work/decoy.ini" "$d"; done

export DISPLAY
DISPLAY=$(start_x)
# The menu entry, as the desktop runs it, from the scratch folder.
(cd "$work" && QT_QPA_PLATFORM=xcb gio launch "$entry" >/dev/null 2>&1)
wid=$(game_window)
pid=$(window_pid "$wid")
[ "$(readlink "/proc/$pid/exe")" = "$folder/quenbarsnake" ] || fail "not run from $folder"
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ "$(xprop -id "$wid" WM_CLASS)" == *"\"$class\"" ]] || fail "window class is not $class"
# "Beenden" after one step up in level writes Schwierigkeitsgrad=1 beside the program.
wait_for "no menu" shows_entry "$wid" Einzelspieler
quit_saving "$wid" "$folder/Snake.ini"
grep -qx '; mine' "$folder/Snake.ini" || fail "player's file rewritten"
for d in "${decoys[@]}"; do
    cmp -s "$d" "$work/decoy.ini" || fail "$d touched" "$d: $(tr '\n' ' ' <"$d")"
done

# A moved tree starts through its launcher, and reads only the Snake.ini beside the program:
# without it, the missing-file box comes up.
moved="$work/moved"
cp -a "$prefix" "$moved"
rm "$moved/lib/quenbarsnake/Snake.ini"
start_game QT_QPA_PLATFORM=xcb "$moved/bin/quenbarsnake"
box=$(game_window "Error 19: Major Problem")
pid=$(window_pid "$box")
[ "$pid" = "$(game_pid)" ] || fail "the launcher did not hand over to the program"
[ "$(readlink "/proc/$pid/exe")" = "$moved/lib/quenbarsnake/quenbarsnake" ] ||
    fail "moved launcher ran another program"
stop_game

# Uninstalling removes everything installed but the player's Snake.ini.
xargs -d '\n' rm -f <"$manifest"
rm "${decoys[1]}"
left=$(find "$prefix" -type f)
[ "$left" = "$folder/Snake.ini" ] || fail "left after uninstalling: $left"
echo "install test passed"
