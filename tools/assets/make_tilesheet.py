#!/usr/bin/env python3
"""Builds the tile sheet: sixteen interface icons packed into 128 x 256 (and a doubled
"@2x" sheet), with descriptors "tileSheet.json" and "tileSheet@2x.json".

Icons are white so the game can tint them (a sprite filled with a colour multiplies it)
and so they read on the coloured round buttons. They come from the Material Icons font
(Apache-2.0), drawn from the glyph outlines with the em square filling the frame; the
balloons are drawn here in the same filled style. The two switch frames are full-colour
pictures: an accent track with the knob right ("switchOn"), a grey one with the knob
left ("switchOff").
"""

import math
import os

import cairo

import common as c
import glyphs

SHEET_W, SHEET_H = 128, 256
ACCENT = "#0DB0FE"        # main accent of the default colour set
TRACK_OFF = "#C5CBD3"
GAP = 2                   # least distance between two frames at 1x

# Frames in frame-number order (the descriptor's list), with their size at 1x and the
# icon drawn in them: a Material Icons name, or a function of ours.
FRAMES = [
    ("back", 22, "arrow_back_ios_new"),
    ("baloons", 28, "balloons"),
    ("cup", 28, "emoji_events"),
    ("home", 28, "home"),
    ("info", 25, "info_outline"),
    ("lifebuoy", 28, "support"),
    ("movie", 28, "ondemand_video"),
    ("play", 28, "play_arrow"),
    ("security", 28, "security"),
    ("setting", 28, "settings"),
    ("setting2", 28, "tune"),
    ("switchOff", 32, "switch_off"),
    ("switchOn", 32, "switch_on"),
    ("translate", 28, "translate"),
    ("type", 38, "keyboard_hide"),
    ("zoom", 28, "search"),
]

# Where each frame lies at 1x (x, y); 2 px apart so filtering never bleeds across.
PLACES = {
    "type": (0, 0), "switchOn": (40, 3), "switchOff": (74, 3), "back": (0, 130),
    "baloons": (0, 40), "cup": (30, 40), "home": (60, 40), "lifebuoy": (90, 40),
    "movie": (0, 70), "play": (30, 70), "security": (60, 70), "setting": (90, 70),
    "setting2": (0, 100), "translate": (30, 100), "zoom": (60, 100), "info": (90, 100),
}


def balloons(ctx, x, y, size):
    """Two balloons on strings, on the icon font's 24-unit grid."""
    u = size / 24.0

    def balloon(cx, cy, rx, ry):
        ctx.new_sub_path()
        ctx.save()
        ctx.translate(x + cx * u, y + cy * u)
        ctx.scale(rx * u, ry * u)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.close_path()
        # The knot under it.
        ctx.move_to(x + (cx - 0.9) * u, y + (cy + ry + 1.0) * u)
        ctx.line_to(x + (cx + 0.9) * u, y + (cy + ry + 1.0) * u)
        ctx.line_to(x + cx * u, y + (cy + ry - 0.6) * u)
        ctx.close_path()

    def string(x0, y0, x1, y1, bend):
        ctx.move_to(x + x0 * u, y + y0 * u)
        ctx.curve_to(x + (x0 + bend) * u, y + (y0 + (y1 - y0) * 0.4) * u,
                     x + (x1 - bend) * u, y + (y0 + (y1 - y0) * 0.6) * u,
                     x + x1 * u, y + y1 * u)

    back = (8.2, 8.2, 4.6, 5.5)
    front = (15.4, 9.6, 5.3, 6.4)
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    balloon(*back)
    ctx.fill()
    ctx.set_line_width(1.1 * u)
    string(back[0], back[1] + back[3] + 1.0, 11.6, 22.2, -1.6)
    ctx.stroke()
    string(front[0], front[1] + front[3] + 1.0, 12.4, 22.2, 1.2)
    ctx.stroke()
    # The front balloon, with a clear ring that parts it from the one behind.
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    balloon(*front)
    ctx.set_line_width(3.0 * u)
    ctx.stroke()
    ctx.set_operator(cairo.OPERATOR_OVER)
    balloon(*front)
    ctx.fill()
    # A small shine cut out of the front balloon.
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.set_line_width(1.4 * u)
    ctx.save()
    ctx.translate(x + front[0] * u, y + front[1] * u)
    ctx.scale((front[2] - 1.9) * u, (front[3] - 1.9) * u)
    ctx.arc(0, 0, 1, math.radians(195), math.radians(250))
    ctx.restore()
    ctx.stroke()
    ctx.restore()


