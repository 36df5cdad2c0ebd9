#!/usr/bin/env python3
"""Checks the generated files against what the game expects of them.

Every descriptor must match its image (sheet size, frames inside it, trimmed frames
consistent), the tile sheet must carry its sixteen frames at their sizes with the
"@2x" sheet doubled, each background set its six frames named after it, each frame's own
picture the sheet's pixels of that frame, and the other images their sizes. Prints one line per fault and exits non-zero when there is any.
"""

import json
import os
import sys

from PIL import Image

import common as c
import make_backgrounds
import make_tilesheet

FAULTS = []


def fault(msg):
    FAULTS.append(msg)
    print(msg, file=sys.stderr)


def load(name):
    with open(os.path.join(c.IMAGES, name + ".json"), encoding="utf-8") as fh:
        desc = json.load(fh)
    img = Image.open(os.path.join(c.IMAGES, name + ".png"))
    return desc, img


def check_descriptor(name, desc, img):
    keys = {"sheetContentWidth", "sheetContentHeight", "frames", "frameIndex"}
    if set(desc) != keys:
        fault(f"{name}: descriptor keys {sorted(desc)}")
        return
    if (desc["sheetContentWidth"], desc["sheetContentHeight"]) != img.size:
        fault(f"{name}: sheet size {desc['sheetContentWidth']}x{desc['sheetContentHeight']}"
              f" but the image is {img.size[0]}x{img.size[1]}")
    n = len(desc["frames"])
    if sorted(desc["frameIndex"].values()) != list(range(1, n + 1)):
        fault(f"{name}: frame numbers are not 1..{n}")
    for fname, num in desc["frameIndex"].items():
        f = desc["frames"][num - 1]
        if not (0 <= f["x"] and 0 <= f["y"] and f["x"] + f["width"] <= img.size[0]
                and f["y"] + f["height"] <= img.size[1]):
            fault(f"{name}: frame {fname} lies outside the sheet")
        trim = [k for k in ("sourceX", "sourceY", "sourceWidth", "sourceHeight") if k in f]
        if trim and len(trim) != 4:
            fault(f"{name}: frame {fname} has partial trim data {trim}")
        if len(trim) == 4 and not (0 <= f["sourceX"] and 0 <= f["sourceY"]
                                   and f["sourceX"] + f["width"] <= f["sourceWidth"]
                                   and f["sourceY"] + f["height"] <= f["sourceHeight"]):
            fault(f"{name}: frame {fname} does not fit its untrimmed size")


def shown_size(f):
    return (f.get("sourceWidth", f["width"]), f.get("sourceHeight", f["height"]))


def check_tilesheet():
    one, img1 = load("tileSheet")
    two, img2 = load("tileSheet@2x")
    check_descriptor("tileSheet", one, img1)
    check_descriptor("tileSheet@2x", two, img2)
    if img1.size != (128, 256) or img2.size != (256, 512):
        fault(f"tile sheets are {img1.size} and {img2.size}")
    expected = [(n, s) for n, s, _ in make_tilesheet.FRAMES]
    names = sorted(one["frameIndex"], key=one["frameIndex"].get)
    if names != [n for n, _ in expected]:
        fault(f"tileSheet frame names {names}")
    if one["frameIndex"] != two["frameIndex"]:
        fault("tileSheet@2x frame numbers differ from tileSheet")
    for n, s in expected:
        f1 = one["frames"][one["frameIndex"][n] - 1]
        f2 = two["frames"][two["frameIndex"][n] - 1]
        if shown_size(f1) != (s, s):
            fault(f"tileSheet: {n} is {shown_size(f1)}, not {s}x{s}")
        if any(f2[key] != 2 * f1[key] for key in f1):
            fault(f"tileSheet@2x: {n} is not tileSheet's frame doubled")


def check_backgrounds():
    for bg in make_backgrounds.SETS:
        desc, img = load(bg.name)
        check_descriptor(bg.name, desc, img)
        want = {"tight": (1920, 1920), "trimmed": (1914, 1924)}.get(bg.layout, (1926, 1924))
        if img.size != want:
            fault(f"{bg.name}: sheet is {img.size}, not {want}")
        names = sorted(desc["frameIndex"], key=desc["frameIndex"].get)
        if names != [f"{bg.name}{i}" for i in range(1, 7)]:
            fault(f"{bg.name}: frame names {names}")
        trimmed = sum(1 for f in desc["frames"] if "sourceWidth" in f)
        if trimmed != len(bg.trims):
            fault(f"{bg.name}: {trimmed} trimmed frames, expected {len(bg.trims)}")
        for f in desc["frames"]:
            if shown_size(f) != (640, 960):
                fault(f"{bg.name}: a frame shows as {shown_size(f)}, not 640x960")
        size = os.path.getsize(os.path.join(c.IMAGES, bg.name + ".png"))
        if size > 1_500_000:
            fault(f"{bg.name}.png is {size // 1024} KiB")
        check_pictures(bg.name, desc, img)


def check_pictures(name, desc, sheet):
    """Each frame's own picture must hold exactly the frame's pixels of the sheet: the game
    draws it instead of the sheet's frame."""
    sheet_rgba = sheet.convert("RGBA")
    for fname, num in desc["frameIndex"].items():
        path = make_backgrounds.picture_path(fname)
        if not os.path.exists(path):
            fault(f"{name}: {fname}.png is missing")
            continue
        f = desc["frames"][num - 1]
        pic = Image.open(path)
        if pic.size != (f["width"], f["height"]):
            fault(f"{name}: {fname}.png is {pic.size}, not the frame's {f['width']}x{f['height']}")
            continue
        cut = sheet_rgba.crop((f["x"], f["y"], f["x"] + f["width"], f["y"] + f["height"]))
        if pic.convert("RGBA").tobytes() != cut.tobytes():
            fault(f"{name}: {fname}.png differs from the sheet's frame")


def check_images():
    sizes = {"fillW": (64, 64), "fillW@2x": (128, 128), "circle": (64, 64),
             "circle@2x": (128, 128)}
    for stem in ("logo_backend", "logo_engine", "tarnvale"):
        for dark in ("", "_dark"):
            # Written at the size the splash shows them (make_logos.py).
            sizes[stem + dark] = (448, 176)
            sizes[stem + dark + "@2x"] = (896, 352)
    for name, size in sizes.items():
        img = Image.open(os.path.join(c.IMAGES, name + ".png"))
        if img.size != size:
            fault(f"{name}.png is {img.size}, not {size}")
        if img.mode not in ("RGBA", "LA", "P") or img.convert("RGBA").getextrema()[3][0] != 0:
            fault(f"{name}.png has no transparency")


def check_sounds():
    for name in ("wordFound", "puzzleFinish"):
        if not os.path.exists(os.path.join(c.SOUNDS, name + ".mp3")):
            fault(f"sounds/{name}.mp3 is missing")


def main():
    check_tilesheet()
    check_backgrounds()
    check_images()
    check_sounds()
    print(f"assets: {len(FAULTS)} fault(s)")
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
