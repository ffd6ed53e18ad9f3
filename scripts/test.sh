#!/usr/bin/env bash
# Installs what the program and its tests need, builds everything and runs the whole suite.
# The exit status is the suite's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth xdotool dpkg-dev desktop-file-utils appstream lintian
build_project
cd "$here/../build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)"
