#!/usr/bin/env python3
"""Runs the frame benchmark of two builds one after the other under one X server and prints
each drag-frame figure side by side with the ratio after / before.

Usage: bench/frame/compare.py BEFORE_BUILD AFTER_BUILD   (run it under xvfb-run, e.g.
       xvfb-run -a -s "-screen 0 1600x2600x24" bench/frame/compare.py old/build build)
"""
import json
import os
import subprocess
import sys


def run(build):
    out = subprocess.run([os.path.join(build, "bench", "frame", "frame_bench"),
                          "--benchmark_format=json"], check=True, capture_output=True,
                         text=True).stdout
    return {b["label"]: b for b in json.loads(out)["benchmarks"] if "label" in b}


def main():
    before, after = run(sys.argv[1]), run(sys.argv[2])
    keys = ["median_ms", "max_ms", "cpu_pct_30fps"]
    print(f"{'frame':24}" + "".join(f"{k + ' before':>20}{'after':>9}{'ratio':>7}" for k in keys))
    for label, b in before.items():
        a = after.get(label)
        if a is None:
            continue
        row = f"{label:24}"
        for k in keys:
            x, y = b.get(k, float("nan")), a.get(k, float("nan"))
            row += f"{x:20.2f}{y:9.2f}{(y / x if x else float('nan')):7.2f}"
        print(row)


if __name__ == "__main__":
    main()
