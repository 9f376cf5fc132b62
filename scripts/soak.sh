#!/usr/bin/env bash
# The long soak: seeded random taps, drags and back keys through the real game, headless,
# one process per script (a crash is counted and the run goes on), at low priority.
#   bash scripts/soak.sh [SEED] [SCRIPTS] [JOBS]      (defaults: 1, 1000, 4)
# Prints the figures (scripts run, crashes, freezes, losses, screens reached, seconds) and saves
# each failing script with its seed and starting data folder under out/soak/failed/ (each with
# a replay.sh). Expects a build in build/ (bash scripts/build.sh; BUILD_DIR to use another one,
# for example the sanitizer build).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/app/marrowick"
SEED="${1:-1}"
SCRIPTS="${2:-1000}"
JOBS="${3:-4}"
[ -x "$BIN" ] || { echo "soak: no $BIN; build first (bash scripts/build.sh)" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$ROOT/out/soak"
exec nice -n 10 "$BIN" --soak "$SEED" --scripts "$SCRIPTS" --events 30 --jobs "$JOBS" --out "$ROOT/out/soak" \
  2>&1 | tee "$ROOT/out/soak/run-$SEED.log"
