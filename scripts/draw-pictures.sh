#!/usr/bin/env bash
# Remakes the raster pictures in resources/img from resources/tools/drawpictures.cpp, and the
# dimmed "-disabled" variants of the action icons from their normal pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++17 -O2 -fPIC resources/tools/drawpictures.cpp -o "$out/drawpictures" \
    $(pkg-config --cflags --libs Qt5Gui)
QT_QPA_PLATFORM=offscreen "$out/drawpictures" resources/img

# A disabled icon is its normal picture with the light strokes dimmed towards the dark
# background.
for name in save undo redo clear run zoom-in zoom-out normal-view zoom-to-fit view-diff; do
    sed 's/#D3D3D3/#6E6E6E/g' "resources/img/$name.svg" > "resources/img/$name-disabled.svg"
done
echo "pictures written to resources/img"
