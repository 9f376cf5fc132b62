#!/usr/bin/env bash
# The load run: a day's mix of requests (auth, configuration, tracking batches, save fetch and
# store, messages) from simulated players against N instances over PostgreSQL behind nginx (TLS),
# one instance killed with SIGKILL half way; then every acknowledged save is read back.
#   bash bench/server_load.sh [seconds, default 60] [players, default 10000] [connections, default 64] [instances, default 3]
# Needs a build (scripts/build.sh), PostgreSQL and nginx (scripts/install-deps.sh). PostgreSQL runs
# with its durable defaults here (fsync, synchronous commit). Prints the load client's line and
# writes its summary (JSON) to out/server_load.json. Exit status 0: no error, no save lost.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
SECONDS_RUN="${1:-60}"
PLAYERS="${2:-10000}"
CONNECTIONS="${3:-64}"
SCALE="${4:-3}"
[ -x "$BUILD/server/marrowick-load" ] || { echo "build first: bash scripts/build.sh"; exit 1; }
WORK="$(mktemp -d /tmp/mw-load-XXXXXX)"
chmod 755 "$WORK"  # PostgreSQL runs as nobody when we are root
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$ROOT/out"
KILL_AT="$(awk -v s="$SECONDS_RUN" 'BEGIN { print s / 2 }')"
echo "$SCALE instances, $PLAYERS players, $CONNECTIONS connections, ${SECONDS_RUN}s, one instance killed at ${KILL_AT}s, load $(cut -d' ' -f1 /proc/loadavg)"
bash "$ROOT/scripts/backend-scale.sh" --scale "$SCALE" --tls --build "$BUILD" --run "$WORK/run" --settings "$WORK/backend.json" -- \
  bash -c '"$0" --url "$MW_SCALE_TLS_URL" --ca "$MW_SCALE_CA" --token-file "$MW_SCALE_TOKEN_FILE" --players "$1" \
    --connections "$2" --seconds "$3" --kill-pid "${MW_SCALE_PIDS%% *}" --kill-at "$4" --summary "$5"' \
  "$BUILD/server/marrowick-load" "$PLAYERS" "$CONNECTIONS" "$SECONDS_RUN" "$KILL_AT" "$ROOT/out/server_load.json"
