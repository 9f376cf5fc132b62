#!/usr/bin/env bash
# Rebuilds the doodle data set from the icon packages, trains the classifier
# and ships the model: assets/Resources/models/{model_middle.tflite,labels.txt},
# assets/models/{REPORT.md,ATTRIBUTION.md}.
#   tools/classifier/train.sh [--epochs E] [--rounds R] [--resume]
# --resume: a stopped run goes on in the same DATA_DIR: the data set is kept and
# train.py carries on from DATA_DIR/train/last.pt (same epochs and rounds).
# Environment: DATA_DIR (default <repo>/data), THREADS (default 8), MIX
# (training samples per label and round from icons, simplified icons and the
# doodle synthesiser, default 500,300,700), OUT_ROOT (where assets/
# is written, default the repository), RENDERER (game: every sample drawn through
# the game's own canvas code, built first; ref: the CPU copy; default game),
# CHANNELS (the convolutions' widths, e.g. 20,40,80,160; default train.py's).
# A stopped training goes on from its last epoch when train.py is run again
# with the same arguments (data/train/last.pt).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
DATA_DIR="${DATA_DIR:-$ROOT/data}"
THREADS="${THREADS:-8}"
MIX="${MIX:-500,300,700}"
OUT_ROOT="${OUT_ROOT:-$ROOT}"
RENDERER="${RENDERER:-game}"
CHANNELS="${CHANNELS:-}"
# The shipped model: one round of data, EPOCHS epochs in one one-cycle schedule.
EPOCHS=10
ROUNDS=1
RESUME=0
while [ $# -gt 0 ]; do
  case "$1" in
    --epochs|--plain) EPOCHS="$2"; shift 2 ;;
    --rounds) ROUNDS="$2"; shift 2 ;;
    --resume) RESUME=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
PY=/usr/bin/python3
VOCAB="$ROOT/content/vocabulary.txt"
[ -f "$VOCAB" ] || VOCAB="$HERE/vocabulary_fallback.txt"

cd "$HERE"
# (re)install when node_modules lacks a package of package.json or holds another version
npm ls --depth=0 > /dev/null 2>&1 || npm ci --no-audit --no-fund
if [ "$RESUME" = 1 ]; then
  [ -f "$DATA_DIR/train/last.pt" ] || { echo "nothing to resume: no $DATA_DIR/train/last.pt" >&2; exit 2; }
else
  rm -rf "$DATA_DIR/icons" "$DATA_DIR/dataset" "$DATA_DIR/train"
  node icons/extract.js "$VOCAB" "$DATA_DIR"
  if [ "$RENDERER" = game ]; then
    # The game's renderer is a tool of the normal build.
    bash "$ROOT/scripts/build.sh" > /dev/null
  fi
  $PY build_dataset.py "$DATA_DIR" --rounds "$ROUNDS" --mix "$MIX" --renderer "$RENDERER"
fi
$PY train.py "$DATA_DIR" --epochs "$EPOCHS" --threads "$THREADS" ${CHANNELS:+--channels "$CHANNELS"}
MODEL="$OUT_ROOT/assets/Resources/models/model_middle.tflite"
mkdir -p "$(dirname "$MODEL")"
[ -f "$MODEL" ] && cp "$MODEL" "$DATA_DIR/previous_model.tflite"
$PY tflite_export.py "$DATA_DIR/train/model.pt" "$MODEL"
$PY verify_export.py "$DATA_DIR" "$MODEL" 300 "$DATA_DIR/train/verify.json"
if [ -f "$DATA_DIR/previous_model.tflite" ]; then
  $PY compare_models.py "$DATA_DIR" "$DATA_DIR/train/compare.json" \
    before="$DATA_DIR/previous_model.tflite" new="$MODEL"
fi
# the game with the new model: the people-like set, the prepared drawings, one core's inference time
if [ "$OUT_ROOT" = "$ROOT" ]; then
  bash "$ROOT/scripts/build.sh" > /dev/null
  # each people-like set as drawn and mirrored left to right
  $PY people_eval.py "$DATA_DIR/train/model.pt" "$ROOT/build/app/marrowick" "$DATA_DIR/train/people.json" \
    --icons "$DATA_DIR" --mirror
  $PY people_eval.py "$DATA_DIR/train/model.pt" "$ROOT/build/app/marrowick" "$DATA_DIR/train/people_indep.json" \
    --set "$ROOT/tests/data/people_doodles_indep" --mirror
  if [ -f "$ROOT/tests/data/people_doodles_third/labels.tsv" ]; then
    $PY people_eval.py "$DATA_DIR/train/model.pt" "$ROOT/build/app/marrowick" "$DATA_DIR/train/people_third.json" \
      --set "$ROOT/tests/data/people_doodles_third" --mirror
  fi
  $PY prepare_drawings.py "$ROOT/build/app/marrowick" --keep --candidates 40 --json "$DATA_DIR/train/prepared.json" || true
  # every level's item won by its prepared drawing and by its mirror image
  $PY "$ROOT/tests/classifier/check_drawings.py" prepared "$ROOT/build/app/marrowick" --mirror \
    --json "$DATA_DIR/train/levels.json" > /dev/null || true
  taskset -c 0 "$ROOT/build/bench/bench_guess_inference" --benchmark_min_time=2 \
    --benchmark_out="$DATA_DIR/train/bench.json" --benchmark_out_format=json > /dev/null
fi
mkdir -p "$OUT_ROOT/assets/models"
$PY synth_sheet.py "$OUT_ROOT/assets/models/synth" > /dev/null
$PY report.py "$DATA_DIR" "$DATA_DIR/train" "$MODEL" "$OUT_ROOT"
