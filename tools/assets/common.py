"""Shared helpers of the asset generators: paths, drawing surfaces, text, PNG output.

Shapes are drawn with cairo (exact anti-aliasing, curves, gradients); text and icon
glyphs with FreeType through Pillow. Everything meets as Pillow RGBA images.
"""

import json
import os
import shutil
import subprocess

import cairo
import numpy as np
from PIL import Image, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
RESOURCES = os.path.join(REPO, "resources")
IMAGES = os.path.join(RESOURCES, "images")
FONTS = os.path.join(RESOURCES, "fonts")
SOUNDS = os.path.join(RESOURCES, "sounds")
PREVIEWS = os.path.join(HERE, "previews")

# Debian font files the generators read (the packages are in install-tool-deps.sh).
SYSTEM_FONTS = "/usr/share/fonts/truetype"
FONT_LOGO = os.path.join(SYSTEM_FONTS, "comfortaa", "Comfortaa-Bold.ttf")
FONT_LOGO_REGULAR = os.path.join(SYSTEM_FONTS, "comfortaa", "Comfortaa-Regular.ttf")
FONT_UI_BOLD = os.path.join(SYSTEM_FONTS, "open-sans", "OpenSans-Bold.ttf")
FONT_UI_SEMIBOLD = os.path.join(SYSTEM_FONTS, "open-sans", "OpenSans-Semibold.ttf")
FONT_UI_REGULAR = os.path.join(SYSTEM_FONTS, "open-sans", "OpenSans-Regular.ttf")
FONT_ICONS = os.path.join(SYSTEM_FONTS, "material-design-icons-iconfont",
                          "MaterialIcons-Regular.ttf")
FONT_EMOJI = os.path.join(SYSTEM_FONTS, "noto", "NotoColorEmoji.ttf")


def rgb(hex_code, alpha=1.0):
    """'#RRGGBB' to a cairo colour tuple of fractions."""
    h = hex_code.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def rgb255(hex_code, alpha=255):
    h = hex_code.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


