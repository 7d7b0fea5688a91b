#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest (GUI tests offscreen).
# With --sanitize the tree is built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize and the suite runs there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
options=()
if [[ "${1:-}" == "--sanitize" ]]; then
    build=$root/build-sanitize
    options=(-DLOGBRIDGE_SANITIZE=ON -DLOGBRIDGE_BENCHMARKS=OFF)
fi
"$root/tools/install-deps.sh"
"$root/tools/build.sh" "$build" "${options[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
