#!/usr/bin/env bash
# Packs content/ into what the app ships:
#   assets/StreamingAssets/Localizations/<code>.txt   (packaged data folder)
#   assets/Resources/Sounds/<SoundID>.ogg             (built-in resources)
#   assets/Resources/Flags/flag_<code>.png
#   assets/Resources/UI/<sprite>.png                  (the interface kit, content/art/ui)
#   assets/Resources/LanguageData.json
# Each target folder above is made to mirror its source exactly (stale files are
# removed), so running it again changes nothing. Other files under assets/ are
# left alone.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
CONTENT="$ROOT/content"
ASSETS="${1:-$ROOT/assets}"
PY=/usr/bin/python3

"$PY" "$ROOT/tools/pack_assets/required_keys.py" --check >/dev/null || {
  echo "pack: content/Localizations/required_keys.txt is stale; run tools/pack_assets/required_keys.py" >&2
  exit 1
}

# mirror <target dir> <source files...>: copy the files, drop anything else.
mirror() {
  local dst=$1; shift
  mkdir -p "$dst"
  local keep=()
  for src in "$@"; do
    local name; name="$(basename "$src")"
    keep+=("$name")
    if ! cmp -s "$src" "$dst/$name"; then
      install -m 0644 "$src" "$dst/$name"
      echo "pack: $dst/$name"
    fi
  done
  for f in "$dst"/* "$dst"/.[!.]*; do
    [[ -e $f ]] || continue
    local name; name="$(basename "$f")"
    local wanted=0
    for k in "${keep[@]}"; do [[ $k == "$name" ]] && wanted=1 && break; done
    if (( ! wanted )); then rm -rf "$f"; echo "pack: removed $f"; fi
  done
}

shopt -s nullglob
langs=()
for f in "$CONTENT"/Localizations/*.txt; do
  [[ $(basename "$f") == required_keys.txt ]] || langs+=("$f")
done
(( ${#langs[@]} )) || { echo "pack: no language files" >&2; exit 1; }

mirror "$ASSETS/StreamingAssets/Localizations" "${langs[@]}"
mirror "$ASSETS/Resources/Sounds" "$CONTENT"/sounds/*.ogg
mirror "$ASSETS/Resources/Flags" "$CONTENT"/languages/flags/*.png
mirror "$ASSETS/Resources/UI" "$CONTENT"/art/ui/*.png
mirror "$ASSETS/Resources/Levels" "$CONTENT"/art/levels/*.png
mkdir -p "$ASSETS/Resources"
if ! cmp -s "$CONTENT/languages/LanguageData.json" "$ASSETS/Resources/LanguageData.json"; then
  install -m 0644 "$CONTENT/languages/LanguageData.json" "$ASSETS/Resources/LanguageData.json"
  echo "pack: $ASSETS/Resources/LanguageData.json"
fi
# Font bundles and font resources from the installed font packages (also made by every build).
"$PY" "$ROOT/tools/fontbundles/make_fontbundles.py" --assets "$ASSETS" | sed 's/^fontbundles:/pack:/'
# The prepared-drawings bundle (text assets by item key).
"$PY" "$ROOT/tools/levels/make_fakedrawing_bundle.py" --assets "$ASSETS"
echo "pack: done"
