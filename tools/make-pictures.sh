#!/usr/bin/env bash
# Builds the picture generator and redraws every picture into assets/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -f build/CMakeCache.txt ]; then
    cmake -S . -B build
else
    cmake -S . -B build -G Ninja
fi
cmake --build build --target spritegen

# Draw into a fresh folder first, so a failed run leaves assets/ as it was and a picture the
# generator no longer makes does not linger.
fresh=build/pictures
rm -rf "$fresh"
build/tools/spritegen/spritegen "$fresh"
rm -f assets/*.bmp assets/icon-*.png
cp "$fresh"/*.bmp "$fresh"/icon-*.png assets/
echo "Pictures written to assets/."
