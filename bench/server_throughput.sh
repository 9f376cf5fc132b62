#!/usr/bin/env bash
# Throughput of the back end's configuration request on loopback with Debian's wrk:
# the server pinned to one core, wrk on two others, 64 connections.
#   bash bench/server_throughput.sh [seconds] [connections]
# Needs build/server/marrowick-server (scripts/build.sh) and wrk (apt-get install wrk).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/server/marrowick-server"
SECONDS_RUN="${1:-10}"
CONNECTIONS="${2:-64}"
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)"; exit 1; }
[ -x "$BIN" ] || { echo "build the server first: bash scripts/build.sh"; exit 1; }

WORK="$(mktemp -d)"
trap 'kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$WORK/token"
mkdir -p "$WORK/data"
CPUS="$(nproc)"
SERVER_CPU=$((CPUS > 1 ? 1 : 0))
taskset -c "$SERVER_CPU" "$BIN" --port 0 --data "$WORK/data" --token-file "$WORK/token" \
  --threads "$CONNECTIONS" > "$WORK/out" 2> "$WORK/err" &
PID=$!
for _ in $(seq 50); do grep -q listening "$WORK/out" 2>/dev/null && break; sleep 0.1; done
BASE="$(sed -n 's/.*listening on //p' "$WORK/out")"
[ -n "$BASE" ] || { cat "$WORK/err"; exit 1; }
WRK_CPUS="0"
[ "$CPUS" -gt 3 ] && WRK_CPUS="2,3"
echo "server on CPU $SERVER_CPU, wrk on CPU $WRK_CPUS, $CONNECTIONS connections, ${SECONDS_RUN}s"
MW_BENCH_TOKEN="$(cat "$WORK/token")" taskset -c "$WRK_CPUS" \
  wrk -t2 -c"$CONNECTIONS" -d"${SECONDS_RUN}s" --latency -s "$ROOT/bench/server_config.lua" "${BASE}rc/config"
