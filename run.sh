#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game alone (no tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/steps.sh
tools/setup.sh game
step "configuring the game" build/configure.log cmake --preset game
step "building the game" build/build.log cmake --build --preset game
echo "starting build/quenbarsnake"
exec build/quenbarsnake "$@"
