#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into build-fuzz/seeds/{picture,mask,guides}:
# small JPEG, PNG, TIFF, BMP pictures with and without an Exif block (and WebP, AVIF, HEIC and
# JPEG XL ones where the image plug-ins write them), files that must be refused at little cost
# (PNGs with many compressed texts, TGA, PCX, SGI and ICNS files whose readers tell no size
# before decoding, an EPS file), mask files and guide-line files. Builds the fuzz project first when needed (see scripts/fuzz.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzzcommon.sh"

configure_fuzz_build
build_fuzz_targets fuzz_seeds
rm -rf "$FUZZ_BUILD/seeds"
# The seed writer is built with the sanitizers too; Qt's platform plug-in keeps a few objects
# until the process ends, which is no concern of a tool that runs once.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$FUZZ_BUILD/fuzz_seeds" "$FUZZ_BUILD/seeds"
echo "Seeds written to $FUZZ_BUILD/seeds"
