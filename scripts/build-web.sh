#!/usr/bin/env bash
# Builds the browser version into build-web/: lumenta.html, lumenta.js, lumenta.wasm and the
# preloaded resources (lumenta.data), with the fallback fonts beside them. Serve the folder
# with any static web server, e.g. `python3 -m http.server --bind 127.0.0.1 8000 -d build-web`.
#   BUILD_WEB_DIR  the output folder (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${BUILD_WEB_DIR:-build-web}
command -v emcc >/dev/null || { echo "build-web: emcc is missing (scripts/install-deps.sh)" >&2; exit 1; }
# Debian's emscripten runs its JavaScript tools with the distribution's node modules.
for dir in /usr/share/nodejs /usr/lib/nodejs; do
  [ -d "$dir" ] && export NODE_PATH="${NODE_PATH:+$NODE_PATH:}$dir"
done
emcmake cmake -S . -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DLUMENTA_WERROR=ON \
  -DLUMENTA_BUILD_TESTS=OFF -DLUMENTA_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/cmake" -j"${BUILD_WEB_JOBS:-4}" --target lumenta
for f in lumenta.html lumenta.js lumenta.wasm lumenta.data; do
  cp "$out/cmake/$f" "$out/$f"
done
mkdir -p "$out/fonts"
cp resources/fonts/fallback-*.ttf "$out/fonts/"
echo "build-web: $out/lumenta.html"
