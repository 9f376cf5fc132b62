#!/usr/bin/env bash
# Throughput of the back end's configuration request on loopback with Debian's wrk:
# the server pinned to the idlest core, wrk on the next two, 64 connections.
#   bash bench/server_throughput.sh [seconds] [connections] [server threads, default 1: one core, one thread]
# Every request is of one device: its allowance is set so high that the quota is checked
# and never refuses. Needs build/server/marrowick-server (scripts/build.sh) and wrk (apt-get install wrk).
# Measured (15-core machine shared with other work, load 7 to 56, 10 s runs, 64 connections,
# one core, 0 errors; server/README.md has more):
#   cpp-httplib, 64 threads:   24 500 requests/s, p50 2.5 ms, p99 43 ms
#   Beast, 1 thread:           45 300 to 50 500 requests/s, p50 1.2 to 1.35 ms, p99 1.8 to 4.9 ms
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/server/marrowick-server"
SECONDS_RUN="${1:-10}"
CONNECTIONS="${2:-64}"
THREADS="${3:-1}"
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)"; exit 1; }
[ -x "$BIN" ] || { echo "build the server first: bash scripts/build.sh"; exit 1; }

WORK="$(mktemp -d)"
trap 'kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$WORK/token"
mkdir -p "$WORK/data"
# A configuration and two hosted episodes, so every answer is the full one
# (source and bundle folders checked, the address with its hash).
if [ -f "$ROOT/content/config/GameConfig.json" ]; then
  cp "$ROOT/content/config/GameConfig.json" "$WORK/data/GameConfig.json"
else
  echo '{"cfgId":"bench","MaxHearts":5,"LevelsInfo":[{"ItemName":"apple"}]}' > "$WORK/data/GameConfig.json"
fi
for e in 4 5; do
  mkdir -p "$WORK/data/bundles/episode$e/1"
  head -c 100000 /dev/urandom > "$WORK/data/bundles/episode$e/1/episode$e.level"
  head -c 100000 /dev/urandom > "$WORK/data/bundles/episode$e/1/episode$e.scene"
done
CPUS="$(nproc)"
# The idlest cores over half a second: the server gets the first, wrk the next two.
idle() { awk '/^cpu[0-9]/ { print substr($1, 4), $5 + $6 }' /proc/stat; }
idle > "$WORK/idle0"; sleep 0.5; idle > "$WORK/idle1"
IDLEST=($(join "$WORK/idle0" "$WORK/idle1" | awk '{ print $3 - $2, $1 }' | sort -rn | awk '{ print $2 }'))
SERVER_CPU="${IDLEST[0]}"
taskset -c "$SERVER_CPU" "$BIN" --port 0 --data "$WORK/data" --token-file "$WORK/token" \
  --threads "$THREADS" --requests-per-minute 1000000000 > "$WORK/out" 2> "$WORK/err" &
PID=$!
for _ in $(seq 50); do grep -q listening "$WORK/out" 2>/dev/null && break; sleep 0.1; done
BASE="$(sed -n 's/.*listening on //p' "$WORK/out")"
[ -n "$BASE" ] || { cat "$WORK/err"; exit 1; }
WRK_CPUS="${IDLEST[0]}"
[ "$CPUS" -gt 1 ] && WRK_CPUS="${IDLEST[1]}"
[ "$CPUS" -gt 2 ] && WRK_CPUS="${IDLEST[1]},${IDLEST[2]}"
echo "server on CPU $SERVER_CPU, wrk on CPU $WRK_CPUS, $CONNECTIONS connections, $THREADS server threads, ${SECONDS_RUN}s, load $(cut -d' ' -f1 /proc/loadavg)"
# The server's own CPU time (user + system) over the run: requests per CPU second
# do not depend on what else shares its core on a busy machine.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
BEFORE="$(cpu_ticks)"
MW_BENCH_TOKEN="$(cat "$WORK/token")" taskset -c "$WRK_CPUS" \
  wrk -t2 -c"$CONNECTIONS" -d"${SECONDS_RUN}s" --latency -s "$ROOT/bench/server_config.lua" "${BASE}rc/config" \
  | tee "$WORK/wrk"
AFTER="$(cpu_ticks)"
REQUESTS="$(sed -n 's/^requests \([0-9]*\)$/\1/p' "$WORK/wrk")"
awk -v r="$REQUESTS" -v t=$((AFTER - BEFORE)) -v hz="$(getconf CLK_TCK)" \
  'BEGIN { s = t / hz; printf "server CPU %.2f s for %d requests: %.0f requests per CPU second\n", s, r, (s > 0 ? r / s : 0) }'
