#!/usr/bin/env bash
# Configures and builds the tree into a build folder: build.sh [BUILD_DIR] [CMAKE_OPTIONS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
cmake -S "$root" -B "$build" "$@"
cmake --build "$build" -j"$(nproc)"
