#!/bin/sh
# Runs a command as the unprivileged user "nobody" when started as root, else as it is.
if [ "$(id -u)" = 0 ]; then
    exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp "$@"
fi
exec "$@"
