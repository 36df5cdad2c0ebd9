#!/usr/bin/env python3
"""Paints the twelve background picture sets and packs each into its sheet.

Every set has six 640 x 960 frames, each a different variation of the set's theme:
another ground, another arrangement of motifs, another mix. The pictures are soft and
low in contrast, since the game shows them at half opacity behind its boards and menus,
and their middles stay quieter than their edges.

Sheets: 1926 x 1924 with the frames in three columns and two rows, a 1-pixel border
and 2-pixel gutters; `wc_background` is 1920 x 1920 with no gutter; `val2020_background`
is 1914 x 1924 and four of its frames are trimmed (their transparent margins cut away,
the descriptor keeping the untrimmed 640 x 960 size).

Each frame is also written as a picture of its own, `images/<frame name>.png` (e.g.
`wc_background3.png`), cut from the saved sheet so that its pixels are the sheet's: the game
draws a frame from its own file and decodes only the picture it shows. A trimmed frame's
file holds the trimmed part, as the sheet does.

Usage: make_backgrounds.py [set name ...]          (all sets when none is named)
       make_backgrounds.py --pictures [set name ...]  only cut the frames' own pictures from
                                                      the sheets as they are, painting nothing
"""

import json
import os
import sys
from dataclasses import dataclass, field

import numpy as np
from PIL import Image

import bgkit as k
import common as c
import paint


@dataclass
class Set:
    name: str
    painter: object             # painter(index 0..5, rng) -> (rgb, alpha or None)
    layout: str = "grid"        # "grid", "tight" (no gutter) or "trimmed"
    trims: list = field(default_factory=list)


# Trimmed frames of val2020_background: (frame index, x, y, width, height) of the part
# kept, inside the 640 x 960 picture. Column widths 640, 640, 628 and two full-height
# rows give the 1914 x 1924 sheet.
VAL_TRIMS = [(1, 0, 0, 640, 948), (2, 0, 0, 628, 960), (3, 0, 8, 640, 952),
             (5, 10, 6, 620, 944)]

SETS = [
    Set("april21_background", paint.april),
    Set("cats01_background", paint.cats_warm),
    Set("cats02_background", paint.cats_cool),
    Set("est2021_background", paint.easter),
    Set("fll2020_background", paint.autumn),
    Set("hlday2020_background", paint.holidays),
    Set("hw2020_background", paint.halloween),
    Set("may21_background", paint.may_flowers),
    Set("val2020_background", paint.valentine, layout="trimmed", trims=VAL_TRIMS),
    Set("wc_background", paint.watercolour, layout="tight"),
    Set("wcf_background", paint.watercolour_flowers),
    Set("wm_background", paint.winter_mountains),
]


def frame_rgba(bg, i):
    rng = np.random.default_rng(_seed(bg.name, i))
    rgb, alpha = bg.painter(i, rng)
    if alpha is None:
        alpha = np.ones(rgb.shape[:2], dtype=np.float32)
    return rgb, alpha


def _seed(name, i):
    # A stable seed from the set's name (Python's hash() of a str changes per run).
    return sum((j + 1) * ord(ch) for j, ch in enumerate(name)) * 10 + i


def trim_fade(tx, ty, tw, th, ramp=72):
    """Opacity of a frame whose margins outside (tx, ty, tw, th) are cut away: 1 inside,
    fading softly to 0 towards each cut side, so the picture ends as a vignette and
    not as a hard edge."""
    ys = np.arange(k.FH, dtype=np.float32)[:, None]
    xs = np.arange(k.FW, dtype=np.float32)[None, :]
    fade = np.ones((k.FH, k.FW), dtype=np.float32)
    for cut, dist in ((tx > 0, xs - tx + 1), (ty > 0, ys - ty + 1),
                      (tx + tw < k.FW, tx + tw - xs), (ty + th < k.FH, ty + th - ys)):
        if cut:
            fade = fade * np.clip(dist / ramp, 0, 1)
    keep = np.zeros_like(fade)
    keep[ty:ty + th, tx:tx + tw] = 1.0
    return fade * keep


