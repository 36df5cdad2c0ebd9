#!/usr/bin/env python3
"""Draws the three splash logos: the backend service, the platform layer and the studio.

Each logo is a mark on the left and a two-line word mark on the right, designed on a
560 x 220 grid and written at the size the 720-unit-wide splash shows it: 448 x 176 px at 1x,
896 x 352 px in the "@2x" file for dense screens, so no pixel is decoded only to be scaled
away. The plain
files have dark words for the light stage; the "_dark" files carry light words for the
dark stage. Marks are the same in both.
"""

import math
import os


import common as c

W, H = 560, 220           # the design grid
SHOWN = 0.8               # the 1x file's size on that grid (448 x 176)
SS = 4                    # drawn at 4x, then reduced to 2x and 1x
INK_LIGHT_STAGE = "#26303B"
INK_DARK_STAGE = "#EEF1F5"
SUB_LIGHT_STAGE = "#5B6775"
SUB_DARK_STAGE = "#B4BDC8"


def badge(ctx, cx, cy, s, top, bottom):
    """A rounded-square badge of side s with a vertical gradient and a soft inner rim."""
    x, y = cx - s / 2, cy - s / 2
    grad = c.cairo.LinearGradient(0, y, 0, y + s)
    grad.add_color_stop_rgba(0, *c.rgb(top))
    grad.add_color_stop_rgba(1, *c.rgb(bottom))
    c.rounded_rect(ctx, x, y, s, s, s * 0.27)
    ctx.set_source(grad)
    ctx.fill()
    # A faint highlight on the upper half gives the badge some depth without gloss.
    hl = c.cairo.LinearGradient(0, y, 0, y + s * 0.55)
    hl.add_color_stop_rgba(0, 1, 1, 1, 0.18)
    hl.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    c.rounded_rect(ctx, x, y, s, s, s * 0.27)
    ctx.set_source(hl)
    ctx.fill()


