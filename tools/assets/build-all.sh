#!/usr/bin/env bash
# Rebuilds every generated picture, sound and font copy of the game, then checks them.
# Usage: tools/assets/build-all.sh [--install] [step ...]
#   steps: logos board fonts sounds tilesheet backgrounds previews (default: all), or
#   pictures: only cut the background frames' own pictures from the sheets as they are
#   --install first installs the Debian packages the generators need.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

if [ "${1:-}" = "--install" ]; then
  shift
  ./install-tool-deps.sh
fi

# The generators use Debian's Python modules, which a Python of another origin on
# PATH may not see: take the first interpreter that has them.
py=""
for cand in "${PYTHON:-}" python3 /usr/bin/python3; do
  [ -n "$cand" ] || continue
  if "$cand" -c "import PIL, cairo, numpy, fontTools" 2>/dev/null; then py="$cand"; break; fi
done
if [ -z "$py" ]; then
  echo "no Python with PIL, cairo, numpy and fontTools; run: $0 --install" >&2
  exit 1
fi

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(logos board fonts sounds tilesheet backgrounds previews)
for step in "${steps[@]}"; do
  echo "== $step"
  case "$step" in
    logos) "$py" make_logos.py ;;
    board) "$py" make_board_images.py ;;
    fonts) "$py" copy_fonts.py ;;
    sounds) "$py" make_sounds.py ;;
    tilesheet) "$py" make_tilesheet.py ;;
    backgrounds) "$py" make_backgrounds.py ;;
    pictures) "$py" make_backgrounds.py --pictures ;;
    previews) "$py" make_previews.py ;;
    *) echo "unknown step: $step" >&2; exit 2 ;;
  esac
done
"$py" check_assets.py
