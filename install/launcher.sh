#!/bin/sh
# Starts the game from the folder it is installed in, where its Snake.ini lives. The path is
# found from this script's own place, so the installed tree may be moved as a whole.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/quenbarsnake/quenbarsnake" "$@"
