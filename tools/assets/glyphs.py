"""Glyph outlines of an icon font as cairo paths.

The icons are drawn from their outlines rather than rasterised by a text renderer, so
that the font's em square maps exactly onto a frame and the anti-aliasing is cairo's.
"""

import re

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

import common as c

ICON_CSS = ("/usr/share/fonts-material-design-icons-iconfont/css/"
            "material-design-icons.css")


class _CairoPen(BasePen):
    def __init__(self, glyphset, ctx, transform):
        super().__init__(glyphset)
        self.ctx, self.t = ctx, transform
        self._last = (0, 0)

    def _moveTo(self, p):
        self.ctx.move_to(*self.t(p))
        self._last = p

    def _lineTo(self, p):
        self.ctx.line_to(*self.t(p))
        self._last = p

    def _curveToOne(self, p1, p2, p3):
        self.ctx.curve_to(*self.t(p1), *self.t(p2), *self.t(p3))
        self._last = p3

    def _qCurveToOne(self, p1, p2):
        p0 = self._last
        c1 = (p0[0] + 2 / 3 * (p1[0] - p0[0]), p0[1] + 2 / 3 * (p1[1] - p0[1]))
        c2 = (p2[0] + 2 / 3 * (p1[0] - p2[0]), p2[1] + 2 / 3 * (p1[1] - p2[1]))
        self._curveToOne(c1, c2, p2)

    def _closePath(self):
        self.ctx.close_path()


class IconFont:
    def __init__(self, path=c.FONT_ICONS, css=ICON_CSS):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.upem = self.font["head"].unitsPerEm
        self.ascent = self.font["hhea"].ascent
        with open(css, encoding="utf-8") as fh:
            text = fh.read()
        self.names = {m.group(1): int(m.group(2), 16) for m in re.finditer(
            r"\.material-icons\.([a-z0-9_]+):before\s*\{\s*content:\s*\"\\([0-9a-f]+)\"", text)}

    def path(self, ctx, name, x, y, size):
        """Adds the outline of icon `name` with its em square at (x, y), `size` wide."""
        glyph = self.cmap[self.names[name]]
        s = size / self.upem
        # Icon glyphs sit on the baseline with the em square rising to the ascent.
        top = self.ascent if self.ascent <= self.upem else self.upem

        def t(p):
            return (x + p[0] * s, y + (top - p[1]) * s)

        self.glyphs[glyph].draw(_CairoPen(self.glyphs, ctx, t))
