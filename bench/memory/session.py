#!/usr/bin/env python3
"""A long headless session, and whether its memory stays flat.

Drives `lumenta --headless` through its control script: from the menu into a classic game, finds
every listed word in the grid the dump shows and drags across it, then goes home and plays again,
with screenshots now and then so the painter and its caches work too. The resident memory of the
game process is sampled every few seconds of wall time; the report gives it at the end of the
first minute and at the end, and the growth between.

Usage: bench/memory/session.py BUILD_DIR [--minutes 10] [--size 720x1280]
Exit status 1 when the memory grew more than --tolerance MB after the first minute.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

DIRECTIONS = [(0, 1), (1, 0), (1, 1), (0, -1), (-1, 0), (-1, -1)]


def find_word(grid, word):
    rows, cols = len(grid), len(grid[0]) if grid else 0
    for r in range(rows):
        for c in range(cols):
            for dr, dc in DIRECTIONS:
                er, ec = r + dr * (len(word) - 1), c + dc * (len(word) - 1)
                if not (0 <= er < rows and 0 <= ec < cols):
                    continue
                if all(grid[r + dr * i][c + dc * i] == word[i] for i in range(len(word))):
                    return (r, c), (er, ec)
    return None


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


class Game:
    def __init__(self, build, size):
        self.docs = tempfile.mkdtemp(prefix="lumenta-memory-")
        self.proc = subprocess.Popen(
            [os.path.join(build, "lumenta"), "--headless", "--size", size, "--docs", self.docs,
             "--seed", "7", "--offline", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(os.path.join(self.docs, "stderr.txt"), "w"), text=True,
            bufsize=1)

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        self.send("dump")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError(f"the game ended ({self.proc.wait()}), see {self.docs}/stderr.txt")
            if line.startswith("{"):
                return json.loads(line)


def play_one(game, shot_path, shoot):
    """Solves the puzzle on screen (first entering a game from the menu), then asks for the
    next one from the overlay that greets a solved puzzle. Returns the words found."""
    d = game.dump()
    if d.get("scene") != "game":
        game.send("tap-text Play", "wait 1500")
        d = game.dump()
        if d.get("scene") != "game":
            raise RuntimeError(f"no game from the menu: {d.get('scene')} {d.get('overlay')}")
    s = d["state"]
    grid = [list(row) for row in s.get("rawPuzzle", "").split("\n") if row]
    board = s["board"]
    tw, th = board["tileWidth"], board["tileHeight"]
    left, top = board["left"], board["top"]
    found = 0
    for i, word in enumerate(board.get("wordsToFind", [])):
        hit = find_word(grid, list(word.lower()))
        if hit is None:
            continue
        (r0, c0), (r1, c1) = hit
        x0, y0 = left + (c0 + 0.5) * tw, top + (r0 + 0.5) * th
        x1, y1 = left + (c1 + 0.5) * tw, top + (r1 + 0.5) * th
        game.send(f"drag {x0:.1f} {y0:.1f} {x1:.1f} {y1:.1f} 300", "wait 200")
        if shoot and i == 0:
            game.send(f"shot {shot_path}")
        found += 1
    game.send("wait 3000")
    d = game.dump()
    # A failed script line ends the run, so the next puzzle is asked for only when offered.
    overlay = d.get("overlayState") or {}
    if any(b.get("id") == "play" for b in overlay.get("buttons", [])):
        game.send("tap-id play", "wait 1500")
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--minutes", type=float, default=10.0)
    ap.add_argument("--size", default="720x1280")
    ap.add_argument("--tolerance", type=float, default=5.0)
    args = ap.parse_args()
    game = Game(args.build, args.size)
    shot = os.path.join(game.docs, "shot.png")
    game.send("wait 2500")
    start = time.time()
    samples = []  # (seconds, MB)
    games = words = 0
    next_sample = start
    while time.time() - start < args.minutes * 60:
        words += play_one(game, shot, games % 20 == 0)
        games += 1
        now = time.time()
        if now >= next_sample:
            samples.append((now - start, rss_mb(game.proc.pid)))
            next_sample = now + 5
    samples.append((time.time() - start, rss_mb(game.proc.pid)))
    game.send("quit")
    game.proc.wait(timeout=30)
    after_minute = next((mb for t, mb in samples if t >= 60), samples[-1][1])
    peak_after = max(mb for t, mb in samples if t >= 60) if samples[-1][0] >= 60 else after_minute
    end = samples[-1][1]
    print(f"puzzles {games}, words found {words}, {samples[-1][0]:.0f} s")
    for t, mb in samples[:: max(1, len(samples) // 12)]:
        print(f"  {t:6.0f} s  {mb:7.1f} MB")
    print(f"RSS after the first minute {after_minute:.1f} MB, at the end {end:.1f} MB, "
          f"peak after the first minute {peak_after:.1f} MB, growth {end - after_minute:+.1f} MB")
    sys.exit(1 if end - after_minute > args.tolerance else 0)


if __name__ == "__main__":
    main()
