#!/usr/bin/env bash
# Remakes the raster pictures in resources/img from resources/tools/drawpictures.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++17 -O2 -fPIC resources/tools/drawpictures.cpp -o "$out/drawpictures" \
    $(pkg-config --cflags --libs Qt5Gui)
QT_QPA_PLATFORM=offscreen "$out/drawpictures" resources/img
echo "pictures written to resources/img"
