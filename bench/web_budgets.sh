#!/usr/bin/env bash
# The browser version's budgets, measured (not timed tests): download size (gzip), one
# guess, a frame while drawing, and the loads (first launch to its first screen, a reload
# to the main menu) in headless Chromium on loopback.
#   bash bench/web_budgets.sh [OUT_DIR]     (needs emscripten, chromium, tests/web's npm ci)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/out/web-budgets}"
BUILD="${BUILD_WEB_DIR:-$ROOT/build-web}"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
bash "$ROOT/scripts/build-web.sh" >/dev/null
cmake --build "$BUILD" --target web_guess_bench >/dev/null
mkdir -p "$OUT"
total=0; packed=0
for f in marrowick.html marrowick.js marrowick.wasm marrowick.data; do
  raw=$(stat -c %s "$BUILD/app/$f"); gz=$(gzip -9c "$BUILD/app/$f" | wc -c)
  printf 'download %-15s %9d bytes, %9d gzip -9\n' "$f" "$raw" "$gz"
  total=$((total + raw)); packed=$((packed + gz))
done
printf 'budget download_MB %.1f raw %.1f gzip (target < 25 compressed)\n' \
  "$(echo "$total / 1048576" | bc -l)" "$(echo "$packed / 1048576" | bc -l)"
# node's own fetch would take the file for an address: off.
node --no-experimental-fetch "$BUILD/web_guess_bench.js"
BUILD_WEB_DIR="$BUILD" bash "$ROOT/tests/web/run.sh" "$OUT/play" | grep '^budget'
