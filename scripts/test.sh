#!/usr/bin/env bash
# Installs what the program and its tests need, builds everything and runs the whole suite, then
# the sanitizer passes (scripts/sanitizers.sh). Every pass runs even when an earlier one failed;
# the exit status is non-zero when any of them failed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth xdotool dpkg-dev desktop-file-utils appstream lintian \
    libheif-examples libavif-bin libjxl-tools webp gimp
build_project
cd "$here/../build"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --output-on-failure -j"$(nproc)" || status=1

source "$here/sanitizers.sh"
run_sanitizer_passes || status=1
exit $status
