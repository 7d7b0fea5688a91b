#!/usr/bin/env bash
# Installs what is missing, builds, and starts Logbridge from the build tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" "$root/build"
exec "$root/build/bin/logbridge" "$@"
