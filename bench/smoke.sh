#!/usr/bin/env bash
# Each whole-game benchmark reaches what it measures (a benchmark that cannot start its screen
# reports "ERROR OCCURRED" and no figure). Only that fails; the figures never do.
#   bash bench/smoke.sh [BUILD_DIR]
set -euo pipefail
BUILD="${1:-${BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
status=0
for run in "ui_shell BM_PopupOpenToShown" "levels_flow BM_LevelLoad" "story_screens BM_EpisodeSceneLoad/2"; do
  set -- $run
  out="$("$BUILD/bench/bench_$1" --benchmark_filter="$2" 2>&1)" || { echo "bench_$1 failed:"; echo "$out" | tail -5; status=1; continue; }
  if grep -a "ERROR OCCURRED" <<<"$out"; then status=1; else grep -a "^BM_" <<<"$out"; fi
done
exit "$status"