def cloud_mark(ctx, cx, cy, s):
    badge(ctx, cx, cy, s, "#46B3F5", "#1C6FD1")
    u = s / 100.0
    ctx.set_source_rgba(1, 1, 1, 1)
    # The cloud: two end lobes joined by a flat bottom, and a big lobe on top; all
    # sub-paths are filled as one union (non-zero winding).
    for lx, ly, lr in ((-17, 10, 13), (19, 12, 11), (3, -4, 19)):
        ctx.new_sub_path()
        ctx.arc(cx + lx * u, cy + ly * u, lr * u, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.move_to(cx - 17 * u, cy - 3 * u)
    ctx.line_to(cx + 19 * u, cy + 1 * u)
    ctx.line_to(cx + 19 * u, cy + 23 * u)
    ctx.line_to(cx - 17 * u, cy + 23 * u)
    ctx.close_path()
    ctx.set_fill_rule(c.cairo.FILL_RULE_WINDING)
    ctx.fill()
    # Two small signal dots under the cloud: data going up and down.
    ctx.set_source_rgba(1, 1, 1, 0.85)
    for dx in (-9, 9):
        ctx.new_sub_path()
        ctx.arc(cx + dx * u, cy + 33 * u, 4 * u, 0, 2 * math.pi)
    ctx.fill()


def layers_mark(ctx, cx, cy, s):
    badge(ctx, cx, cy, s, "#3FD4A8", "#11907E")
    u = s / 100.0
    hw, hh = 28 * u, 15 * u   # half extents of one layer (an isometric square)
    top = cy - 16 * u
    ctx.set_line_join(c.cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(c.cairo.LINE_CAP_ROUND)
    # Lower layers: the front half of a rhombus each, as a thick rounded stroke.
    for k, alpha in ((2, 0.7), (1, 0.85)):
        y0 = top + k * 14 * u
        ctx.move_to(cx - hw, y0)
        ctx.line_to(cx, y0 + hh)
        ctx.line_to(cx + hw, y0)
        ctx.set_source_rgba(1, 1, 1, alpha)
        ctx.set_line_width(7 * u)
        ctx.stroke()
    # The top layer, whole.
    ctx.move_to(cx, top - hh)
    ctx.line_to(cx + hw, top)
    ctx.line_to(cx, top + hh)
    ctx.line_to(cx - hw, top)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill_preserve()
    ctx.set_line_width(7 * u)
    ctx.stroke()


def tarn_mark(ctx, cx, cy, s):
    """The studio's mark: two peaks above a small mountain lake, in a round badge."""
    r = s / 2
    grad = c.cairo.LinearGradient(0, cy - r, 0, cy + r)
    grad.add_color_stop_rgba(0, *c.rgb("#FFB36B"))
    grad.add_color_stop_rgba(1, *c.rgb("#E0604A"))
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(grad)
    ctx.fill()
    u = s / 100.0
    ctx.save()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.clip()
    # Sun.
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.arc(cx + 17 * u, cy - 19 * u, 9 * u, 0, 2 * math.pi)
    ctx.fill()
    # Peaks (back one lighter).
    ctx.set_line_join(c.cairo.LINE_JOIN_ROUND)
    ctx.move_to(cx - 8 * u, cy + 12 * u)
    ctx.line_to(cx + 18 * u, cy - 8 * u)
    ctx.line_to(cx + 48 * u, cy + 12 * u)
    ctx.close_path()
    ctx.set_source_rgba(*c.rgb("#7A3B4A", 0.55))
    ctx.fill()
    ctx.move_to(cx - 50 * u, cy + 12 * u)
    ctx.line_to(cx - 14 * u, cy - 22 * u)
    ctx.line_to(cx + 22 * u, cy + 12 * u)
    ctx.close_path()
    ctx.set_source_rgba(*c.rgb("#5A2C44"))
    ctx.fill()
    # Snow cap of the front peak.
    ctx.move_to(cx - 14 * u, cy - 22 * u)
    ctx.line_to(cx - 4.5 * u, cy - 13 * u)
    ctx.line_to(cx - 9 * u, cy - 14.5 * u)
    ctx.line_to(cx - 14 * u, cy - 10 * u)
    ctx.line_to(cx - 18.5 * u, cy - 14.5 * u)
    ctx.line_to(cx - 23.5 * u, cy - 13 * u)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    # The tarn: a band of water with two ripples.
    ctx.rectangle(cx - r, cy + 12 * u, s, r)
    ctx.set_source_rgba(*c.rgb("#2F6FB0"))
    ctx.fill()
    ctx.set_line_cap(c.cairo.LINE_CAP_ROUND)
    ctx.set_line_width(3.2 * u)
    ctx.set_source_rgba(1, 1, 1, 0.75)
    for x0, x1, y in ((-28, -6, 22), (4, 26, 22), (-14, 12, 32)):
        ctx.move_to(cx + x0 * u, cy + y * u)
        ctx.line_to(cx + x1 * u, cy + y * u)
        ctx.stroke()
    ctx.restore()


LOGOS = [
    # file stem, mark, main word, sub word
    ("logo_backend", cloud_mark, "lumenta", "CLOUD"),
    ("logo_engine", layers_mark, "lumenta", "ENGINE"),
    ("tarnvale", tarn_mark, "tarnvale", "GAMES"),
]


def render(mark, word, sub, ink, sub_ink, scale):
    """One logo at `scale` times the 1x size (drawn supersampled, then reduced)."""
    k = scale * SS
    canvas = c.Canvas(round(W * k), round(H * k))
    mark_size = 150 * k
    word_px = 70 * k
    sub_px = 23 * k
    word_mask, (wdx, wdy) = c.text_mask(word, c.FONT_LOGO, round(word_px))
    sub_mask, (sdx, sdy) = c.text_mask(sub, c.FONT_UI_SEMIBOLD, round(sub_px),
                                       tracking=sub_px * 0.42)
    gap = 28 * k
    text_w = max(word_mask.width, sub_mask.width)
    total = mark_size + gap + text_w
    x0 = (W * k - total) / 2
    cy = H * k / 2
    mark(canvas.ctx, x0 + mark_size / 2, cy, mark_size)
    img = canvas.image()
    # Word mark: the main word's x-height centred a little above the mark's centre,
    # the tracked caption under it, both flush left.
    tx = x0 + mark_size + gap
    block_h = word_mask.height + 14 * k + sub_mask.height
    ty = cy - block_h / 2
    img = c.paint_mask(img, word_mask, c.rgb255(ink), (tx, ty))
    img = c.paint_mask(img, sub_mask, c.rgb255(sub_ink),
                       (tx + 4 * k, ty + word_mask.height + 14 * k))
    return c.downsample(img, SS)


def main():
    for stem, mark, word, sub in LOGOS:
        for suffix, ink, sub_ink in (("", INK_LIGHT_STAGE, SUB_LIGHT_STAGE),
                                     ("_dark", INK_DARK_STAGE, SUB_DARK_STAGE)):
            for scale, tag in ((SHOWN, ""), (2 * SHOWN, "@2x")):
                img = render(mark, word, sub, ink, sub_ink, scale)
                c.save_png(img, os.path.join(c.IMAGES, f"{stem}{suffix}{tag}.png"),
                           quantize=True)


if __name__ == "__main__":
    main()