def build(bg):
    frames = [frame_rgba(bg, i) for i in range(6)]
    records = []
    if bg.layout == "tight":
        sw, sh, step_x, step_y, border = 1920, 1920, 640, 960, 0
    else:
        step_x, step_y, border = 642, 962, 1
        sw, sh = 1926, 1924
    trims = {t[0]: t[1:] for t in bg.trims}
    if bg.layout == "trimmed":
        col_w = [max(trims.get(r * 3 + col, (0, 0, k.FW, k.FH))[2] for r in range(2))
                 for col in range(3)]
        row_h = [max(trims.get(r * 3 + col, (0, 0, k.FW, k.FH))[3] for col in range(3))
                 for r in range(2)]
        sw = border * 2 + sum(col_w) + 2 * 2
        sh = border * 2 + sum(row_h) + 2 * 1
        xs = [border + sum(col_w[:col]) + 2 * col for col in range(3)]
        ys = [border + sum(row_h[:r]) + 2 * r for r in range(2)]
    else:
        xs = [border + col * step_x for col in range(3)]
        ys = [border + r * step_y for r in range(2)]
    rgba = np.zeros((sh, sw, 4), dtype=np.float32)
    for i, (rgb, alpha) in enumerate(frames):
        col, r = i % 3, i // 3
        x, y = xs[col], ys[r]
        if i in trims:
            tx, ty, tw, th = trims[i]
            alpha = alpha * trim_fade(tx, ty, tw, th)
            outside = np.ones_like(alpha, dtype=bool)
            outside[ty:ty + th, tx:tx + tw] = False
            assert alpha[outside].max(initial=0) == 0, "trimmed margin not transparent"
            rgba[y:y + th, x:x + tw, :3] = rgb[ty:ty + th, tx:tx + tw]
            rgba[y:y + th, x:x + tw, 3] = alpha[ty:ty + th, tx:tx + tw]
            records.append((f"{bg.name}{i + 1}", {
                "x": x, "y": y, "width": tw, "height": th,
                "sourceX": tx, "sourceY": ty, "sourceWidth": k.FW, "sourceHeight": k.FH}))
        else:
            rgba[y:y + k.FH, x:x + k.FW, :3] = rgb
            rgba[y:y + k.FH, x:x + k.FW, 3] = alpha
            records.append((f"{bg.name}{i + 1}",
                            {"x": x, "y": y, "width": k.FW, "height": k.FH}))
    img = k.to_image(rgba[..., :3], rgba[..., 3])
    if rgba[..., 3].min() >= 1.0 and bg.layout == "tight":
        img = img.convert("RGB")
    return img, (sw, sh), records


def picture_path(frame_name):
    return os.path.join(c.IMAGES, f"{frame_name}.png")


def write_pictures(bg):
    """Cuts each frame of the set's saved sheet into its own file, losslessly: the sheet's
    pixels (after its palette reduction) are the picture's."""
    with open(os.path.join(c.IMAGES, f"{bg.name}.json"), encoding="utf-8") as fh:
        desc = json.load(fh)
    sheet = Image.open(os.path.join(c.IMAGES, f"{bg.name}.png"))
    sheet.load()
    total = 0
    for name, number in sorted(desc["frameIndex"].items(), key=lambda kv: kv[1]):
        f = desc["frames"][number - 1]
        crop = sheet.crop((f["x"], f["y"], f["x"] + f["width"], f["y"] + f["height"]))
        path = picture_path(name)
        c.save_png(crop, path)
        total += os.path.getsize(path)
    print(f"{bg.name}: {len(desc['frameIndex'])} pictures, {total // 1024} KiB")


def main(args):
    pictures_only = bool(args) and args[0] == "--pictures"
    names = args[1:] if pictures_only else args
    chosen = [s for s in SETS if not names or s.name in names]
    for bg in chosen:
        if not pictures_only:
            img, (sw, sh), records = build(bg)
            path = os.path.join(c.IMAGES, f"{bg.name}.png")
            c.save_png(img, path, quantize=True)
            c.write_descriptor(os.path.join(c.IMAGES, f"{bg.name}.json"), sw, sh, records)
            print(f"{bg.name}: {sw}x{sh}, {os.path.getsize(path) // 1024} KiB")
        write_pictures(bg)


if __name__ == "__main__":
    main(sys.argv[1:])
