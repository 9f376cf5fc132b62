#!/usr/bin/env bash
# Installs what is needed, builds and starts the game: a window where there is a
# display, otherwise a headless run that writes screenshots to out/ (without game
# options: a short tour of the game, out/tour/*.png and out/tour/tour.png).
#   bash scripts/run.sh [--online] [game options]
#   bash scripts/run.sh --web [--online] [--port N]
# --web builds the browser version (scripts/build-web.sh) when needed and serves it on
# loopback (port 8000 unless --port says otherwise), printing the address to open; with
# --online the page plays against the reference back end.
# --online also starts the reference back end on a free loopback port and points
# the game at it (see server/README.md); without it the game runs offline.
# --online --scale N: N back-end instances over one PostgreSQL behind nginx
# instead (scripts/backend-scale.sh); all of it stops when the game ends.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ONLINE=0
SCALE=0
WEB=0
WEB_PORT=8000
GAME_ARGS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --online) ONLINE=1 ;;
    --web) WEB=1 ;;
    --port) WEB_PORT="${2:?--port needs a number}"; shift ;;
    --scale) SCALE="${2:?--scale needs a number}"; shift ;;
    *) GAME_ARGS+=("$1") ;;
  esac
  shift
done
[ "$SCALE" = 0 ] || [ "$ONLINE" = 1 ] || { echo "run.sh: --scale goes with --online" >&2; exit 2; }
if [ "$WEB" = 1 ]; then
  [ "$SCALE" = 0 ] && [ ${#GAME_ARGS[@]} -eq 0 ] || { echo "run.sh: --web takes only --port and --online" >&2; exit 2; }
  command -v emcc >/dev/null || { echo "run.sh: --web needs emscripten (apt-get install emscripten)" >&2; exit 1; }
  bash "$ROOT/scripts/build-web.sh"
  PAGE_DIR="${BUILD_WEB_DIR:-$ROOT/build-web}/app"
  SERVE=(python3 -m http.server "$WEB_PORT" --bind 127.0.0.1 --directory "$PAGE_DIR")
  echo "The browser version: http://127.0.0.1:$WEB_PORT/marrowick.html (Ctrl-C stops it)"
  rm -f "$PAGE_DIR/backend.json"
  [ "$ONLINE" = 1 ] || exec "${SERVE[@]}"
  # The page reads its back end from backend.json beside it (loopback only: it holds the
  # token); the back end answers the page's origin.
  bash "$ROOT/scripts/install-deps.sh"
  bash "$ROOT/scripts/build.sh"
  export MW_SERVER_ARGS="--allow-origin http://127.0.0.1:$WEB_PORT"
  exec bash "$ROOT/scripts/with-backend.sh" --build "${BUILD_DIR:-$ROOT/build}" --settings "$PAGE_DIR/backend.json" \
    -- "${SERVE[@]}"
fi
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"
BUILD="${BUILD_DIR:-$ROOT/build}"
BIN="$BUILD/app/marrowick"
HEADLESS=1
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && HEADLESS=0
mkdir -p "$ROOT/out"

if [ "$ONLINE" = 1 ]; then
  # The back end over out/server (see scripts/with-backend.sh), or N instances over
  # PostgreSQL in out/scale behind nginx, the game pointed at it.
  BACKEND=(bash "$ROOT/scripts/with-backend.sh" --build "$BUILD")
  [ "$SCALE" = 0 ] || BACKEND=(bash "$ROOT/scripts/backend-scale.sh" --scale "$SCALE" --build "$BUILD")
  if [ "$HEADLESS" = 0 ]; then
    exec "${BACKEND[@]}" -- "$BIN" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
  else
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    exec "${BACKEND[@]}" -- \
      "$BIN" --headless --frames 300 --screenshot "$ROOT/out/screenshot.png" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
  fi
fi

if [ "$HEADLESS" = 0 ]; then
  exec "$BIN" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
elif [ ${#GAME_ARGS[@]} -eq 0 ]; then
  echo "no display: a headless tour of the game (intro, level 1 drawn and won, result, main menu)"
  exec bash "$ROOT/scripts/tour.sh" "$ROOT/out/tour"
else
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  exec "$BIN" --headless --frames 300 --screenshot "$ROOT/out/screenshot.png" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"}
fi
