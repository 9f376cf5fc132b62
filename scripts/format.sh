#!/usr/bin/env bash
# Formats the C and C++ sources git tracks with .clang-format (clang-format 14):
#   bash scripts/format.sh            # the whole tree, in place (commit it on its own)
#   bash scripts/format.sh FILE...    # only these files
#   bash scripts/format.sh --check    # changes nothing: the files a format would change, and
#                                     # the number of lines; exit status 1 when there are any
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
command -v "$CLANG_FORMAT" >/dev/null || { echo "format.sh: $CLANG_FORMAT is not installed (apt-get install clang-format)" >&2; exit 2; }
check=0
[ "${1:-}" = "--check" ] && { check=1; shift; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
fi
if [ "$check" = 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" -i --style=file
  exit 0
fi
total=0
changed=0
for f in "${files[@]}"; do
  n="$("$CLANG_FORMAT" --style=file "$f" | diff "$f" - | grep -c '^<' || true)"
  if [ "$n" -gt 0 ]; then
    echo "$n	$f"
    total=$((total + n))
    changed=$((changed + 1))
  fi
done
echo "$total lines in $changed of ${#files[@]} files would change"
[ "$total" = 0 ]