class Canvas:
    """A cairo ARGB surface with a context; `image()` hands it over as a Pillow image."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_antialias(cairo.ANTIALIAS_BEST)

    def image(self):
        self.surface.flush()
        stride = self.surface.get_stride()
        buf = np.frombuffer(self.surface.get_data(), dtype=np.uint8)
        buf = buf.reshape(self.height, stride)[:, : self.width * 4].reshape(
            self.height, self.width, 4).astype(np.float32)
        b, g, r, a = buf[..., 0], buf[..., 1], buf[..., 2], buf[..., 3]
        safe = np.where(a > 0, a, 1.0)
        out = np.zeros((self.height, self.width, 4), dtype=np.float32)
        out[..., 0] = np.where(a > 0, r * 255.0 / safe, 0)
        out[..., 1] = np.where(a > 0, g * 255.0 / safe, 0)
        out[..., 2] = np.where(a > 0, b * 255.0 / safe, 0)
        out[..., 3] = a
        return Image.fromarray(np.clip(out + 0.5, 0, 255).astype(np.uint8), "RGBA")


def rounded_rect(ctx, x, y, w, h, r):
    """Adds a rounded-rectangle path (circular corners of radius r)."""
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -np.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, np.pi / 2)
    ctx.arc(x + r, y + h - r, r, np.pi / 2, np.pi)
    ctx.arc(x + r, y + r, r, np.pi, 3 * np.pi / 2)
    ctx.close_path()


def font(path, size):
    return ImageFont.truetype(path, size)


def text_mask(text, font_path, size, tracking=0.0):
    """Renders text as an 8-bit coverage mask; returns (mask, ink box offset).

    `tracking` adds that many pixels between letters. The mask is cropped to the ink,
    and the returned (dx, dy) is where the mask's top-left lies relative to the pen
    origin at the baseline's left end.
    """
    f = font(font_path, size)
    ascent, descent = f.getmetrics()
    if tracking == 0.0:
        left, top, right, bottom = f.getbbox(text)
        mask = Image.new("L", (right - left + 4, bottom - top + 4), 0)
        from PIL import ImageDraw
        ImageDraw.Draw(mask).text((2 - left, 2 - top), text, font=f, fill=255)
        return mask, (left - 2, top - 2 - ascent)
    pieces, x = [], 0.0
    for ch in text:
        m, (dx, dy) = text_mask(ch, font_path, size)
        pieces.append((m, x + dx, dy))
        x += f.getlength(ch) + tracking
    x0 = min(p[1] for p in pieces)
    y0 = min(p[2] for p in pieces)
    x1 = max(p[1] + p[0].width for p in pieces)
    y1 = max(p[2] + p[0].height for p in pieces)
    mask = Image.new("L", (int(np.ceil(x1 - x0)) + 1, int(np.ceil(y1 - y0)) + 1), 0)
    acc = np.zeros((mask.height, mask.width), dtype=np.float32)
    for m, px, py in pieces:
        ox, oy = int(round(px - x0)), int(round(py - y0))
        a = np.asarray(m, dtype=np.float32)
        acc[oy:oy + a.shape[0], ox:ox + a.shape[1]] = np.maximum(
            acc[oy:oy + a.shape[0], ox:ox + a.shape[1]], a)
    return Image.fromarray(acc.astype(np.uint8), "L"), (x0, y0)


def paint_mask(dest, mask, color, xy):
    """Composites a solid colour through `mask` onto the RGBA image `dest` at xy."""
    layer = Image.new("RGBA", mask.size, color[:3] + (0,))
    alpha = np.asarray(mask, dtype=np.float32) * (color[3] / 255.0 if len(color) > 3 else 1.0)
    layer.putalpha(Image.fromarray(np.clip(alpha + 0.5, 0, 255).astype(np.uint8), "L"))
    canvas = Image.new("RGBA", dest.size, (0, 0, 0, 0))
    canvas.paste(layer, (int(round(xy[0])), int(round(xy[1]))))
    return Image.alpha_composite(dest, canvas)


def save_png(img, path, quantize=False, colors=256):
    """Saves a PNG and squeezes it: optional palette reduction (pngquant), then optipng."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    if quantize and shutil.which("pngquant"):
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality", "70-100",
                        "--speed", "1", "--strip", "--output", path, str(colors), path],
                       check=False)
    if shutil.which("optipng"):
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", path], check=False)


def write_descriptor(path, sheet_w, sheet_h, frames):
    """Writes a sprite-sheet descriptor.

    `frames` is a list of (name, record) in frame-number order; a record holds x, y,
    width, height and, for trimmed frames, sourceX, sourceY, sourceWidth, sourceHeight.
    """
    keys = ("x", "y", "width", "height", "sourceX", "sourceY", "sourceWidth", "sourceHeight")
    out = {
        "sheetContentWidth": sheet_w,
        "sheetContentHeight": sheet_h,
        "frames": [{k: rec[k] for k in keys if k in rec} for _, rec in frames],
        "frameIndex": {name: i + 1 for i, (name, _) in enumerate(frames)},
    }
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(out, fh, separators=(",", ":"))
        fh.write("\n")


def downsample(img, factor):
    """Box-filter reduction of a supersampled RGBA image, done in premultiplied alpha."""
    a = np.asarray(img, dtype=np.float32)
    h, w = a.shape[0] // factor, a.shape[1] // factor
    a = a[: h * factor, : w * factor]
    alpha = a[..., 3:4] / 255.0
    pre = np.concatenate([a[..., :3] * alpha, alpha], axis=2)
    pre = pre.reshape(h, factor, w, factor, 4).mean(axis=(1, 3))
    al = pre[..., 3:4]
    col = np.where(al > 0, pre[..., :3] / np.maximum(al, 1e-6), 0)
    out = np.concatenate([col, al * 255.0], axis=2)
    return Image.fromarray(np.clip(out + 0.5, 0, 255).astype(np.uint8), "RGBA")
