#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
# Any arguments are passed on to the game (see `lumenta --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTA_BUILD_TESTS=OFF -DLUMENTA_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target lumenta
exec ./build/lumenta "$@"
