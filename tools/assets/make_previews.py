#!/usr/bin/env python3
"""Review pictures of the generated art (not shipped with the game).

- previews/splash.png: the three logos laid out as the splash lays them out, on a
  320 x 569 content area at 2x, light stage (grey 0.9) and dark stage (grey 0.1).
- previews/tilesheet.png: both tile sheets enlarged on mid grey, and the icons on a
  coloured round button, on light and on dark ground.
- previews/backgrounds.png: one frame of every background set, reduced, as shown in
  the game (half opacity over the light stage); previews/background-sets.png: all six
  frames of every set at full strength.
- previews/game-mock.png: the board pieces, icons and a background together on a mock
  game screen, light and dark.
"""

import json
import os

from PIL import Image, ImageDraw

import common as c


def load(name):
    return Image.open(os.path.join(c.IMAGES, name)).convert("RGBA")


def splash():
    cw, ch, k = 320, 569, 2
    panels = []
    for grey, suffix in ((0.9, ""), (0.1, "_dark")):
        g = int(round(grey * 255))
        stage = Image.new("RGBA", (cw * k, ch * k), (g, g, g, 255))
        for stem, frac in (("logo_backend", 0.2), ("logo_engine", 0.4), ("tarnvale", 0.8)):
            img = load(f"{stem}{suffix}@2x.png")
            # The 1x image is shown at W / 900 of its pixel size; the @2x file is twice
            # as many pixels for the same content size.
            w = img.width / 2 * cw / 900 * k
            h = img.height / 2 * cw / 900 * k
            img = img.resize((round(w), round(h)), Image.LANCZOS)
            stage.alpha_composite(img, (round(cw * k / 2 - w / 2), round(ch * frac * k - h / 2)))
        d = ImageDraw.Draw(stage)
        ink = (0, 0, 0, 255)
        d.text((20 * k, (ch - 20) * k), "version: 24.09.02", fill=ink,
               font=c.font(c.FONT_UI_BOLD, 10 * k), anchor="lm")
        panels.append(stage)
    out = Image.new("RGBA", (cw * k * 2 + 20, ch * k), (128, 128, 128, 255))
    out.paste(panels[0], (0, 0))
    out.paste(panels[1], (cw * k + 20, 0))
    c.save_png(out.convert("RGB"), os.path.join(c.PREVIEWS, "splash.png"), quantize=True)


