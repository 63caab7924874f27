#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game alone (no tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/steps.sh
tools/setup.sh game
step "configuring the game" build/configure.log \
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
step "building the game" build/build.log cmake --build build --target quenbarsnake
echo "starting build/quenbarsnake"
exec build/quenbarsnake "$@"
