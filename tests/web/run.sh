#!/usr/bin/env bash
# The browser test (ctest web_browser): builds the web version when needed, serves it on a
# free loopback port and plays it in headless Chromium (play.js). Exits 77 (skipped) with
# one line when the web toolchain is not installed.
#   bash tests/web/run.sh OUT_DIR
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:?usage: run.sh OUT_DIR}"
HERE="$ROOT/tests/web"
BROWSER="${MW_CHROMIUM:-/usr/bin/chromium}"
skip() { echo "web test skipped: $1"; exit 77; }
command -v emcc >/dev/null || skip "no emcc (apt-get install emscripten)"
[ -x "$BROWSER" ] || skip "no Chromium at $BROWSER (apt-get install chromium)"
[ -d "$HERE/node_modules/playwright-core" ] || skip "no playwright-core (cd tests/web && npm ci)"

BUILD="${BUILD_WEB_DIR:-$ROOT/build-web}"
JOBS="${JOBS:-2}" bash "$ROOT/scripts/build-web.sh" >"$OUT.build.log" 2>&1 \
  || { tail -30 "$OUT.build.log" >&2; echo "web test: the web build failed (log: $OUT.build.log)" >&2; exit 1; }

rm -rf "$OUT" && mkdir -p "$OUT"
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$BUILD/app" >"$OUT/http.log" 2>&1 &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/marrowick.html')" 2>/dev/null && break
  sleep 0.1
done
cd "$HERE"
node play.js "http://127.0.0.1:$PORT/marrowick.html" "$OUT" "$ROOT/content/drawings/prepared/apple.points" "$BROWSER"
