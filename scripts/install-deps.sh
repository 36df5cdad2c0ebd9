#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcairo2-dev
  libcpp-httplib-dev libssl-dev libsqlite3-dev libpq-dev libgeoip-dev geoip-database
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
  # The browser build (scripts/build-web.sh) and its check in headless Chromium, driven by
  # puppeteer-core from npm (tests/web/install.sh).
  emscripten nodejs chromium
)
# A node that brings its own npm (some installations of node do, and then conflict with the
# distribution's npm package) needs no npm package.
command -v npm >/dev/null || packages+=(npm)
if [ "${LUMENTA_TEST_DEPS:-0}" = 1 ]; then
  # Spelling dictionaries the vocabulary check reads; clang with libFuzzer and the sanitizer
  # runtimes (libclang-rt) for scripts/fuzz-smoke.sh; clang-format and clang-tidy (with
  # run-clang-tidy) for scripts/lint.sh; a PostgreSQL server that the store tests start in a
  # temporary folder; WordNet, the source of the English definitions the server ships;
  # poppler-utils (pdftoppm, pdfinfo) to look at printed puzzles as pictures.
  packages+=(wamerican wspanish wfrench witalian wportuguese wbrazilian wcatalan
    clang libclang-rt-14-dev clang-format clang-tidy
    postgresql wordnet-base poppler-utils)
fi

"$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
