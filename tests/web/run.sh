#!/usr/bin/env bash
# The browser check: builds the browser version, installs the page driver (puppeteer-core, run
# against Debian's chromium; no browser is downloaded) and plays the same script lines in
# headless Chromium and in the headless build, comparing their dumps.
# Then the page against the game's own server (tests/web/online.js): sign-in through fetch
# across origins, a background fetched on demand, saved data kept in local storage.
#   run.sh NATIVE_LUMENTA LUMENTA_SERVER OUT_DIR
# Exits 77 (the test is skipped) when emcc, chromium, node or npm is missing.
set -euo pipefail
native=$1
server=$2
out=$3
for tool in emcc chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "web check skipped: $tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
cd "$(dirname "$0")/../.."
web=build-web
BUILD_WEB_DIR=$web ./scripts/build-web.sh >"$out.build.log" 2>&1 ||
  { tail -30 "$out.build.log"; exit 1; }
tests/web/install.sh
rm -rf "$out"
status=0
node tests/web/compare.js --native "$native" --web "$web" --out "$out" || status=1
node tests/web/online.js --web "$web" --server "$server" || status=1
exit $status
