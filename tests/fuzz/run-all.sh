#!/usr/bin/env bash
# Builds the fuzzers (clang, build-fuzz/ or BUILD_DIR) and runs each for SECONDS (default 30)
# from a copy of its corpus; fails when one finds a crash (the reproducer is left in
# BUILD_DIR/fuzz-runs/<target>/, see README.md beside this file).
#   bash tests/fuzz/run-all.sh [SECONDS]
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-30}"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_FUZZ=ON \
  -DMW_BUILD_TESTS=OFF -DMW_BUILD_BENCH=OFF ${MW_FUZZ_CMAKE_ARGS:-}
mapfile -t targets < <(cd "$HERE/corpus" && ls)
cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
status=0
for t in "${targets[@]}"; do
  exe="$(find "$BUILD_DIR" -name "fuzz_$t" -type f -perm -u+x | head -1)"
  [ -n "$exe" ] || { echo "fuzz_$t: not built"; status=1; continue; }
  run="$BUILD_DIR/fuzz-runs/$t"
  rm -rf "$run" && mkdir -p "$run/corpus"
  cp -r "$HERE/corpus/$t/." "$run/corpus/"
  if (cd "$run" && "$exe" -max_total_time="$SECONDS_EACH" -print_final_stats=1 corpus > log.txt 2>&1); then
    echo "fuzz_$t: $(grep -a -m1 'stat::number_of_executed_units' "$run/log.txt" | awk '{print $2}') runs, nothing found"
  else
    echo "fuzz_$t: FAILED"; tail -30 "$run/log.txt"; status=1
  fi
done
exit "$status"
