#!/usr/bin/env bash
# Packs the configuration and the packaged content bundles into assets/StreamingAssets:
#   Config/data.bin                       from content/config/GameConfig.json (+ the model's labels)
#   episode{1,2,3}.level / .scene         the packaged episodes
# The downloadable episodes (4, 5) are built into <build>/bundles by the build itself; the
# prepared drawings (fakedrawing.2) by tools/pack_assets/pack.sh.
# Usage: tools/bundles/pack_content.sh [BUILD_DIR]   (builds mw_pack there first)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
cmake --build "$BUILD" --target mw_pack >/dev/null
PACK="$BUILD/tools/bundles/mw_pack"
OUT="$ROOT/assets/StreamingAssets"
"$PACK" config --in "$ROOT/content/config/GameConfig.json" --labels "$ROOT/assets/Resources/models/labels.txt" \
  --out "$OUT/Config/data.bin"
"$PACK" bundles --content "$ROOT/content" --from 1 --to 3 --out "$OUT"
