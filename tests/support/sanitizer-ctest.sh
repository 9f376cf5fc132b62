#!/usr/bin/env bash
# Runs every test of a sanitizer build:
#   BUILD_DIR=$PWD/build-asan bash scripts/build.sh -DMW_SANITIZE=ON
#   BUILD_DIR=$PWD/build-asan bash tests/support/sanitizer-ctest.sh [ctest args]
# Any AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report fails the
# test that shows it. See README.md beside this file.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-asan}"
shim="$BUILD_DIR/keep_libraries.so"
cc -shared -fPIC -O1 -o "$shim" "$HERE/keep_libraries.c"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LD_PRELOAD="$shim${LD_PRELOAD:+:$LD_PRELOAD}"
# verify_asan_link_order: the preloaded shim comes before the ASan runtime.
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:detect_stack_use_after_return=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$HERE/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"
