#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it:  scripts/run.sh [picture]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
build_project >&2
exec "$here/../build/app/patchfill" "$@"
