#!/usr/bin/env bash
# Installs what is needed, builds and runs every test. Extra args go to cmake (scripts/build.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh" "$@"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "${BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j"$(nproc)" --timeout 600
