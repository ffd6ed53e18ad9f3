#!/usr/bin/env bash
# Builds the fill engine and its tests for 64-bit ARM (arm64) with Debian's cross compiler and
# runs the tests under qemu's user-mode emulator, so that the engine's scalar and NEON kernels
# are checked on that processor family too. Not part of scripts/test.sh: it installs the arm64
# libraries beside the machine's own (multiarch), and the emulated tests take several minutes.
#
#   scripts/test-arm64.sh [BUILD_DIR]      (default: build-arm64/ in the repository)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-arm64}
source "$top/scripts/common.sh"

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root once: dpkg --add-architecture arm64" >&2
        exit 1
    fi
    dpkg --add-architecture arm64
fi
ensure_packages cmake make g++-aarch64-linux-gnu qemu-user qtbase5-dev:arm64 \
    libopencv-core-dev:arm64 libopencv-imgproc-dev:arm64

cmake -S "$top/scripts/arm64" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/scripts/arm64/toolchain.cmake"
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure
