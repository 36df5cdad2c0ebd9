#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
)
if [ "${LUMENTA_TEST_DEPS:-0}" = 1 ]; then
  # Spelling dictionaries the vocabulary check reads, and the clang tools for fuzzing.
  packages+=(wamerican wspanish wfrench witalian wportuguese wbrazilian wcatalan clang)
fi

"$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
