#!/usr/bin/env bash
# A short headless tour of the game on a fresh data folder, as screenshots:
# the intro, level 1 (the character's line, the tutorial, the apple drawn with
# touches, the guess, the win), the result screen and the main menu.
#   bash scripts/tour.sh [OUT_DIR]     (default out/tour; needs a build)
# Writes OUT_DIR/01_intro.png ... 09_main_menu.png and, where ImageMagick's
# montage exists, OUT_DIR/tour.png with all of them side by side.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/app/marrowick"
OUT="${1:-$ROOT/out/tour}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# Taps through the intro, the line and the two tutorial overlays, then the
# prepared apple as finger strokes (world units -> pixels of the 540 x 960
# screen: 40 px a unit, the origin in the middle), then Home on the result.
/usr/bin/python3 - "$ROOT/content/drawings/prepared/apple.points" >"$WORK/tour.input" <<'PY'
import json, sys
print("14.5 tap 270 860   # touch to continue at the intro's end")
print("19.0 tap 270 430   # the character's line")
print("21.0 tap 270 430   # tutorial overlays")
print("23.0 tap 270 430")
t = 26.0
for stroke in json.load(open(sys.argv[1]))["data"]:
    pts = [(270 + p["x"] * 40, 480 - p["y"] * 40) for p in stroke["points"]]
    duration = max(0.2, len(pts) / 60)
    print(f"{t:.2f} drag {duration:.2f} " + "  ".join(f"{x:.0f} {y:.0f}" for x, y in pts))
    t += duration + 0.5
print("45.0 tap 130 645   # Home")
PY

SHOTS=(6:01_intro 14:02_intro_end 17:03_line 20:04_tutorial 26:05_board 30:06_guessed 33:07_won 40:08_result
       48:09_main_menu)
ARGS=()
for s in "${SHOTS[@]}"; do ARGS+=(--screenshot-at "${s%%:*}:$OUT/${s#*:}.png"); done
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BIN" --headless --data "$WORK/data" --input "$WORK/tour.input" \
  "${ARGS[@]}" >"$WORK/log" 2>&1 || { tail -20 "$WORK/log" >&2; exit 1; }
cp "$WORK/log" "$OUT/game.log"
# The tour is only worth showing when it went where it says.
for want in "completed_level_1" "press_home_button"; do
  grep -q "\[Tracking\]$want" "$WORK/log" || { echo "tour: the game never got to $want (log: $OUT/game.log)" >&2; exit 1; }
done
if command -v montage >/dev/null; then
  (cd "$OUT" && montage 0*.png -tile 9x1 -geometry 270x480+4+4 -background '#333' tour.png)
fi
echo "tour: $(ls "$OUT"/0*.png | wc -l) screenshots in $OUT"