def switch(ctx, x, y, size, on):
    u = size / 32.0
    tw, th = 30 * u, 18 * u
    tx, ty = x + (size - tw) / 2, y + (size - th) / 2
    c.rounded_rect(ctx, tx, ty, tw, th, th / 2)
    ctx.set_source_rgba(*c.rgb(ACCENT if on else TRACK_OFF))
    ctx.fill()
    # A faint inner shade along the top of the track gives it a little depth.
    shade = cairo.LinearGradient(0, ty, 0, ty + th)
    shade.add_color_stop_rgba(0, 0, 0, 0, 0.10)
    shade.add_color_stop_rgba(0.5, 0, 0, 0, 0.0)
    c.rounded_rect(ctx, tx, ty, tw, th, th / 2)
    ctx.set_source(shade)
    ctx.fill()
    r = th / 2 - 1.6 * u
    kx = tx + tw - th / 2 if on else tx + th / 2
    ky = ty + th / 2
    # Soft shadow under the knob.
    sh = cairo.RadialGradient(kx, ky + 0.8 * u, r * 0.6, kx, ky + 0.8 * u, r + 1.6 * u)
    sh.add_color_stop_rgba(0, 0, 0, 0, 0.28)
    sh.add_color_stop_rgba(1, 0, 0, 0, 0.0)
    ctx.arc(kx, ky + 0.8 * u, r + 1.6 * u, 0, 2 * math.pi)
    ctx.set_source(sh)
    ctx.fill()
    ctx.arc(kx, ky, r, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()


def build(scale, icons):
    cv = c.Canvas(SHEET_W * scale, SHEET_H * scale)
    ctx = cv.ctx
    records = []
    for name, size, art in FRAMES:
        px, py = PLACES[name]
        x, y, s = px * scale, py * scale, size * scale
        ctx.save()
        ctx.rectangle(x, y, s, s)
        ctx.clip()
        if art == "balloons":
            ctx.set_source_rgba(1, 1, 1, 1)
            balloons(ctx, x, y, s)
        elif art.startswith("switch_"):
            switch(ctx, x, y, s, art == "switch_on")
        else:
            ctx.set_source_rgba(1, 1, 1, 1)
            icons.path(ctx, art, x, y, s)
            ctx.fill()
        ctx.restore()
        records.append((name, {"x": x, "y": y, "width": s, "height": s}))
    return cv.image(), records


def check_layout():
    """Frames must lie inside the sheet and at least GAP pixels apart."""
    boxes = [(n, PLACES[n][0], PLACES[n][1], s) for n, s, _ in FRAMES]
    for n, x, y, s in boxes:
        assert 0 <= x and x + s <= SHEET_W and 0 <= y and y + s <= SHEET_H, n
    for i, (a, ax, ay, asz) in enumerate(boxes):
        for b, bx, by, bsz in boxes[i + 1:]:
            apart = (ax + asz + GAP <= bx or bx + bsz + GAP <= ax
                     or ay + asz + GAP <= by or by + bsz + GAP <= ay)
            assert apart, f"{a} overlaps {b}"


def main():
    check_layout()
    icons = glyphs.IconFont()
    for scale, tag in ((1, ""), (2, "@2x")):
        img, records = build(scale, icons)
        c.save_png(img, os.path.join(c.IMAGES, f"tileSheet{tag}.png"))
        c.write_descriptor(os.path.join(c.IMAGES, f"tileSheet{tag}.json"),
                           SHEET_W * scale, SHEET_H * scale, records)


if __name__ == "__main__":
    main()
