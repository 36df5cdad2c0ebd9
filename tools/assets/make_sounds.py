#!/usr/bin/env python3
"""Synthesises the two game sounds and encodes them with sox.

- sounds/wordFound.mp3 (0.3 s): two quick soft bell notes rising a fourth.
- sounds/puzzleFinish.mp3 (about 1.2 s): a rising major arpeggio that rings out on
  the octave, over a quiet chord.

Each note is a sine with two quiet upper partials and an exponential decay, with a short
attack so nothing clicks. sox adds a little room, peak-normalises to -5 dBFS (no
clipping) and encodes MP3 at 44.1 kHz, mono.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

import common as c

RATE = 44100


def bell(freq, length, decay, start, total, gain=1.0):
    """One note placed at `start` seconds in a buffer of `total` seconds."""
    out = np.zeros(int(total * RATE))
    n = int(min(length, total - start) * RATE)
    t = np.arange(n) / RATE
    env = np.exp(-t / decay) * np.minimum(1.0, t / 0.008) ** 2
    tone = (np.sin(2 * np.pi * freq * t)
            + 0.22 * np.sin(2 * np.pi * 2.0 * freq * t) * np.exp(-t / (decay * 0.5))
            + 0.07 * np.sin(2 * np.pi * 3.01 * freq * t) * np.exp(-t / (decay * 0.3)))
    i = int(start * RATE)
    out[i:i + n] = gain * env * tone
    return out


def fade_tail(x, seconds):
    n = int(seconds * RATE)
    x[-n:] *= np.linspace(1.0, 0.0, n) ** 2
    return x


def word_found():
    total = 0.3
    x = (bell(783.99, total, 0.09, 0.0, total, 0.8)        # G5
         + bell(1046.50, total, 0.11, 0.065, total, 1.0))  # C6
    return fade_tail(x, 0.05), total


def puzzle_finish():
    total = 1.2
    notes = [(523.25, 0.00, 0.9), (659.25, 0.09, 0.9), (783.99, 0.18, 0.95),
             (1046.50, 0.30, 1.0)]                         # C5 E5 G5 C6
    x = sum(bell(f, total, 0.45 if i < 3 else 0.6, s, total, g)
            for i, (f, s, g) in enumerate(notes))
    # A quiet sustained chord under the last note makes the end feel resolved.
    for f in (261.63, 392.00, 523.25):
        x = x + bell(f, total, 0.7, 0.30, total, 0.18)
    return fade_tail(x, 0.25), total


def write_wav(path, x):
    x = x / max(1e-9, np.max(np.abs(x))) * 0.9
    pcm = (x * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(x, total, target):
    os.makedirs(c.SOUNDS, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        write_wav(raw, x)
        subprocess.run(["sox", raw, "-C", "128", target,
                        "reverb", "18", "50", "40", "100", "0", "0",
                        "fade", "t", "0", f"{total:.3f}", "0.04",
                        "norm", "-5"], check=True)


def main():
    for name, make in (("wordFound", word_found), ("puzzleFinish", puzzle_finish)):
        x, total = make()
        encode(x, total, os.path.join(c.SOUNDS, f"{name}.mp3"))


if __name__ == "__main__":
    main()
