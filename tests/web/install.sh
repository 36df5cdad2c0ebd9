#!/usr/bin/env bash
# Installs the page driver of the browser check (puppeteer-core, at the versions of the lock
# file) into tests/web/node_modules. It drives Debian's chromium: no browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")"
command -v npm >/dev/null || { echo "npm is missing (scripts/install-deps.sh)" >&2; exit 1; }
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
