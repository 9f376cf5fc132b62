#!/usr/bin/env bash
# Rebuilds the doodle data set from the icon packages, trains the classifier
# and ships the model: assets/Resources/models/{model_middle.tflite,labels.txt},
# assets/models/{REPORT.md,ATTRIBUTION.md}.
#   tools/classifier/train.sh [--epochs N] [--rounds R]
# Environment: DATA_DIR (default <repo>/data), THREADS (default 6), MIX
# (training samples per label and round from icons, simplified icons and the
# doodle synthesiser, default 500,300,700), OUT_ROOT (where assets/
# is written, default the repository), RENDERER (game: every sample drawn through
# the game's own canvas code, built first; ref: the CPU copy; default game).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
DATA_DIR="${DATA_DIR:-$ROOT/data}"
THREADS="${THREADS:-6}"
MIX="${MIX:-500,300,700}"
OUT_ROOT="${OUT_ROOT:-$ROOT}"
RENDERER="${RENDERER:-game}"
EPOCHS=8
ROUNDS=4
while [ $# -gt 0 ]; do
  case "$1" in
    --epochs) EPOCHS="$2"; shift 2 ;;
    --rounds) ROUNDS="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
PY=/usr/bin/python3
VOCAB="$ROOT/content/vocabulary.txt"
[ -f "$VOCAB" ] || VOCAB="$HERE/vocabulary_fallback.txt"

cd "$HERE"
[ -d node_modules/@iconify-json/tabler ] || npm ci --no-audit --no-fund
rm -rf "$DATA_DIR/icons" "$DATA_DIR/dataset" "$DATA_DIR/train"
node icons/extract.js "$VOCAB" "$DATA_DIR"
if [ "$RENDERER" = game ]; then
  # The game's renderer is a tool of the normal build.
  bash "$ROOT/scripts/build.sh" > /dev/null
fi
$PY build_dataset.py "$DATA_DIR" --rounds "$ROUNDS" --mix "$MIX" --renderer "$RENDERER"
$PY train.py "$DATA_DIR" --epochs "$EPOCHS" --threads "$THREADS"
MODEL="$OUT_ROOT/assets/Resources/models/model_middle.tflite"
mkdir -p "$(dirname "$MODEL")"
$PY tflite_export.py "$DATA_DIR/train/model.pt" "$MODEL"
$PY verify_export.py "$DATA_DIR" "$MODEL"
$PY report.py "$DATA_DIR" "$DATA_DIR/train" "$MODEL" "$OUT_ROOT"
