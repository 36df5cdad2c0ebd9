#!/usr/bin/env python3
"""Start-up and idle benchmarks of the game against a bare SDL2 program.

For each mode (windowed under Xvfb with the default and the software renderer, and headless) it
runs both programs N times to their first presented frame and reports the median wall time and
the median peak memory (max RSS), and the ratio game / bare. Then it leaves the game idle on its
splash and on an empty scene for a few seconds and reports the CPU it used.

Usage: bench/startup/run.py BUILD_DIR [--runs N] [--before OTHER_BUILD_DIR]
With --before, the other build's game is timed in the same run, its runs taking turns with this
build's, and each mode also shows its time, ratio to bare and this build's time over it.
Needs xvfb-run for the windowed modes (skipped when missing).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def measure(cmd, env, runs):
    walls, rss = [], []
    for _ in range(runs):
        # A fresh process each time so max RSS belongs to this run alone.
        out = subprocess.run(
            ["python3", "-c",
             "import resource,subprocess,sys,time;t=time.perf_counter();"
             "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL,check=True);"
             "w=time.perf_counter()-t;r=resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss;"
             "print(w,r)"] + cmd,
            env=env, check=True, capture_output=True, text=True).stdout.split()
        walls.append(float(out[0]))
        rss.append(int(out[1]))
    return statistics.median(walls), statistics.median(rss)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--idle", type=float, default=5.0)
    ap.add_argument("--before", help="an older build to time in the same run")
    args = ap.parse_args()
    game = os.path.join(args.build, "lumenta")
    bare = os.path.join(args.build, "bench", "startup", "bare_sdl")
    docs = tempfile.mkdtemp(prefix="lumenta-bench-")
    env = dict(os.environ)

    modes = [("headless", [], ["--headless"])]
    xvfb = shutil.which("xvfb-run")
    if xvfb:
        wrap = [xvfb, "-a", "-s", "-screen 0 1280x1024x24"]
        modes.insert(0, ("window (default renderer)", wrap, []))
        modes.insert(1, ("window (software renderer)", wrap, ["--software"]))
    before = os.path.join(args.before, "lumenta") if args.before else None
    extra = f" {'before ms':>10} {'ratio':>6} {'after/before':>12}" if before else ""
    print(f"{'mode':32} {'bare ms':>9} {'game ms':>9} {'ratio':>6} {'bare MB':>8} {'game MB':>8} "
          f"{'ratio':>6}{extra}")
    for name, wrap, flags in modes:
        game_cmd = wrap + [game, "--frames", "1", "--docs", docs] + flags
        b_wall, b_rss = measure(wrap + [bare] + flags, env, args.runs)
        if before:
            # Runs of the two builds take turns, so that a busy moment of the machine falls on
            # both alike.
            before_cmd = wrap + [before, "--frames", "1", "--docs", docs] + flags
            g, o = [], []
            for _ in range(args.runs):
                g.append(measure(game_cmd, env, 1))
                o.append(measure(before_cmd, env, 1))
            g_wall = statistics.median(w for w, _ in g)
            g_rss = statistics.median(r for _, r in g)
            o_wall = statistics.median(w for w, _ in o)
        else:
            g_wall, g_rss = measure(game_cmd, env, args.runs)
        row = (f"{name:32} {b_wall*1000:9.1f} {g_wall*1000:9.1f} {g_wall/b_wall:6.2f} "
               f"{b_rss/1024:8.1f} {g_rss/1024:8.1f} {g_rss/b_rss:6.2f}")
        if before:
            row += f" {o_wall*1000:10.1f} {o_wall/b_wall:6.2f} {g_wall/o_wall:12.2f}"
        print(row)
    if xvfb:
        wrap = [xvfb, "-a", "-s", "-screen 0 1280x1024x24"]
        # xvfb-run starts a shell and the server; measure the game process itself.
        # The splash stands for 2 s after start; sample it from 0.5 s to 1.8 s.
        proc_cmd = wrap + ["sh", "-c", f"exec {game} --docs {docs}"]
        g, x = idle_cpu_game(proc_cmd, env, 0.5, 1.3, game)
        print(f"idle CPU on the splash, 1.3 s: game {g:.3f} %, X server {x:.3f} % of a core")
        # Offline, the start goes to the (empty) menu at once.
        proc_cmd = wrap + ["sh", "-c", f"exec {game} --docs {docs} --offline"]
        g, x = idle_cpu_game(proc_cmd, env, 1.0, args.idle, game)
        print(f"idle CPU on an empty scene, {args.idle:.0f} s: game {g:.3f} %, "
              f"X server {x:.3f} % of a core")
    shutil.rmtree(docs, ignore_errors=True)


def ppid_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[1])


def descends_from(pid, ancestor):
    """Whether pid is ancestor or one of its descendants: another copy of the game running on
    this machine (a test, a session) must be neither measured nor stopped."""
    while pid > 1:
        if pid == ancestor:
            return True
        pid = ppid_of(pid)
    return False


def run_ns(pid):
    """CPU time of every thread of pid, in nanoseconds. The per-thread schedstat counts in
    nanoseconds; the process's stat counts in clock ticks (10 ms), too coarse for an idle game,
    which then always shows 0.00 %."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            continue  # a thread that ended meanwhile
    return total


def idle_cpu_game(cmd, env, settle, seconds, game):
    """CPU share of the game process started by cmd (found by its executable among the
    processes cmd started) and of the X
    server that xvfb-run started for it, as (game %, server %) of one core."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = server = None
    deadline = time.time() + 10
    real = os.path.realpath(game)
    while pid is None and time.time() < deadline:
        time.sleep(0.05)
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    exe = os.path.realpath(f"/proc/{entry}/exe")
                    if exe == real and int(entry) != proc.pid and descends_from(int(entry),
                                                                                proc.pid):
                        pid = int(entry)
                    elif os.path.basename(exe) == "Xvfb" and ppid_of(int(entry)) == proc.pid:
                        server = int(entry)
                except OSError:
                    continue
    if pid is None:
        proc.terminate()
        return float("nan"), float("nan")
    time.sleep(settle)
    g0, x0, t0 = run_ns(pid), run_ns(server) if server else 0, time.perf_counter()
    time.sleep(seconds)
    g1, x1, t1 = run_ns(pid), run_ns(server) if server else 0, time.perf_counter()
    os.kill(pid, 15)
    proc.wait()
    wall_ns = (t1 - t0) * 1e9
    return 100.0 * (g1 - g0) / wall_ns, (100.0 * (x1 - x0) / wall_ns if server else float("nan"))


if __name__ == "__main__":
    main()
