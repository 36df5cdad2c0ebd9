#!/usr/bin/env python3
"""Runs the puzzle benchmark of two builds one after the other and prints each figure side by
side with the ratio after / before (below 1: the after build is faster).

Usage: bench/puzzle/compare.py BEFORE_BUILD AFTER_BUILD [--repetitions N] [--filter REGEX]
"""
import argparse
import json
import os
import subprocess


def run(build, repetitions, pattern):
    out = subprocess.run(
        [os.path.join(build, "bench", "puzzle", "puzzle_bench"), "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
         f"--benchmark_filter={pattern}"],
        check=True, capture_output=True, text=True).stdout
    return {b["run_name"]: b for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--repetitions", type=int, default=3)
    ap.add_argument("--filter", default=".")
    args = ap.parse_args()
    before = run(args.before, args.repetitions, args.filter)
    after = run(args.after, args.repetitions, args.filter)
    print(f"{'benchmark (median of runs)':36}{'before us':>12}{'after us':>12}{'ratio':>8}")
    for name, b in before.items():
        a = after.get(name)
        if a is None:
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
        x = b["real_time"] * scale[b["time_unit"]]
        y = a["real_time"] * scale[a["time_unit"]]
        print(f"{name:36}{x:12.1f}{y:12.1f}{(y / x if x else float('nan')):8.2f}")


if __name__ == "__main__":
    main()
