#!/usr/bin/env bash
# Runs a command with the reference back end listening on a free loopback port:
#   bash scripts/with-backend.sh [--build DIR] [--data DIR] [--settings FILE] [--logs DIR] -- COMMAND...
# --build  the build folder (default $BUILD_DIR, else build/): the server and the downloadable
#          episodes it made (<build>/bundles/episodeN.level, .scene)
# --data   the server's data folder (default out/server); its token is made once, mode 0600
# --settings  the game's settings file for this server (default out/backend.json)
# --logs   where server.out and server.log go (default out/)
# The episodes are hosted under a version derived from their bytes, so a rebuilt episode is
# downloaded again. COMMAND runs with MARROWICK_BACKEND set to the settings file; the server
# stops when it ends, and its exit status is the script's.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
DATA="${MW_SERVER_DATA:-$ROOT/out/server}"
SETTINGS="$ROOT/out/backend.json"
LOGS="$ROOT/out"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --data) DATA="$2"; shift 2 ;;
    --settings) SETTINGS="$2"; shift 2 ;;
    --logs) LOGS="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "with-backend.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "with-backend.sh: no command" >&2; exit 2; }

mkdir -p "$DATA" "$LOGS" "$(dirname "$SETTINGS")"
. "$ROOT/scripts/backend-data.sh"
mw_backend_token "$DATA"
mw_backend_episodes "$BUILD" "$DATA"

rm -f "$SETTINGS"
# MW_SERVER_ARGS: more server options (scripts/run.sh --web --online: --allow-origin).
# shellcheck disable=SC2086
"$BUILD/server/marrowick-server" --port 0 --data "$DATA" --token-file "$DATA/token" --client-settings "$SETTINGS" \
  ${MW_SERVER_ARGS:-} > "$LOGS/server.out" 2> "$LOGS/server.log" &
SERVER_PID=$!
trap 'kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true' EXIT
for _ in $(seq 200); do [ -s "$SETTINGS" ] && break; sleep 0.05; done
[ -s "$SETTINGS" ] || { echo "the back end did not start:"; cat "$LOGS/server.log"; exit 1; }
cat "$LOGS/server.out"
export MARROWICK_BACKEND="$SETTINGS"
# Not exec: the trap stops the server when the command ends.
status=0
"$@" || status=$?
exit "$status"
