#!/usr/bin/env bash
# Fuzz smoke pass: builds the libFuzzer targets with clang in build-fuzz (the fuzz targets and
# what they link, not the game) and runs each one for a short while, several at a time. Fails when
# any target crashes, hangs or leaks; the input that did it is kept under
# build-fuzz/fuzz-artifacts/.
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_JOBS     targets run at once (default: the number of cores)
#   FUZZ_BUILD    an existing clang build folder configured with LUMENTA_BUILD_FUZZ=ON to take the
#                 targets from (the sanitizer build of scripts/test.sh is one) instead of
#                 configuring build-fuzz
# A target's seed inputs, when the tree has them, live in fuzz/<area>/corpus/<target>/; they are
# copied to build-fuzz/fuzz-corpus/<target>/, which the run then grows.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-$(nproc)}
build_dir=${FUZZ_BUILD:-build-fuzz}
start=$SECONDS

if [ -z "${FUZZ_BUILD:-}" ]; then
  CXX=clang++ CC=clang cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMENTA_BUILD_FUZZ=ON -DLUMENTA_BUILD_TESTS=OFF -DLUMENTA_BUILD_BENCH=OFF >/dev/null
elif ! grep -q '^LUMENTA_BUILD_FUZZ:BOOL=ON' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  echo "fuzz-smoke: $build_dir is not a build configured with LUMENTA_BUILD_FUZZ=ON" >&2
  exit 1
fi

# The fuzz targets are the targets named fuzz_*.
mapfile -t targets < <(cmake --build "$build_dir" --target help |
  grep -oE '(^|[ :])fuzz_[a-z0-9_]+' | tr -d ' :' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz-smoke: no fuzz_* target in $build_dir" >&2
  exit 1
fi
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
echo "fuzz-smoke: built ${#targets[@]} targets ($((SECONDS - start)) s)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
artifacts="$build_dir/fuzz-artifacts"
logs="$build_dir/fuzz-logs"
mkdir -p "$artifacts" "$logs"

# run_one NAME: fuzzes one target for $seconds and leaves the fuzzer's exit status in
# $logs/NAME.rc.
run_one() {
  local name=$1 exe area corpus rc=0
  exe=$(find "$build_dir/fuzz" -type f -name "$name" -perm -u+x | head -n1)
  area=$(basename "$(dirname "$exe")")
  corpus="$build_dir/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if [ -d "fuzz/$area/corpus/$name" ]; then
    cp -R "fuzz/$area/corpus/$name/." "$corpus/"
  fi
  # -timeout: one input running that long counts as a hang. The outer timeout only guards
  # against a fuzzer that does not stop by itself.
  timeout --kill-after=30 $((seconds + 120)) "$exe" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" \
    >"$logs/$name.log" 2>&1 || rc=$?
  echo "$rc" >"$logs/$name.rc"
}

running=0
for name in "${targets[@]}"; do
  rm -f "$logs/$name.rc"
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=()
for name in "${targets[@]}"; do
  rc=$(cat "$logs/$name.rc" 2>/dev/null || echo missing)
  if [ "$rc" = 0 ]; then
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$logs/$name.log" |
      grep -oE '[0-9]+$' || echo '?')
    echo "fuzz-smoke: $name ok, $runs inputs in $seconds s"
  else
    echo "fuzz-smoke: $name FAILED (exit $rc); the end of its log ($logs/$name.log):" >&2
    tail -n 40 "$logs/$name.log" >&2 || true
    failed+=("$name")
  fi
done

echo "fuzz-smoke: $((SECONDS - start)) s in all"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz-smoke: failed: ${failed[*]}" >&2
  exit 1
fi
