#!/usr/bin/env bash
# Builds the browser version into build-web/ (BUILD_WEB_DIR to change): the web libraries
# first (scripts/web-deps.sh, cached outside the clone), then the game with emcc.
# The page: build-web/app/marrowick.html with its .js, .wasm and .data beside it.
# Extra args go to cmake.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_WEB_DIR:-$ROOT/build-web}"
command -v emcmake >/dev/null || { echo "build-web: emcc not found (apt-get install emscripten)" >&2; exit 1; }
# Debian's emscripten runs its JS tools with the system node, whose modules live here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
bash "$ROOT/scripts/web-deps.sh"
PREFIX="$(bash "$ROOT/scripts/web-deps.sh" --print)"
emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
  -DMW_WEB_DEPS_PREFIX="$PREFIX" -DMW_BUILD_TESTS=OFF -DMW_BUILD_BENCH=OFF -DMW_USE_SYSTEM_TFLITE=OFF "$@" >/dev/null
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" --target marrowick
echo "build-web: $BUILD/app/marrowick.html"
