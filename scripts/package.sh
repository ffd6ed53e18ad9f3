#!/usr/bin/env bash
# Builds the Debian package build/patchfill_<version>_amd64.deb from a Release build. Installs
# what building needs when run as root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev
build_project
cd "$here/../build"
cpack -G DEB
# The GIMP plug-in's own package, gimp-plugin-patchfill_<version>_amd64.deb, beside it.
bash "$here/../packaging/gimp-plugin/build-deb.sh" .
