#!/usr/bin/env bash
# Installs what is needed, builds and starts the game: a window where there is a
# display, otherwise a headless run that writes screenshots to out/.
#   bash scripts/run.sh [--online] [game options]
# --online also starts the reference back end on a free loopback port and points
# the game at it (see server/README.md); without it the game runs offline.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ONLINE=0
GAME_ARGS=()
for a in "$@"; do
  if [ "$a" = "--online" ]; then ONLINE=1; else GAME_ARGS+=("$a"); fi
done
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"
BUILD="${BUILD_DIR:-$ROOT/build}"
BIN="$BUILD/app/marrowick"
HEADLESS=1
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && HEADLESS=0
mkdir -p "$ROOT/out"

if [ "$ONLINE" = 1 ]; then
  # The server's data folder, its token (made once, readable by this user only) and
  # the game's settings file for it. The downloadable episodes the build made
  # (<build>/bundles/episodeN.level, .scene) are hosted under a version derived from
  # their bytes, so a rebuilt episode is downloaded again.
  DATA="${MW_SERVER_DATA:-$ROOT/out/server}"
  SETTINGS="$ROOT/out/backend.json"
  mkdir -p "$DATA"
  if [ ! -s "$DATA/token" ]; then
    (umask 077; head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$DATA/token")
  fi
  rm -rf "$DATA/bundles"
  for level in "$BUILD"/bundles/episode*.level; do
    [ -f "$level" ] || continue
    name="$(basename "$level" .level)"
    scene="$BUILD/bundles/$name.scene"
    [ -f "$scene" ] || continue
    version=$(( $(cat "$level" "$scene" | cksum | cut -d' ' -f1) % 999999999 + 1 ))
    mkdir -p "$DATA/bundles/$name/$version"
    cp "$level" "$scene" "$DATA/bundles/$name/$version/"
  done
  SERVER_ARGS=(--port 0 --data "$DATA" --token-file "$DATA/token" --client-settings "$SETTINGS")
  rm -f "$SETTINGS"
  "$BUILD/server/marrowick-server" "${SERVER_ARGS[@]}" > "$ROOT/out/server.out" 2> "$ROOT/out/server.log" &
  SERVER_PID=$!
  trap 'kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$SETTINGS" ] && break; sleep 0.05; done
  [ -s "$SETTINGS" ] || { echo "the back end did not start:"; cat "$ROOT/out/server.log"; exit 1; }
  cat "$ROOT/out/server.out"
  export MARROWICK_BACKEND="$SETTINGS"
  # Not exec: the trap stops the server when the game ends.
  if [ "$HEADLESS" = 0 ]; then
    "$BIN" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
  else
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      "$BIN" --headless --frames 300 --screenshot "$ROOT/out/screenshot.png" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
  fi
  exit $?
fi

if [ "$HEADLESS" = 0 ]; then
  exec "$BIN" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
else
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  exec "$BIN" --headless --frames 300 --screenshot "$ROOT/out/screenshot.png" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
fi
