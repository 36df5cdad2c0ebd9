#!/usr/bin/env bash
# Builds the browser version into build-web/: lumenta.html, lumenta.js, lumenta.wasm and the
# preloaded resources (lumenta.data), with the fallback fonts beside them. Serve the folder
# with any static web server, e.g. `python3 -m http.server --bind 127.0.0.1 8000 -d build-web`.
#   BUILD_WEB_DIR  the output folder (default build-web)
#   BUILD_WEB_OPT  the optimisation flag (default -O3)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${BUILD_WEB_DIR:-build-web}
command -v emcc >/dev/null || { echo "build-web: emcc is missing (scripts/install-deps.sh)" >&2; exit 1; }
# Debian's emscripten runs its JavaScript tools with the distribution's node modules.
for dir in /usr/share/nodejs /usr/lib/nodejs; do
  [ -d "$dir" ] && export NODE_PATH="${NODE_PATH:+$NODE_PATH:}$dir"
done
opt=${BUILD_WEB_OPT:--O3}
emcmake cmake -S . -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DLUMENTA_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" \
  -DLUMENTA_BUILD_TESTS=OFF -DLUMENTA_BUILD_BENCH=OFF -DLUMENTA_UNITY_BUILD=ON >/dev/null
# The package's resources: all of them but the licences, the fallback fonts and the themes'
# backgrounds other than the default one, which the page fetches only when it needs them.
# The page draws backgrounds from their sheets: the frames' own pictures (which the desktop
# game decodes one at a time) stay out, as the browser decodes every packed picture at start
# and would hold them beside the sheet.
stage="$out/cmake/package-resources"
rm -rf "$stage.new"
cp -r resources "$stage.new"
find "$stage.new" \( -name '*LICENSE*' -o -name '*.md' -o -name 'fallback-*' \) -delete
find "$stage.new/images" -name '*_background.png' ! -name 'wc_background.png' -delete
find "$stage.new/images" -name '*_background[0-9]*.png' -delete
if ! diff -r -q "$stage" "$stage.new" >/dev/null 2>&1; then
  rm -rf "$stage"
  mv "$stage.new" "$stage"
  rm -f "$out/cmake/lumenta.html"  # the package changed: link again
else
  rm -rf "$stage.new"
fi
cmake --build "$out/cmake" -j"${BUILD_WEB_JOBS:-4}" --target lumenta
for f in lumenta.html lumenta.js lumenta.wasm lumenta.data; do
  cp "$out/cmake/$f" "$out/$f"
done
# What the page fetches only when it needs it: the fallback fonts and the themes' backgrounds.
mkdir -p "$out/fonts" "$out/images"
cp resources/fonts/fallback-*.ttf "$out/fonts/"
cp resources/images/*_background.png "$out/images/"
echo "build-web: $out/lumenta.html"
