#!/usr/bin/env python3
"""Kill drill for the saved data: runs the headless game with a script that changes a setting
over and over (every change is a save), kills it with SIGKILL at a random moment, and checks
the saved file after every kill. With --instances 2, two games are started on one documents
folder at once and killed at random; the second must refuse the folder, not share it.

    tests/drills/kill_saves.py BUILD/lumenta [--kills 3500] [--instances 1|2] [--seed N]

Prints the figures and exits 1 when any file was empty, broken or lost. Not run by CI (the
test suite kills a saving process a few hundred times instead).
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

# Menu -> settings box -> the sound switch, tapped again and again: each tap saves the file.
SCRIPT = ("wait 2600\ntap-id setting2\nwait 600\n" +
          "tap-id soundOn\nwait 5\ntap-id soundOff\nwait 5\n" * 10000 + "quit\n")


def check(path, had_file):
    """Returns None when the file is sound, else what is wrong with it."""
    if not os.path.exists(path):
        return "lost" if had_file else None
    with open(path, "rb") as f:
        data = f.read()
    if not data:
        return "empty"
    try:
        table = json.loads(data)
    except ValueError:
        return "broken"
    if not isinstance(table, dict) or "darkMode" not in table:
        return "broken"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--kills", type=int, default=3500)
    parser.add_argument("--instances", type=int, choices=(1, 2), default=1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay", type=float, default=1.2,
                        help="latest kill, in seconds after the start")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="lumenta-kill-drill-")
    docs = os.path.join(work, "docs")
    os.mkdir(docs)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    path = os.path.join(docs, "savedData.json")
    faults = {"empty": 0, "broken": 0, "lost": 0}
    refused = 0
    saves_seen = 0
    start = time.time()
    for kill in range(args.kills):
        had_file = os.path.exists(path)
        games = []
        for n in range(args.instances):
            # Files, not pipes: a full pipe would stall the game and the drill with it.
            log = open(os.path.join(work, f"stderr-{n}.txt"), "w+b")
            games.append((subprocess.Popen(
                [args.game, "--headless", "--docs", docs, "--seed", str(kill), "--script", script],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log), log))
        time.sleep(rng.uniform(0.05, args.max_delay))
        for game, _ in rng.sample(games, len(games)):
            if game.poll() is None:
                game.send_signal(signal.SIGKILL)
                time.sleep(rng.uniform(0, 0.01))
        for game, log in games:
            game.wait()
            log.seek(0)
            if b"in use by another lumenta" in log.read():
                refused += 1
            log.close()
        fault = check(path, had_file)
        if fault:
            faults[fault] += 1
            print(f"kill {kill}: {fault} file", file=sys.stderr)
        if os.path.exists(path):
            saves_seen += 1
    leftovers = [n for n in os.listdir(docs) if ".tmp-" in n]
    print(f"{args.kills} kills of {args.instances} instance(s) in {time.time() - start:.0f} s: "
          f"{faults['empty']} empty, {faults['broken']} broken, {faults['lost']} lost files; "
          f"second instance refused {refused} times; {len(leftovers)} temporaries left "
          f"(cleared at the next start); files in {work}")
    sys.exit(1 if any(faults.values()) else 0)


if __name__ == "__main__":
    main()
