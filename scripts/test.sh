#!/usr/bin/env bash
# Installs what is missing (test tools included), builds everything with warnings as errors
# and runs every test.
#   LUMENTA_SANITIZE=1  builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer
#                       (float-to-int overflow included) instead, in its own build folder
#                       (build-asan); the libFuzzer targets come out of the same build, so
#                       scripts/fuzz-smoke.sh can run them from there (FUZZ_BUILD=build-asan)
#                       without building the libraries a third time.
set -euo pipefail
cd "$(dirname "$0")/.."
LUMENTA_TEST_DEPS=1 ./scripts/install-deps.sh
# The driver of the browser check (puppeteer-core, against Debian's chromium).
if command -v npm >/dev/null; then tests/web/install.sh; fi

build_dir=build-test
sanitize=OFF
# The benchmarks are built with the plain build only: nobody times an instrumented program.
bench=ON
fuzz=OFF
# The libraries and the test programs are compiled in batches of files (LUMENTA_UNITY_BUILD),
# which parses their headers once per batch: about half the CPU time of one file at a time.
# scripts/lint.sh still reads every file on its own.
# Line tables are enough for the tests, the benchmarks' profiles and a crash's backtrace, and
# link much faster than full debug information.
flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
if [ "${LUMENTA_SANITIZE:-0}" = 1 ]; then
  build_dir=build-asan
  sanitize=ON
  bench=OFF
  fuzz=ON
  # Lighter optimisation and line tables only: half the compile time, and the sanitizers'
  # reports still name file and line.
  flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")
  # clang's UndefinedBehaviorSanitizer checks more than GCC's (float-to-int overflow among it).
  export CC=clang CXX=clang++
  # A folder configured with another compiler cannot switch; it is configured afresh.
  if [ -f "$build_dir/CMakeCache.txt" ] &&
    ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build_dir/CMakeCache.txt"; then
    rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
  fi
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks inside the system's libraries (the desktop bus, the display), never in ours.
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-system-libraries.supp:print_suppressions=0"
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTA_WERROR=ON \
  -DLUMENTA_SANITIZE="$sanitize" -DLUMENTA_BUILD_TESTS=ON -DLUMENTA_BUILD_BENCH="$bench" \
  -DLUMENTA_BUILD_FUZZ="$fuzz" -DLUMENTA_UNITY_BUILD=ON \
  "${flags[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" --timeout 600
