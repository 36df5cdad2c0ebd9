#!/usr/bin/env bash
# Benchmark pass: runs every Google Benchmark program of BUILD_DIR/bench briefly, then the
# start-up comparison (bench/startup/run.py) with few runs and the server's benchmark on a small
# board (bench/server/run.py --quick), and records the results in BUILD_DIR/bench-results/ (one
# JSON file per program, startup.txt for the start-up table, server.txt for the server's).
# It prints one line per benchmark. It never judges a time: it fails only when a program
# crashes, hangs or cannot run.
#   scripts/bench-pass.sh BUILD_DIR
#   BENCH_MIN_TIME  seconds each benchmark runs at least (default 0.05)
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
min_time=${BENCH_MIN_TIME:-0.05}
results="$build_dir/bench-results"
mkdir -p "$results"
start=$SECONDS

mapfile -t programs < <(find "$build_dir/bench" -mindepth 2 -maxdepth 2 -type f -name '*_bench' \
  -perm -u+x | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "bench-pass: no benchmark program under $build_dir/bench; build it first" >&2
  exit 1
fi

# summarise FILE: one line per benchmark of a Google Benchmark JSON file.
summarise() {
  python3 - "$1" <<'EOF'
import json, sys
with open(sys.argv[1]) as f:
    data = json.load(f)
for b in data.get("benchmarks", []):
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
        continue
    unit = b.get("time_unit", "ns")
    extra = "".join(f"  {k}={b[k]:.4g}" for k in ("items_per_second", "bytes_per_second") if k in b)
    print(f"  {b['name']:60} {b['real_time']:12.1f} {unit} real {b['cpu_time']:12.1f} {unit} cpu"
          f"  x{b.get('iterations', 0)}{extra}")
EOF
}

failed=()
for exe in "${programs[@]}"; do
  name=$(basename "$exe")
  out="$results/$name.json"
  rm -f "$out"
  t=$SECONDS
  # Headless: the benchmarks draw through the renderer without a window.
  if SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
      timeout --kill-after=30 900 "$exe" --benchmark_min_time="$min_time" \
      --benchmark_out="$out" --benchmark_out_format=json >"$results/$name.log" 2>&1; then
    echo "bench-pass: $name ($((SECONDS - t)) s)"
    summarise "$out"
  else
    rc=$?
    echo "bench-pass: $name FAILED (exit $rc); the end of its output:" >&2
    tail -n 30 "$results/$name.log" >&2 || true
    failed+=("$name")
  fi
done

# The start-up comparison needs the game and the bare SDL program; xvfb-run gives the windowed
# modes a display (run.py leaves those out where it is missing).
if [ -x "$build_dir/lumenta" ] && [ -x "$build_dir/bench/startup/bare_sdl" ]; then
  t=$SECONDS
  if timeout --kill-after=30 600 python3 bench/startup/run.py "$build_dir" --runs 3 --idle 2 \
      >"$results/startup.txt" 2>&1; then
    echo "bench-pass: startup ($((SECONDS - t)) s)"
    sed 's/^/  /' "$results/startup.txt"
  else
    rc=$?
    echo "bench-pass: startup FAILED (exit $rc):" >&2
    tail -n 30 "$results/startup.txt" >&2 || true
    failed+=(startup)
  fi
else
  echo "bench-pass: startup left out ($build_dir has no lumenta or bench/startup/bare_sdl)"
fi

# The server's benchmark on one small board: lumenta-server with wrk against the HTTP floor,
# and the rank-and-window query against Redis (bench/server/run.py --quick).
if [ -x "$build_dir/server/lumenta-server" ] && [ -x "$build_dir/bench/server/empty_server" ]; then
  t=$SECONDS
  if timeout --kill-after=30 300 python3 bench/server/run.py "$build_dir" --quick \
      >"$results/server.txt" 2>&1; then
    echo "bench-pass: server ($((SECONDS - t)) s)"
    sed 's/^/  /' "$results/server.txt"
  else
    rc=$?
    echo "bench-pass: server FAILED (exit $rc):" >&2
    tail -n 30 "$results/server.txt" >&2 || true
    failed+=(server)
  fi
else
  echo "bench-pass: server left out ($build_dir has no server/lumenta-server or bench/server/empty_server)"
fi

echo "bench-pass: $((SECONDS - start)) s in all; results in $results"
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench-pass: failed: ${failed[*]}" >&2
  exit 1
fi
