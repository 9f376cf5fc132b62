#!/usr/bin/env bash
# Two game windows against one back end, as two devices (two data folders), for playing the
# social features against each other by hand: log in as two of the sample accounts
# (server/social_accounts.sample.json) and send hearts across.
#   bash scripts/play-two.sh [game options]
# Data: out/two/server (the back end, the accounts), out/two/a and out/two/b (the devices).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
BIN="$BUILD/app/marrowick"
TWO="$ROOT/out/two"
mkdir -p "$TWO/server" "$TWO/a" "$TWO/b"
[ -f "$TWO/server/social_accounts.json" ] || cp "$ROOT/server/social_accounts.sample.json" "$TWO/server/social_accounts.json"
exec bash "$ROOT/scripts/with-backend.sh" --build "$BUILD" --data "$TWO/server" --settings "$TWO/backend.json" \
  --logs "$TWO" -- bash -c '"$0" --data "$1/a" "${@:2}" & a=$!; "$0" --data "$1/b" "${@:2}" & b=$!; wait $a $b' \
  "$BIN" "$TWO" "$@"