def tilesheet():
    sheets = [(load("tileSheet.png"), 3), (load("tileSheet@2x.png"), 1.5)]
    w = sum(int(s.width * z) for s, z in sheets) + 60
    h = max(int(s.height * z) for s, z in sheets) + 40
    with open(os.path.join(c.IMAGES, "tileSheet@2x.json"), encoding="utf-8") as fh:
        desc = json.load(fh)
    names = sorted(desc["frameIndex"], key=lambda n: desc["frameIndex"][n])
    cell = 110
    rows_h = 2 * cell + 40
    out = Image.new("RGBA", (max(w, cell * len(names) + 40), h + rows_h), (128, 128, 128, 255))
    x = 20
    for s, z in sheets:
        big = s.resize((int(s.width * z), int(s.height * z)), Image.NEAREST)
        ImageDraw.Draw(out).rectangle((x - 1, 19, x + big.width, 20 + big.height),
                                      outline=(90, 90, 90, 255))
        out.alpha_composite(big, (x, 20))
        x += big.width + 20
    # Each frame at its 2x size on a round accent button, on a light and a dark strip.
    sheet2 = load("tileSheet@2x.png")
    for row, ground in enumerate(((230, 230, 230, 255), (26, 26, 26, 255))):
        y0 = h + row * (cell + 10)
        ImageDraw.Draw(out).rectangle((0, y0, out.width, y0 + cell), fill=ground)
        for i, name in enumerate(names):
            f = desc["frames"][desc["frameIndex"][name] - 1]
            icon = sheet2.crop((f["x"], f["y"], f["x"] + f["width"], f["y"] + f["height"]))
            cx, cy = 20 + i * cell + cell // 2, y0 + cell // 2
            if not name.startswith("switch"):
                r = int(icon.width * 0.68)
                ImageDraw.Draw(out).ellipse((cx - r, cy - r, cx + r, cy + r),
                                            fill=(13, 176, 254, 255))
            out.alpha_composite(icon, (cx - icon.width // 2, cy - icon.height // 2))
    c.save_png(out.convert("RGB"), os.path.join(c.PREVIEWS, "tilesheet.png"), quantize=True)


def backgrounds():
    import make_backgrounds as mb
    tw, th = 160, 240
    cols = 6
    sets = [s.name for s in mb.SETS]
    rows = (len(sets) + cols - 1) // cols
    out = Image.new("RGB", (cols * (tw + 10) + 10, rows * (th + 10) + 10), (128, 128, 128))
    stage = (230, 230, 230, 255)
    for i, name in enumerate(sets):
        sheet = load(f"{name}.png")
        with open(os.path.join(c.IMAGES, f"{name}.json"), encoding="utf-8") as fh:
            desc = json.load(fh)
        f = desc["frames"][(i % 6)]
        frame = sheet.crop((f["x"], f["y"], f["x"] + f["width"], f["y"] + f["height"]))
        if "sourceWidth" in f:
            full = Image.new("RGBA", (f["sourceWidth"], f["sourceHeight"]), (0, 0, 0, 0))
            full.paste(frame, (f["sourceX"], f["sourceY"]))
            frame = full
        frame = frame.resize((tw, th), Image.LANCZOS)
        shown = Image.new("RGBA", (tw, th), stage)
        half = frame.copy()
        half.putalpha(half.getchannel("A").point(lambda a: a // 2))
        shown.alpha_composite(half)
        out.paste(shown.convert("RGB"), (10 + (i % cols) * (tw + 10), 10 + (i // cols) * (th + 10)))
    c.save_png(out, os.path.join(c.PREVIEWS, "backgrounds.png"), quantize=True)
    # Every set's six frames, full strength, one strip per set.
    sw, sh = 96, 144
    strips = Image.new("RGB", (6 * (sw + 4) + 4, len(sets) * (sh + 4) + 4), (128, 128, 128))
    for j, name in enumerate(sets):
        sheet = load(f"{name}.png")
        with open(os.path.join(c.IMAGES, f"{name}.json"), encoding="utf-8") as fh:
            desc = json.load(fh)
        for i, f in enumerate(desc["frames"]):
            frame = sheet.crop((f["x"], f["y"], f["x"] + f["width"], f["y"] + f["height"]))
            if "sourceWidth" in f:
                full = Image.new("RGBA", (f["sourceWidth"], f["sourceHeight"]), (0, 0, 0, 0))
                full.paste(frame, (f["sourceX"], f["sourceY"]))
                frame = full
            frame = frame.resize((sw, sh), Image.LANCZOS)
            bg = Image.new("RGBA", (sw, sh), (230, 230, 230, 255))
            bg.alpha_composite(frame)
            strips.paste(bg.convert("RGB"), (4 + i * (sw + 4), 4 + j * (sh + 4)))
    c.save_png(strips, os.path.join(c.PREVIEWS, "background-sets.png"), quantize=True)


def game():
    """A mock game screen (320 x 569 content at 2x) in light and dark mode: background
    at half opacity, the board frame, tiles, letters, found-word lines and the top bar
    icons, to judge the pieces together. Layout numbers follow the game scene."""
    import random
    cw, ch, k = 320, 569, 2
    rnd = random.Random(5)
    letters = [[rnd.choice("AEIOURSTLNCDMPBGVÑÇÀÉ") for _ in range(10)] for _ in range(10)]
    tile = load("fillW@2x.png")
    disc = load("circle@2x.png")
    with open(os.path.join(c.IMAGES, "tileSheet@2x.json"), encoding="utf-8") as fh:
        desc = json.load(fh)
    sheet2 = load("tileSheet@2x.png")

    def frame_of(sheet, d, name):
        f = d["frames"][d["frameIndex"][name] - 1]
        return sheet.crop((f["x"], f["y"], f["x"] + f["width"], f["y"] + f["height"]))

    panels = []
    for dark, bgname in ((False, "wc_background"), (True, "may21_background")):
        g = 26 if dark else 230
        stage = Image.new("RGBA", (cw * k, ch * k), (g, g, g, 255))
        bsheet = load(bgname + ".png")
        with open(os.path.join(c.IMAGES, bgname + ".json"), encoding="utf-8") as fh:
            bdesc = json.load(fh)
        pic = frame_of(bsheet, bdesc, bgname + "1")
        s = max(cw / 640, ch / 960)
        pic = pic.resize((round(640 * s * k), round(960 * s * k)), Image.LANCZOS)
        pic.putalpha(pic.getchannel("A").point(lambda a: a // 2))
        stage.alpha_composite(pic, ((cw * k - pic.width) // 2, (ch * k - pic.height) // 2))
        d = ImageDraw.Draw(stage)
        # Top bar: a dark strip 40 high with the back button and the reveal icon.
        bar = Image.new("RGBA", (cw * k, 40 * k), (20, 24, 28, 200))
        stage.alpha_composite(bar, (0, 0))
        d.rounded_rectangle((8 * k, 8 * k, 32 * k, 32 * k), radius=5 * k, fill=(13, 176, 254, 255))
        back = frame_of(sheet2, desc, "back")
        stage.alpha_composite(back, (20 * k - back.width // 2, 20 * k - back.height // 2))
        zoom = frame_of(sheet2, desc, "zoom")
        stage.alpha_composite(zoom, ((cw - 24) * k - zoom.width // 2, 20 * k - zoom.height // 2))
        d.text((cw * k // 2, 20 * k), "35 %", fill=(255, 255, 255, 255),
               font=c.font(c.FONT_UI_BOLD, 14 * k), anchor="mm")
        ts = (cw - 20) / 10
        left, top = (cw - 10 * ts) / 2, 40
        fg = 26 if dark else 230
        fr = Image.new("RGBA", stage.size, (0, 0, 0, 0))
        ImageDraw.Draw(fr).rectangle(((left - 5) * k, top * k, (left + 10 * ts + 5) * k,
                                      (top + 10 * ts + 10) * k), fill=(fg, fg, fg, 153))
        stage.alpha_composite(fr)
        t = tile.resize((round(ts * k), round(ts * k)), Image.LANCZOS)
        for r in range(10):
            for col in range(10):
                stage.alpha_composite(t, (round((left + col * ts) * k), round((top + r * ts) * k)))
        lw = 20 * ts / 30

        def line(r0, c0, r1, c1, colour):
            layer = Image.new("RGBA", stage.size, (0, 0, 0, 0))
            ld = ImageDraw.Draw(layer)
            x0, y0 = (left + (c0 + 0.5) * ts) * k, (top + (r0 + 0.5) * ts) * k
            x1, y1 = (left + (c1 + 0.5) * ts) * k, (top + (r1 + 0.5) * ts) * k
            ld.line((x0, y0, x1, y1), fill=colour[:3] + (255,), width=round(lw * k))
            cap = disc.resize((round(lw * k), round(lw * k)), Image.LANCZOS)
            tint = Image.new("RGBA", cap.size, colour)
            tint.putalpha(cap.getchannel("A"))
            for x, y in ((x0, y0), (x1, y1)):
                layer.alpha_composite(tint, (round(x - cap.width / 2), round(y - cap.height / 2)))
            layer.putalpha(layer.getchannel("A").point(lambda a: a * colour[3] // 255))
            stage.alpha_composite(layer)

        line(1, 1, 1, 7, (13, 176, 254, 128))
        line(3, 2, 8, 7, (25, 252, 203, 128))
        line(0, 9, 6, 9, (11, 216, 230, 128))
        line(9, 0, 9, 5, (153, 153, 153, 255))
        f = c.font(os.path.join(c.FONTS, "board.ttf"), 25 * k)
        ink = (255, 255, 255, 255) if dark else (0, 0, 0, 255)
        for r in range(10):
            for col in range(10):
                d.text(((left + (col + 0.5) * ts) * k, (top + (r + 0.5) * ts) * k),
                       letters[r][col], font=f, fill=ink, anchor="mm")
        # Word buttons under the board.
        base = 10 * ts + 45 + 40 - 40
        uf = c.font(c.FONT_UI_REGULAR, 12 * k)
        for n, word in enumerate(["SOL", "MAR", "LUNA", "CASA", "ÁRBOL", "NIÑO"]):
            cx = cw * (1 + 2 * (n % 3)) / 6
            cy = base + 25 * (1 + n // 3)
            bw = cw / 3 - 5
            box = ((cx - bw / 2) * k, (cy - 10) * k, (cx + bw / 2) * k, (cy + 10) * k)
            found = n < 2
            d.rounded_rectangle(box, radius=6 * k,
                                fill=(13, 176, 254, 255) if found else
                                ((102, 102, 102, 255) if dark else None),
                                outline=(11, 216, 230, 230), width=k)
            d.text((cx * k, cy * k), word, font=uf, fill=ink, anchor="mm")
        panels.append(stage)
    out = Image.new("RGB", (cw * k * 2 + 20, ch * k), (128, 128, 128))
    out.paste(panels[0].convert("RGB"), (0, 0))
    out.paste(panels[1].convert("RGB"), (cw * k + 20, 0))
    c.save_png(out, os.path.join(c.PREVIEWS, "game-mock.png"), quantize=True)


def main(which=("splash", "tilesheet", "backgrounds", "game")):
    for name in which:
        globals()[name]()


if __name__ == "__main__":
    import sys
    main(sys.argv[1:] or ("splash", "tilesheet", "backgrounds", "game"))
