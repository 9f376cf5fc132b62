#!/usr/bin/env bash
# The configuration request with wrk through nginx in front of N instances over PostgreSQL,
# on nginx's TLS address and on its plain one.
#   bash bench/server_scaled_throughput.sh [seconds, default 10] [connections, default 64] [instances, default 3]
# Needs a build (scripts/build.sh), wrk, PostgreSQL and nginx (scripts/install-deps.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
SECONDS_RUN="${1:-10}"
CONNECTIONS="${2:-64}"
SCALE="${3:-3}"
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)"; exit 1; }
WORK="$(mktemp -d /tmp/mw-scaled-XXXXXX)"
chmod 755 "$WORK"  # PostgreSQL runs as nobody when we are root
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/run/data"
# A configuration and two hosted episodes, as bench/server_throughput.sh serves.
cp "$ROOT/content/config/GameConfig.json" "$WORK/run/data/GameConfig.json"
mkdir -p "$WORK/build/server" "$WORK/build/bundles"
ln -s "$BUILD/server/marrowick-server" "$WORK/build/server/marrowick-server"
for e in 4 5; do
  head -c 100000 /dev/urandom > "$WORK/build/bundles/episode$e.level"
  head -c 100000 /dev/urandom > "$WORK/build/bundles/episode$e.scene"
done
echo "$SCALE instances behind nginx, $CONNECTIONS connections, ${SECONDS_RUN}s, load $(cut -d' ' -f1 /proc/loadavg)"
bash "$ROOT/scripts/backend-scale.sh" --scale "$SCALE" --tls --build "$WORK/build" --run "$WORK/run" --settings "$WORK/backend.json" -- \
  bash -c 'export MW_BENCH_TOKEN="$(cat "$MW_SCALE_TOKEN_FILE")"
    for url in "$MW_SCALE_TLS_URL" "$MW_SCALE_PLAIN_URL"; do
      echo "== $url"
      wrk -t2 -c"$1" -d"$2s" --latency -s "$0" "${url}rc/config" | grep -E "requests|Latency|Socket errors|Non-2xx"
    done' "$ROOT/bench/server_config.lua" "$CONNECTIONS" "$SECONDS_RUN"
