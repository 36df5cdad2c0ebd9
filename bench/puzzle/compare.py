#!/usr/bin/env python3
"""Runs the puzzle benchmark of two builds in turns and prints each figure's median side by
side with the ratio after / before (below 1: the after build is faster).

Usage: bench/puzzle/compare.py BEFORE_BUILD AFTER_BUILD [--repetitions N] [--filter REGEX]
"""
import argparse
import json
import os
import statistics
import subprocess


SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def run(build, pattern):
    """One run of every benchmark: microseconds by name."""
    out = subprocess.run(
        [os.path.join(build, "bench", "puzzle", "puzzle_bench"), "--benchmark_format=json",
         f"--benchmark_filter={pattern}"],
        check=True, capture_output=True, text=True).stdout
    return {b["name"]: b["real_time"] * SCALE[b["time_unit"]]
            for b in json.loads(out)["benchmarks"]}


def medians(runs):
    return {name: statistics.median(r[name] for r in runs) for name in runs[0]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--repetitions", type=int, default=3)
    ap.add_argument("--filter", default=".")
    args = ap.parse_args()
    # The builds take turns, so that a busy moment of the machine falls on both alike.
    before_runs, after_runs = [], []
    for _ in range(args.repetitions):
        before_runs.append(run(args.before, args.filter))
        after_runs.append(run(args.after, args.filter))
    before, after = medians(before_runs), medians(after_runs)
    print(f"{'benchmark (median of runs)':36}{'before us':>12}{'after us':>12}{'ratio':>8}")
    for name, x in before.items():
        y = after.get(name)
        if y is None:
            continue
        print(f"{name:36}{x:12.1f}{y:12.1f}{(y / x if x else float('nan')):8.2f}")


if __name__ == "__main__":
    main()
