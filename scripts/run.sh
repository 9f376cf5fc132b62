#!/usr/bin/env bash
# Installs what is needed, builds and starts the game: a window where there is a
# display, otherwise a headless run that writes screenshots to out/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"
BIN="${BUILD_DIR:-$ROOT/build}/app/marrowick"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BIN" "$@"
else
  mkdir -p "$ROOT/out"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  exec "$BIN" --headless --frames 300 --screenshot "$ROOT/out/screenshot.png" "$@"
fi
