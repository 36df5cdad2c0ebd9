#!/usr/bin/env python3
"""Draws the board's tile and line-cap images.

- images/fillW.png (64 x 64) and @2x (128 x 128): a white rounded square with a thin
  transparent margin, so that tiles laid edge to edge show a small gap between them.
  Its body is white at partial opacity: the board lays tiles over its own frame (light
  grey in light mode, dark grey in dark mode) and draws the letters black or white, so
  a translucent tile reads as a soft lighter cell under both letter colours.
- images/circle.png (64 x 64) and @2x (128 x 128): a white, fully opaque, anti-aliased
  disc filling the square; it is tinted with the line colour at run time.
"""

import math
import os

import common as c

TILE = 64
TILE_MARGIN = 2.0       # transparent border of the tile at 1x, in pixels
TILE_RADIUS = 11.0      # corner radius at 1x
TILE_ALPHA = 0.32       # opacity of the tile body
RIM_ALPHA = 0.22        # a slightly stronger inner rim keeps the edges crisp


def tile(scale):
    s = TILE * scale
    cv = c.Canvas(s, s)
    m, r = TILE_MARGIN * scale, TILE_RADIUS * scale
    ctx = cv.ctx
    c.rounded_rect(ctx, m, m, s - 2 * m, s - 2 * m, r)
    ctx.set_source_rgba(1, 1, 1, TILE_ALPHA)
    ctx.fill()
    lw = 1.0 * scale
    c.rounded_rect(ctx, m + lw / 2, m + lw / 2, s - 2 * m - lw, s - 2 * m - lw, r - lw / 2)
    ctx.set_source_rgba(1, 1, 1, RIM_ALPHA)
    ctx.set_line_width(lw)
    ctx.stroke()
    return cv.image()


def disc(scale):
    s = TILE * scale
    cv = c.Canvas(s, s)
    cv.ctx.arc(s / 2, s / 2, s / 2, 0, 2 * math.pi)
    cv.ctx.set_source_rgba(1, 1, 1, 1)
    cv.ctx.fill()
    return cv.image()


def main():
    for scale, tag in ((1, ""), (2, "@2x")):
        c.save_png(tile(scale), os.path.join(c.IMAGES, f"fillW{tag}.png"))
        c.save_png(disc(scale), os.path.join(c.IMAGES, f"circle{tag}.png"))


if __name__ == "__main__":
    main()
