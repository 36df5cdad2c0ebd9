#!/usr/bin/env bash
# The browser check: builds the browser version, installs the page driver (puppeteer-core, run
# against Debian's chromium; no browser is downloaded) and plays the same script lines in
# headless Chromium and in the headless build, comparing their dumps.
#   run.sh NATIVE_LUMENTA OUT_DIR
# Exits 77 (the test is skipped) when emcc, chromium, node or npm is missing.
set -euo pipefail
native=$1
out=$2
for tool in emcc chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "web check skipped: $tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
cd "$(dirname "$0")/../.."
./scripts/build-web.sh >"$out.build.log" 2>&1 || { tail -30 "$out.build.log"; exit 1; }
tests/web/install.sh
rm -rf "$out"
node tests/web/compare.js --native "$native" --web build-web --out "$out"
