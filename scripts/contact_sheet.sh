#!/usr/bin/env bash
# Every screen and popup in all ten languages, as the text-fit check sees them, on one
# picture: docs/contact_sheet.jpg (one row a language). The screenshots themselves stay in
# out/contact_sheet/ (full size), with one sheet a language beside them.
#   bash scripts/contact_sheet.sh          (needs a build and ImageMagick's montage)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
OUT="$ROOT/out/contact_sheet"
LANGS=(EN VN FR SP PT DE JP ZH KO RU)
command -v montage >/dev/null || { echo "contact_sheet: ImageMagick's montage is needed" >&2; exit 1; }
rm -rf "$OUT"
mkdir -p "$OUT" "$ROOT/docs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MW_TEXTFIT_SHOTS="$OUT"
# A few languages at a time; each is one headless game.
JOBS="${JOBS:-$(nproc)}"
printf '%s\n' "${LANGS[@]}" | xargs -P "$JOBS" -I{} sh -c \
  '"$0" --gtest_filter="*/{}" >"$1/{}.log" 2>&1 || echo "contact_sheet: {} has labels that do not fit (see $1/{}.log)" >&2' \
  "$BUILD/tests/tests_ui_textfit" "$OUT"
for l in "${LANGS[@]}"; do
  montage "$OUT/${l}"_*.png -tile x1 -geometry 270x480+3+3 -background '#2a2a33' "$OUT/sheet_$l.png"
done
montage $(printf "$OUT/sheet_%s.png " "${LANGS[@]}") -tile 1x -geometry +0+0 -background '#2a2a33' "$OUT/all.png"
convert "$OUT/all.png" -resize 40% -depth 8 -strip -quality 85 "$ROOT/docs/contact_sheet.jpg"
echo "contact sheet: docs/contact_sheet.jpg ($(ls "$OUT"/[A-Z][A-Z]_*.png | wc -l) screenshots, full size in $OUT)"
