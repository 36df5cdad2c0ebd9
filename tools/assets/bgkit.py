"""Building blocks of the background pictures: grounds, washes, motifs and placement.

A frame is a float RGB array (height x width x 3, values 0..1) with an alpha array.
All randomness comes from a numpy Generator seeded per frame, so a rebuild gives the
same pictures.
"""

import colorsys
import functools
import math

import cairo
import numpy as np
from PIL import Image, ImageDraw

import common as c

FW, FH = 640, 960


def hexc(h):
    h = h.lstrip("#")
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


def mix(a, b, t):
    return a * (1 - t) + b * t


# ---------------------------------------------------------------- noise and blur

def value_noise(rng, h, w, cell, octaves=3, persistence=0.5):
    """Smooth noise in 0..1: random grids of `cell` pixels, bicubic, summed by octave."""
    acc = np.zeros((h, w), dtype=np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        size = max(2.0, cell / (2 ** o))
        gh, gw = int(h / size) + 3, int(w / size) + 3
        grid = rng.random((gh, gw)).astype(np.float32)
        img = Image.fromarray(grid, "F").resize((int(gw * size), int(gh * size)), Image.BICUBIC)
        a = np.asarray(img)
        oy, ox = int(rng.integers(0, int(size) + 1)), int(rng.integers(0, int(size) + 1))
        acc += amp * a[oy:oy + h, ox:ox + w]
        total += amp
        amp *= persistence
    acc /= total
    lo, hi = acc.min(), acc.max()
    return (acc - lo) / max(1e-6, hi - lo)


def _box(a, r, axis):
    """Box filter of half-width r along an axis, edges extended."""
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="edge")
    cs = np.cumsum(p, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(cs, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(cs, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)


def blur(a, radius):
    """Approximate Gaussian blur (three box passes per axis) of a 2-D float array."""
    if radius <= 0:
        return a
    r = max(1, int(round(radius * 0.9)))
    out = a.astype(np.float32)
    for _ in range(3):
        out = _box(_box(out, r, 0), r, 1)
    return out


# ---------------------------------------------------------------- grounds

def gradient(colors, angle_deg=90.0, h=FH, w=FW):
    """A linear gradient through `colors` (hex), along `angle_deg` (90 = top to bottom)."""
    cols = [hexc(x) for x in colors]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    a = math.radians(angle_deg)
    d = (xx - w / 2) * math.cos(a) + (yy - h / 2) * math.sin(a)
    half = abs(w / 2 * math.cos(a)) + abs(h / 2 * math.sin(a))
    t = np.clip((d / half + 1) / 2, 0, 1)
    n = len(cols) - 1
    seg = np.minimum((t * n).astype(int), n - 1)
    local = t * n - seg
    out = np.zeros((h, w, 3), dtype=np.float32)
    for i in range(n):
        m = seg == i
        out[m] = mix(cols[i], cols[i + 1], local[m][:, None])
    return out


def glow(img, cx, cy, radius, color, strength):
    """Adds a soft round glow of `color` (hex) centred at (cx, cy)."""
    h, w = img.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    d2 = ((xx - cx) ** 2 + (yy - cy) ** 2) / (radius ** 2)
    t = (np.exp(-d2 * 2.2) * strength)[..., None]
    return mix(img, hexc(color), t)


def grain(img, rng, amount=0.012, cell=90):
    """A very faint large-scale mottling so flat grounds look like paper, not plastic."""
    n = value_noise(rng, img.shape[0], img.shape[1], cell, octaves=3)
    return np.clip(img + (n[..., None] - 0.5) * amount * 2, 0, 1)


# ---------------------------------------------------------------- compositing

def over(dst, src_rgb, src_a, x, y):
    """Composites a sprite (rgb h x w x 3, alpha h x w) onto dst at (x, y), clipped."""
    H, W = dst.shape[:2]
    h, w = src_a.shape
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(W, x + w), min(H, y + h)
    if x0 >= x1 or y0 >= y1:
        return dst
    sa = src_a[y0 - y:y1 - y, x0 - x:x1 - x, None]
    dst[y0:y1, x0:x1] = dst[y0:y1, x0:x1] * (1 - sa) + src_rgb[y0 - y:y1 - y, x0 - x:x1 - x] * sa
    return dst


def multiply(dst, color, alpha):
    """Watercolour-like layering: darkens dst towards `color` by alpha (h x w)."""
    a = alpha[..., None]
    return dst * (1 - a * (1 - color))


# ---------------------------------------------------------------- motifs

@functools.lru_cache(maxsize=None)
def emoji_rgba(ch):
    """The colour emoji `ch`, 136 px, as a float RGBA array (cached)."""
    f = c.font(c.FONT_EMOJI, 109)
    l, t, r, b = f.getbbox(ch)
    im = Image.new("RGBA", (r - l + 8, b - t + 8), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((4 - l, 4 - t), ch, font=f, embedded_color=True)
    bbox = im.getbbox()
    im = im.crop(bbox)
    return np.asarray(im, dtype=np.float32) / 255.0


def vector_rgba(draw_fn, size):
    """Renders draw_fn(ctx, size) white-on-transparent into a float RGBA array."""
    cv = c.Canvas(size, size)
    cv.ctx.set_source_rgba(1, 1, 1, 1)
    draw_fn(cv.ctx, size)
    return np.asarray(cv.image(), dtype=np.float32) / 255.0


def transform(rgba, size, angle, flip=False):
    """Resizes an RGBA array so its longer side is `size`, rotates it by `angle` degrees."""
    im = Image.fromarray((np.clip(rgba, 0, 1) * 255 + 0.5).astype(np.uint8), "RGBA")
    if flip:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
    s = size / max(im.width, im.height)
    im = im.resize((max(1, round(im.width * s)), max(1, round(im.height * s))), Image.LANCZOS)
    if angle:
        im = im.rotate(angle, resample=Image.BICUBIC, expand=True)
    return np.asarray(im, dtype=np.float32) / 255.0


def duotone(rgba, dark, light):
    """Maps the sprite's luminance onto dark..light (hex), keeping its alpha."""
    lum = rgba[..., 0] * 0.3 + rgba[..., 1] * 0.59 + rgba[..., 2] * 0.11
    rgb = mix(hexc(dark), hexc(light), lum[..., None])
    return rgb, rgba[..., 3]


def soften(rgba, ground, desat=0.45, lift=0.45):
    """Keeps the sprite's own colours, less saturated and drawn towards `ground` (rgb)."""
    rgb = rgba[..., :3]
    grey = (rgb * np.array([0.3, 0.59, 0.11])).sum(axis=2, keepdims=True)
    rgb = mix(rgb, grey, desat)
    rgb = mix(rgb, ground, lift)
    return rgb, rgba[..., 3]


def solid(rgba, color):
    return np.broadcast_to(hexc(color), rgba.shape[:2] + (3,)).copy(), rgba[..., 3]


# ---------------------------------------------------------------- vector shapes
# Each draws a white shape filling a size x size square (the caller colours it).

def heart(ctx, s):
    ctx.move_to(s * 0.5, s * 0.9)
    ctx.curve_to(s * 0.15, s * 0.65, s * 0.02, s * 0.45, s * 0.06, s * 0.28)
    ctx.curve_to(s * 0.11, s * 0.08, s * 0.38, s * 0.04, s * 0.5, s * 0.24)
    ctx.curve_to(s * 0.62, s * 0.04, s * 0.89, s * 0.08, s * 0.94, s * 0.28)
    ctx.curve_to(s * 0.98, s * 0.45, s * 0.85, s * 0.65, s * 0.5, s * 0.9)
    ctx.close_path()
    ctx.fill()


def heart_outline(ctx, s):
    ctx.set_line_width(s * 0.07)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.save()
    ctx.translate(s * 0.1, s * 0.1)
    ctx.scale(0.8, 0.8)
    ctx.move_to(s * 0.5, s * 0.9)
    ctx.curve_to(s * 0.15, s * 0.65, s * 0.02, s * 0.45, s * 0.06, s * 0.28)
    ctx.curve_to(s * 0.11, s * 0.08, s * 0.38, s * 0.04, s * 0.5, s * 0.24)
    ctx.curve_to(s * 0.62, s * 0.04, s * 0.89, s * 0.08, s * 0.94, s * 0.28)
    ctx.curve_to(s * 0.98, s * 0.45, s * 0.85, s * 0.65, s * 0.5, s * 0.9)
    ctx.close_path()
    ctx.restore()
    ctx.stroke()


def dot(ctx, s):
    ctx.arc(s / 2, s / 2, s * 0.45, 0, 2 * math.pi)
    ctx.fill()


def ring(ctx, s):
    ctx.set_line_width(s * 0.12)
    ctx.arc(s / 2, s / 2, s * 0.38, 0, 2 * math.pi)
    ctx.stroke()


def star(ctx, s, points=5, inner=0.45):
    cx = cy = s / 2
    r = s * 0.48
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        (ctx.move_to if i == 0 else ctx.line_to)(x, y)
    ctx.close_path()
    ctx.fill()


def snowflake(ctx, s):
    cx = cy = s / 2
    r = s * 0.46
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(s * 0.055)
    for k in range(6):
        a = k * math.pi / 3
        ux, uy = math.cos(a), math.sin(a)
        ctx.move_to(cx, cy)
        ctx.line_to(cx + ux * r, cy + uy * r)
        for t, bl in ((0.5, 0.22), (0.75, 0.15)):
            bx, by = cx + ux * r * t, cy + uy * r * t
            for side in (-1, 1):
                b = a + side * math.pi / 4
                ctx.move_to(bx, by)
                ctx.line_to(bx + math.cos(b) * r * bl, by + math.sin(b) * r * bl)
    ctx.stroke()


def egg(ctx, s, pattern=0):
    """An Easter egg; `pattern` chooses bands cut out of it (0 plain, 1 stripes,
    2 dots, 3 zigzag)."""
    def outline():
        ctx.new_path()
        ctx.move_to(s * 0.5, s * 0.04)
        ctx.curve_to(s * 0.8, s * 0.04, s * 0.9, s * 0.52, s * 0.88, s * 0.64)
        ctx.curve_to(s * 0.86, s * 0.86, s * 0.7, s * 0.97, s * 0.5, s * 0.97)
        ctx.curve_to(s * 0.3, s * 0.97, s * 0.14, s * 0.86, s * 0.12, s * 0.64)
        ctx.curve_to(s * 0.1, s * 0.52, s * 0.2, s * 0.04, s * 0.5, s * 0.04)
        ctx.close_path()
    outline()
    ctx.fill()
    ctx.save()
    outline()
    ctx.clip()
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    if pattern == 1:
        for y in (0.38, 0.62):
            ctx.rectangle(0, s * y, s, s * 0.08)
        ctx.fill()
    elif pattern == 2:
        for x, y in ((0.35, 0.45), (0.65, 0.45), (0.5, 0.65), (0.3, 0.75), (0.7, 0.75),
                     (0.5, 0.28)):
            ctx.arc(s * x, s * y, s * 0.055, 0, 2 * math.pi)
            ctx.fill()
    elif pattern == 3:
        ctx.set_line_width(s * 0.06)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        for y in (0.45, 0.7):
            ctx.move_to(0, s * y)
            for i in range(1, 9):
                ctx.line_to(s * i / 8, s * (y + (0.07 if i % 2 else 0)))
            ctx.stroke()
    ctx.restore()


def leaf(ctx, s):
    ctx.move_to(s * 0.5, s * 0.04)
    ctx.curve_to(s * 0.85, s * 0.25, s * 0.85, s * 0.7, s * 0.5, s * 0.88)
    ctx.curve_to(s * 0.15, s * 0.7, s * 0.15, s * 0.25, s * 0.5, s * 0.04)
    ctx.close_path()
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.set_line_width(s * 0.035)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(s * 0.5, s * 0.16)
    ctx.line_to(s * 0.5, s * 0.8)
    for t in (0.35, 0.5, 0.65):
        ctx.move_to(s * 0.5, s * (t + 0.08))
        ctx.line_to(s * 0.36, s * t)
        ctx.move_to(s * 0.5, s * (t + 0.08))
        ctx.line_to(s * 0.64, s * t)
    ctx.stroke()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.set_line_width(s * 0.04)
    ctx.move_to(s * 0.5, s * 0.86)
    ctx.line_to(s * 0.5, s * 0.98)
    ctx.stroke()


def drop(ctx, s):
    ctx.move_to(s * 0.5, s * 0.05)
    ctx.curve_to(s * 0.62, s * 0.3, s * 0.8, s * 0.5, s * 0.8, s * 0.67)
    ctx.curve_to(s * 0.8, s * 0.86, s * 0.66, s * 0.96, s * 0.5, s * 0.96)
    ctx.curve_to(s * 0.34, s * 0.96, s * 0.2, s * 0.86, s * 0.2, s * 0.67)
    ctx.curve_to(s * 0.2, s * 0.5, s * 0.38, s * 0.3, s * 0.5, s * 0.05)
    ctx.close_path()
    ctx.fill()


def petal_flower(ctx, s, petals=5):
    cx = cy = s / 2
    for k in range(petals):
        a = k * 2 * math.pi / petals - math.pi / 2
        ctx.save()
        ctx.translate(cx + math.cos(a) * s * 0.22, cy + math.sin(a) * s * 0.22)
        ctx.rotate(a)
        ctx.scale(s * 0.24, s * 0.16)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.arc(cx, cy, s * 0.1, 0, 2 * math.pi)
    ctx.fill()


def moon(ctx, s):
    ctx.arc(s * 0.5, s * 0.5, s * 0.44, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.arc(s * 0.68, s * 0.38, s * 0.38, 0, 2 * math.pi)
    ctx.fill()


def paw(ctx, s):
    ctx.save()
    ctx.translate(s * 0.5, s * 0.66)
    ctx.scale(s * 0.22, s * 0.18)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    for x, y, r in ((0.22, 0.42, 0.1), (0.4, 0.25, 0.105), (0.6, 0.25, 0.105), (0.78, 0.42, 0.1)):
        ctx.arc(s * x, s * y, s * r, 0, 2 * math.pi)
        ctx.fill()


def bat(ctx, s):
    ctx.move_to(s * 0.5, s * 0.38)
    ctx.curve_to(s * 0.42, s * 0.3, s * 0.3, s * 0.28, s * 0.02, s * 0.36)
    ctx.curve_to(s * 0.12, s * 0.46, s * 0.12, s * 0.56, s * 0.1, s * 0.64)
    ctx.curve_to(s * 0.2, s * 0.56, s * 0.3, s * 0.58, s * 0.34, s * 0.66)
    ctx.curve_to(s * 0.4, s * 0.58, s * 0.46, s * 0.6, s * 0.5, s * 0.7)
    ctx.curve_to(s * 0.54, s * 0.6, s * 0.6, s * 0.58, s * 0.66, s * 0.66)
    ctx.curve_to(s * 0.7, s * 0.58, s * 0.8, s * 0.56, s * 0.9, s * 0.64)
    ctx.curve_to(s * 0.88, s * 0.56, s * 0.88, s * 0.46, s * 0.98, s * 0.36)
    ctx.curve_to(s * 0.7, s * 0.28, s * 0.58, s * 0.3, s * 0.5, s * 0.38)
    ctx.close_path()
    ctx.fill()
    # ears
    ctx.move_to(s * 0.44, s * 0.36)
    ctx.line_to(s * 0.45, s * 0.27)
    ctx.line_to(s * 0.49, s * 0.34)
    ctx.line_to(s * 0.51, s * 0.34)
    ctx.line_to(s * 0.55, s * 0.27)
    ctx.line_to(s * 0.56, s * 0.36)
    ctx.close_path()
    ctx.fill()


# ---------------------------------------------------------------- placement

LAYOUTS = ("scatter", "edges", "corners", "bottom", "top", "diagonal")


def weight(layout, x, y):
    """Relative density of motifs at (x, y) in 0..1 frame coordinates for a layout.
    Every layout keeps the middle, where the board stands, quieter."""
    x, y = min(1.0, max(0.0, x)), min(1.0, max(0.0, y))
    cx, cy = abs(x - 0.5) * 2, abs(y - 0.5) * 2
    quiet = 0.35 + 0.65 * max(cx, cy) ** 1.5
    if layout == "scatter":
        return 0.5 + 0.5 * quiet
    if layout == "edges":
        return 0.15 + 0.85 * max(cx, cy) ** 2
    if layout == "corners":
        d = min(math.hypot(x, y), math.hypot(1 - x, 1 - y))
        return 0.15 + 0.85 * max(0.0, 1 - d / 0.8)
    if layout == "bottom":
        return (0.12 + 0.88 * y ** 1.6) * (0.6 + 0.4 * quiet)
    if layout == "top":
        return (0.12 + 0.88 * (1 - y) ** 1.6) * (0.6 + 0.4 * quiet)
    if layout == "diagonal":
        d = min(math.hypot(1 - x, y), math.hypot(x, 1 - y))
        return 0.15 + 0.85 * max(0.0, 1 - d / 0.8)
    raise ValueError(layout)


def place(rng, layout, count, size_range, min_gap=1.0, margin=-0.04, tries=6000):
    """Picks up to `count` motif places (x, y, size) in pixels, denser where the layout
    says, apart by `min_gap` times the sum of their radii. Larger motifs first."""
    out = []
    lo, hi = size_range
    sizes = sorted((lo + (hi - lo) * rng.random() ** 1.6 for _ in range(count)), reverse=True)
    k = 0
    for _ in range(tries):
        if k >= len(sizes):
            break
        s = sizes[k]
        x = margin + (1 - 2 * margin) * rng.random()
        y = margin + (1 - 2 * margin) * rng.random()
        if rng.random() > weight(layout, x, y):
            continue
        px, py = x * FW, y * FH
        if all(math.hypot(px - qx, py - qy) > min_gap * (s + qs) / 2 for qx, qy, qs in out):
            out.append((px, py, s))
            k += 1
    return out


def stamp(img, rgb, alpha, cx, cy, opacity=1.0):
    h, w = alpha.shape
    return over(img, rgb, alpha * opacity, int(round(cx - w / 2)), int(round(cy - h / 2)))


def hsv_shift(hex_color, dh=0.0, ds=0.0, dv=0.0):
    r, g, b = hexc(hex_color)
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    r, g, b = colorsys.hsv_to_rgb((h + dh) % 1.0, min(1, max(0, s + ds)), min(1, max(0, v + dv)))
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


def to_image(rgb, alpha=None):
    a = np.clip(rgb, 0, 1)
    if alpha is None:
        return Image.fromarray((a * 255 + 0.5).astype(np.uint8), "RGB")
    full = np.concatenate([a, np.clip(alpha, 0, 1)[..., None]], axis=2)
    return Image.fromarray((full * 255 + 0.5).astype(np.uint8), "RGBA")


def pattern(rng, layout, spacing, size, keep_min=0.1, jitter=0.28):
    """Motif places on a half-drop grid (a wallpaper rhythm), jittered, thinned where
    the layout wants fewer: a list of (x, y, size) in pixels, larger motifs first."""
    out = []
    # Normalise the layout's weights so every layout keeps about the same number of
    # motifs, only placed differently.
    grid = [weight(layout, (i + 0.5) / 16, (j + 0.5) / 24) for i in range(16) for j in range(24)]
    norm = 0.7 / (sum(grid) / len(grid))
    rows = int(FH / (spacing * 0.87)) + 2
    cols = int(FW / spacing) + 2
    ox, oy = rng.uniform(0, spacing), rng.uniform(0, spacing * 0.87)
    for r in range(-1, rows):
        for col in range(-1, cols):
            x = col * spacing + (spacing / 2 if r % 2 else 0) + ox - spacing / 2
            y = r * spacing * 0.87 + oy - spacing / 2
            x += rng.uniform(-jitter, jitter) * spacing
            y += rng.uniform(-jitter, jitter) * spacing
            if not (-spacing * 0.3 < x < FW + spacing * 0.3
                    and -spacing * 0.3 < y < FH + spacing * 0.3):
                continue
            w = weight(layout, x / FW, y / FH)
            if rng.random() > max(keep_min, w * norm):
                continue
            s = size * rng.uniform(0.72, 1.12) * (0.75 + 0.25 * min(1.0, w * 1.5))
            out.append((x, y, s))
    out.sort(key=lambda p: -p[2])
    return out


def blur_rgba(rgb, alpha, radius):
    """Blurs a sprite (premultiplied, so edges do not darken), padding it first."""
    pad = int(radius * 3) + 1
    a = np.pad(alpha, pad)
    pre = np.pad(rgb * alpha[..., None], ((pad, pad), (pad, pad), (0, 0)))
    a2 = blur(a, radius)
    pre2 = np.stack([blur(pre[..., ch], radius) for ch in range(3)], axis=2)
    col = pre2 / np.maximum(a2[..., None], 1e-4)
    return np.clip(col, 0, 1), np.clip(a2, 0, 1)
