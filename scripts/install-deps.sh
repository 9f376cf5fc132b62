#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils-bin
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libzip-dev zipcmp zipmerge ziptool
  libflatbuffers-dev flatbuffers-compiler libxnnpack-dev libpthreadpool-dev
  libcpp-httplib-dev libssl-dev libboost-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libstb-dev
  fonts-noto-core fonts-dejavu-core fonts-wqy-microhei fonts-noto-cjk fonts-leckerli-one python3-fonttools
  sox libsox-fmt-all
  python3-torch python3-numpy python3-flatbuffers
  xvfb xauth imagemagick
  wrk
  postgresql libpq-dev nginx openssl
  # The browser version and its test (tests/web): its libraries are built from Debian's
  # source packages by scripts/web-deps.sh, which adds the deb-src entry it needs.
  emscripten chromium dpkg-dev tcl
  clang libclang-rt-14-dev clang-format
)

missing=()
# Node.js may come from elsewhere on the machine; only install Debian's when none is on PATH.
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # PostgreSQL and nginx are started by the tests and scripts themselves, in folders of
  # their own: the packages must not start system-wide services while installing.
  POLICY=/usr/sbin/policy-rc.d
  MADE_POLICY=0
  if [ ! -e "$POLICY" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$POLICY" >/dev/null && $SUDO chmod 755 "$POLICY" && MADE_POLICY=1
  fi
  $SUDO apt-get update
  status=0
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}" || status=$?
  if [ "$MADE_POLICY" = 1 ]; then $SUDO rm -f "$POLICY"; fi
  [ "$status" = 0 ] || exit "$status"
fi

# npm packages that the tests need (node_modules are not committed): `npm ci` when
# node_modules is missing or older than the lock. The training tools install their
# own packages when they run (tools/classifier/train.sh).
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
NPM_TEST_DIRS=(tools/tflite/conformance tests/web)
for rel in "${NPM_TEST_DIRS[@]}"; do
  dir="$ROOT/$rel"
  lock="$dir/package-lock.json"
  [ -f "$lock" ] || continue
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$lock" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund)
  fi
done
