#!/usr/bin/env bash
# Whole-process time from the game's start to the first frame of the main menu (a returning
# player: the first launch's intro is left behind by a warm-up run), headless, median of N runs.
#   bash bench/boot_time.sh [runs]            offline (no back end)
#   bash bench/boot_time.sh [runs] --online   against the reference back end on loopback
# Needs build/app/marrowick and build/server/marrowick-server (scripts/build.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
RUNS="${1:-10}"
MODE="${2:-offline}"
WORK="$(mktemp -d)"
PID=""
trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
BACKEND=()
if [ "$MODE" = "--online" ]; then
  mkdir -p "$WORK/server"
  head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$WORK/server/token"
  "$BUILD/server/marrowick-server" --port 0 --data "$WORK/server" --token-file "$WORK/server/token" \
    --client-settings "$WORK/backend.json" > "$WORK/server.out" 2> "$WORK/server.log" &
  PID=$!
  for _ in $(seq 100); do [ -s "$WORK/backend.json" ] && break; sleep 0.05; done
  BACKEND=(--backend "$WORK/backend.json")
else
  BACKEND=(--backend "$WORK/none.json")
fi
GAME=("$BUILD/app/marrowick" --headless --data "$WORK/data" --exit-when-ready "${BACKEND[@]}")
"${GAME[@]}" > "$WORK/warmup.log" 2>&1
times=()
for _ in $(seq "$RUNS"); do
  start=$(date +%s%N)
  "${GAME[@]}" > "$WORK/run.log" 2>&1
  end=$(date +%s%N)
  grep -q "main menu" "$WORK/run.log" || { echo "a run did not reach the main menu:"; cat "$WORK/run.log"; exit 1; }
  times+=($(( (end - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
n=${#sorted[@]}
if (( n % 2 )); then median=${sorted[$((n / 2))]}; else median=$(( (sorted[n / 2 - 1] + sorted[n / 2]) / 2 )); fi
echo "boot to main menu ($MODE): median ${median} ms over $n runs (min ${sorted[0]}, max ${sorted[$((n - 1))]})"
