"""The painters of the background sets: one function per set, painter(i, rng) -> (rgb,
alpha or None) for frame i (0..5). Each frame differs from its siblings in ground,
arrangement and mix of motifs."""

import math

import numpy as np

import bgkit as k

# ------------------------------------------------------------------ scattered motifs
#
# A themed frame is a soft gradient ground with a few glows and a wallpaper rhythm of
# motifs. Motifs are drawn tone on tone: an emoji's own shading mapped onto one ink
# colour ("duotone"), or a vector shape in a solid ink, so each set keeps to a small
# palette and reads as one calm pattern.


def ground(recipe, rng):
    """recipe: (colours, angle, glows) where a glow is (x, y, radius, colour, strength)
    in frame fractions (radius in fractions of the frame height)."""
    colours, angle, glows = recipe
    rgb = k.gradient(colours, angle)
    for gx, gy, gr, gc, gs in glows:
        rgb = k.glow(rgb, gx * k.FW, gy * k.FH, gr * k.FH, gc, gs)
    return k.grain(rgb, rng)


def motif_sprite(m, size, rng):
    """A motif at `size` px: m = dict(kind="emoji"|"vec", src, ink, rot, flip)."""
    rot = m.get("rot", 25)
    angle = float(rng.uniform(-rot, rot)) if rot else 0.0
    flip = bool(m.get("flip", True) and rng.random() < 0.5)
    if m["kind"] == "emoji":
        rgba = k.transform(k.emoji_rgba(m["src"]), size, angle, flip)
    else:
        fn, args = m["src"], m.get("args", {})
        base = k.vector_rgba(lambda ctx, s: fn(ctx, s, **args), int(size) + 2)
        rgba = k.transform(base, size, angle, flip)
    inks = m["ink"]
    ink = inks[int(rng.integers(0, len(inks)))]
    if m["kind"] == "emoji":
        return k.duotone(rgba, ink, k.hsv_shift(ink, ds=-0.22, dv=0.22))
    return k.solid(rgba, k.hsv_shift(ink, ds=-0.08, dv=0.08))


def scatter(rng, recipe, motifs, layout, count, size, opacity=(0.75, 0.95)):
    """A ground with motifs in a wallpaper rhythm: about `count` motifs on a full frame
    (fewer where the layout thins them), each about `size` px."""
    rgb = ground(recipe, rng)
    weights = np.array([m.get("w", 1.0) for m in motifs], dtype=float)
    weights /= weights.sum()
    spacing = math.sqrt(k.FW * k.FH / max(1, count))
    for x, y, s in k.pattern(rng, layout, spacing, size):
        m = motifs[int(rng.choice(len(motifs), p=weights))]
        srgb, sa = motif_sprite(m, int(s * m.get("scale", 1.0)), rng)
        rgb = k.stamp(rgb, srgb, sa, x, y, float(rng.uniform(*opacity)))
    return rgb, None


def emoji(ch, ink, **kw):
    return dict(kind="emoji", src=ch, ink=ink, **kw)


def vec(fn, ink, **kw):
    return dict(kind="vec", src=fn, ink=ink, **kw)


class Theme:
    """Six frames of one set: a ground per frame, shared motifs, and per frame a layout,
    a density and, optionally, extra weight on some motifs (by index)."""

    def __init__(self, grounds, motifs, layouts, counts, size=115, boosts=None):
        self.grounds, self.motifs, self.layouts = grounds, motifs, layouts
        self.counts, self.size, self.boosts = counts, size, boosts or {}

    def __call__(self, i, rng):
        motifs = [dict(m) for m in self.motifs]
        for j, w in self.boosts.get(i, {}).items():
            motifs[j]["w"] = w
        return scatter(rng, self.grounds[i], motifs, self.layouts[i], self.counts[i],
                       self.size)


def g(top, bottom, angle=90, glow=(0.8, 0.1, 0.5, "#FFFFFF", 0.45)):
    return ([top, bottom], angle, [glow])


# ------------------------------------------------------------------ april: spring showers

_GREEN, _LEAF, _RAIN, _TULIP, _SUN = "#86B98A", "#9CC79A", "#8DB8D8", "#DE9AAE", "#E3BE6A"
april = Theme(
    grounds=[g("#E9F5E4", "#D7EBF2"), g("#F1F6DF", "#DDEFD6", 70, (0.2, 0.2, 0.5, "#FFF8E0", 0.5)),
             g("#E2EFF6", "#EAF4E4", 100), g("#F3F0DC", "#DDEEDD", 80, (0.9, 0.9, 0.5, "#E6F3FA", 0.5)),
             g("#DFF0EA", "#EFF4E2", 110, (0.1, 0.5, 0.5, "#FFFFFF", 0.4)),
             g("#E9F1F8", "#E0F0DC", 90, (0.5, 0.5, 0.6, "#FFFFFF", 0.3))],
    motifs=[emoji("🌷", [_TULIP, "#D9A0C8"], rot=12), emoji("🌼", [_SUN], rot=40),
            emoji("🌱", [_GREEN], rot=10), vec(k.drop, [_RAIN], w=1.3, rot=6, scale=0.5),
            vec(k.leaf, [_LEAF, _GREEN], rot=70, scale=0.7),
            emoji("🐣", [_SUN], w=0.3, rot=10)],
    layouts=["scatter", "bottom", "top", "corners", "edges", "diagonal"],
    counts=[22, 22, 24, 20, 22, 20], boosts={2: {3: 4.0}, 1: {0: 2.0}})


# ------------------------------------------------------------------ cats

_TERRA, _ROSE, _CARAMEL = "#CF9477", "#D89A9A", "#D6A772"
cats_warm = Theme(
    grounds=[g("#FBEDE0", "#F5DFCF"), g("#FAEFDA", "#F2E0CC", 75),
             g("#F8E7DF", "#FBEFE1", 100, (0.5, 0.9, 0.6, "#FCE1D2", 0.5)),
             g("#F6E9DA", "#F9E3D6", 60), g("#FAF1E6", "#F0DFCF", 120),
             g("#F9EADD", "#F4E3D4", 90, (0.1, 0.9, 0.5, "#FFF6EA", 0.5))],
    motifs=[emoji("🐱", [_TERRA, _CARAMEL], w=1.3, rot=15), emoji("🐈", [_TERRA, _CARAMEL], rot=8),
            emoji("🧶", [_ROSE], w=0.6), emoji("🐟", [_CARAMEL], w=0.35),
            emoji("🐾", [_TERRA], w=0.9, rot=40, scale=0.6)],
    layouts=["scatter", "corners", "edges", "bottom", "diagonal", "top"],
    counts=[20, 20, 22, 20, 18, 20], boosts={3: {1: 2.0}, 5: {0: 2.5}})

_LILAC, _SLATE, _MOON = "#9C97C9", "#8FA5C9", "#B9B2D8"
cats_cool = Theme(
    grounds=[g("#ECEAF7", "#E0E6F3"), g("#E6ECF6", "#EDE6F3", 70, (0.2, 0.8, 0.5, "#F6F0FB", 0.5)),
             g("#EEE8F4", "#E1EAF2", 110), g("#E3E9F5", "#EBE4F2", 80, (0.9, 0.9, 0.5, "#F3EEFA", 0.5)),
             g("#EDECF8", "#E0E8F0", 100, (0.1, 0.3, 0.6, "#FFFFFF", 0.4)),
             g("#E6E7F5", "#EEE9F5", 90, (0.5, 0.6, 0.6, "#FFFFFF", 0.3))],
    motifs=[emoji("😺", [_LILAC, _SLATE], w=1.2, rot=15), emoji("🐈", [_SLATE, _LILAC], rot=8),
            emoji("🐭", [_LILAC], w=0.3), emoji("🐾", [_SLATE], w=0.8, rot=40, scale=0.6),
            vec(k.moon, [_MOON], w=0.35, rot=20, scale=0.7),
            vec(k.star, [_MOON], w=0.6, rot=30, scale=0.35)],
    layouts=["edges", "scatter", "diagonal", "top", "corners", "bottom"],
    counts=[20, 22, 18, 20, 20, 20], boosts={3: {4: 1.2, 5: 1.6}})


# ------------------------------------------------------------------ Easter

_EGGS = ["#E9A9B8", "#9CC1E6", "#A9D39A", "#E8C66E", "#BCA8E3", "#EDB48F"]
easter = Theme(
    grounds=[g("#FBF5DC", "#E6F3E3"), g("#F1EDFA", "#FBF1E1", 80, (0.2, 0.2, 0.5, "#FFFFFF", 0.5)),
             g("#E5F3EE", "#F8EEF2", 100, (0.5, 0.9, 0.6, "#FFF6DE", 0.5)),
             g("#FCEEEA", "#EEF4DF", 70), g("#ECF3FA", "#F9F4E0", 110),
             g("#F3F7E2", "#EEE8F6", 90, (0.5, 0.3, 0.6, "#FFFFFF", 0.35))],
    motifs=[vec(lambda ctx, s, p=p: k.egg(ctx, s, p), _EGGS, w=1.0, rot=22, scale=0.75)
            for p in range(4)]
    + [emoji("🐰", ["#B7A4CF", "#C49AA8"], w=1.1, rot=10), emoji("🐣", ["#DDB255"], w=0.9, rot=10),
       emoji("🌷", ["#DE9AAE"], w=0.5, rot=12),
       vec(k.petal_flower, ["#EBD37E", "#EDB7C6"], w=0.6, rot=36, scale=0.45)],
    layouts=["bottom", "scatter", "corners", "edges", "diagonal", "top"],
    counts=[22, 24, 20, 22, 20, 20], boosts={1: {4: 2.0}, 4: {5: 2.0}})


# ------------------------------------------------------------------ autumn

_MAPLE, _RUST, _AMBER, _OLIVE = "#D98E63", "#C98468", "#DDAA5E", "#B3A46A"
autumn = Theme(
    grounds=[g("#FAEEDB", "#F3DDC5", 90, (0.8, 0.1, 0.5, "#FFF7E6", 0.6)),
             g("#F7E8D4", "#F1E4CF", 70, (0.2, 0.3, 0.6, "#FFF4E2", 0.5)),
             g("#F9F0DE", "#F1DACA", 110), g("#F5E5D1", "#F9EEDC", 80, (0.9, 0.9, 0.5, "#F6D9BF", 0.5)),
             g("#F7ECD8", "#EDE1CB", 100, (0.1, 0.6, 0.5, "#FFF7EA", 0.5)),
             g("#FAF1E3", "#F2DEC4", 90, (0.5, 0.5, 0.6, "#FFFFFF", 0.3))],
    motifs=[emoji("🍁", [_MAPLE, _RUST, _AMBER], w=1.6, rot=180),
            emoji("🍂", [_AMBER, _RUST], w=1.0, rot=60), emoji("🍄", [_RUST], w=0.4, rot=10),
            emoji("🍎", [_MAPLE], w=0.25, rot=15),
            vec(k.leaf, [_OLIVE, _AMBER, _MAPLE], w=1.2, rot=180, scale=0.6)],
    layouts=["top", "scatter", "diagonal", "edges", "bottom", "corners"],
    counts=[22, 22, 20, 24, 20, 20], boosts={4: {2: 1.2}})


# ------------------------------------------------------------------ winter holidays

_FROST, _PINE, _BERRY, _GOLD = "#9DB8D6", "#8DB39C", "#D69A9A", "#D9BC7A"
holidays = Theme(
    grounds=[g("#EAF2FA", "#DDE9F5", 90, (0.5, 0.1, 0.6, "#FFFFFF", 0.6)),
             g("#F5EEE8", "#EAEFF4", 80, (0.8, 0.3, 0.5, "#FFF4E4", 0.5)),
             g("#E6F0F3", "#F1F2F6", 100), g("#F3EBEE", "#E5EEF5", 70),
             g("#E9F1F7", "#F4EDE7", 110, (0.9, 0.9, 0.5, "#FFFFFF", 0.5)),
             g("#E3ECF6", "#ECF2F5", 90, (0.1, 0.2, 0.5, "#FFFFFF", 0.6))],
    motifs=[vec(k.snowflake, [_FROST], w=1.8, rot=30, scale=0.6),
            vec(k.star, [_GOLD], w=0.5, rot=30, scale=0.35),
            emoji("🎄", [_PINE], w=0.9, rot=5), emoji("🎁", [_BERRY, _GOLD], w=0.8, rot=12),
            emoji("⛄", [_FROST], w=0.5, rot=5), emoji("🔔", [_GOLD], w=0.4, rot=20),
            emoji("🧦", [_BERRY], w=0.3, rot=15)],
    layouts=["top", "edges", "scatter", "corners", "bottom", "diagonal"],
    counts=[24, 22, 24, 20, 22, 20], boosts={0: {0: 4.0}})


# ------------------------------------------------------------------ Halloween (friendly)

_PUMPKIN, _PLUM, _CANDY, _GHOST = "#E0A066", "#A890C4", "#D89AB4", "#A9A3C6"
halloween = Theme(
    grounds=[g("#F0EAF6", "#F8E8DA", 90, (0.8, 0.12, 0.3, "#FFF4D6", 0.7)),
             g("#F6EBE0", "#ECE6F3", 80, (0.2, 0.15, 0.3, "#FFF1D0", 0.6)),
             g("#EDE7F5", "#F3ECE3", 100, (0.5, 0.9, 0.6, "#F8E3CF", 0.5)),
             g("#F7EDE2", "#EFE7F1", 110, (0.85, 0.85, 0.4, "#FFF2D8", 0.5)),
             g("#ECE6F5", "#F5E9DF", 70, (0.15, 0.6, 0.5, "#FFFFFF", 0.4)),
             g("#F2EAF4", "#F8ECDE", 90, (0.5, 0.1, 0.35, "#FFF2D2", 0.6))],
    motifs=[emoji("🎃", [_PUMPKIN], w=1.4, rot=12), emoji("👻", [_GHOST, _PLUM], w=1.0, rot=15),
            vec(k.bat, ["#B9A9D4"], w=0.6, rot=25, scale=1.0), emoji("🍬", [_CANDY], w=0.5, rot=40),
            emoji("🍭", [_CANDY, _PUMPKIN], w=0.4, rot=20),
            vec(k.star, ["#E3C98A"], w=0.6, rot=30, scale=0.35),
            vec(k.moon, ["#E3C98A"], w=0.2, rot=20, scale=0.7)],
    layouts=["scatter", "bottom", "corners", "top", "edges", "diagonal"],
    counts=[20, 20, 20, 22, 22, 18], boosts={3: {2: 2.0, 6: 0.6}})


# ------------------------------------------------------------------ May flowers

_BLOSSOM, _POPPY, _VIOLET, _DAISY, _STEM = "#E29AB2", "#E49C8E", "#B6A0DA", "#E2BF62", "#9CC39A"
may_flowers = Theme(
    grounds=[g("#FBEDF0", "#EEF5E7"), g("#F3F5E6", "#FBECF1", 80, (0.2, 0.8, 0.5, "#FFFFFF", 0.5)),
             g("#FCF1E9", "#EBF4E9", 110, (0.5, 0.2, 0.6, "#FFF7F2", 0.5)),
             g("#F1EBF7", "#F5F3E2", 70), g("#FAECEC", "#F3F2E6", 100, (0.1, 0.4, 0.5, "#FFF6F0", 0.5)),
             g("#EEF5EA", "#FBEEF2", 90, (0.5, 0.5, 0.6, "#FFFFFF", 0.35))],
    motifs=[emoji("🌸", [_BLOSSOM], w=1.3, rot=40), emoji("🌺", [_POPPY], w=0.7, rot=30),
            emoji("🌷", [_BLOSSOM, _VIOLET], w=0.7, rot=12), emoji("🌼", [_DAISY], w=0.9, rot=40),
            emoji("🦋", [_VIOLET, "#8FB5D9"], w=0.5, rot=25), emoji("🐝", [_DAISY], w=0.2, rot=25),
            vec(k.leaf, [_STEM], w=0.9, rot=80, scale=0.55),
            vec(k.petal_flower, [_BLOSSOM, _VIOLET, _DAISY], w=0.9, rot=36, scale=0.5)],
    layouts=["corners", "scatter", "bottom", "edges", "diagonal", "top"],
    counts=[22, 24, 22, 24, 20, 20], boosts={5: {4: 2.5}})


# ------------------------------------------------------------------ St Valentine

_HEARTS = ["#E596A8", "#DE8FA3", "#EBA8B4", "#D99BBB", "#EDB0A8"]
valentine = Theme(
    grounds=[g("#FBEBEF", "#F7E0E6"), g("#FCEFEC", "#F5E1E8", 70, (0.2, 0.3, 0.5, "#FFF7F5", 0.5)),
             g("#F9E7ED", "#FBF0EE", 110, (0.5, 0.9, 0.6, "#F5DAE2", 0.5)),
             g("#F7E4EA", "#FCEDED", 80, (0.9, 0.5, 0.5, "#FFFFFF", 0.5)),
             g("#FBEDF1", "#F3E0EA", 100, (0.1, 0.7, 0.5, "#FFF5F5", 0.5)),
             g("#FAE8EB", "#F8ECF2", 90, (0.5, 0.4, 0.6, "#FFFFFF", 0.35))],
    motifs=[vec(k.heart, _HEARTS, w=3.0, rot=25, scale=0.8),
            vec(k.heart_outline, _HEARTS, w=1.2, rot=25, scale=0.8),
            vec(k.dot, ["#F0C2CC"], w=0.7, scale=0.22),
            emoji("🌹", ["#D88C9C"], w=0.4, rot=20), emoji("💌", ["#DE9AAA"], w=0.5, rot=15)],
    layouts=["scatter", "edges", "bottom", "corners", "top", "diagonal"],
    counts=[24, 24, 22, 22, 22, 20], size=105)


# ------------------------------------------------------------------ watercolour

WC_PALETTES = [
    ["#9CC9E6", "#A9DCD3", "#C6D9F0"],    # sea and sky
    ["#F3B7A8", "#F6D2A2", "#EDB9C9"],    # peach and rose
    ["#BBB3E3", "#A9C7EA", "#D8B7E0"],    # lavender
    ["#B9DDB0", "#E8E2A2", "#A8D6C6"],    # meadow
    ["#F1C09A", "#E9A9A9", "#F3DBA4"],    # coral and gold
    ["#B6C4D4", "#C9D6CF", "#D6C8D8"],    # grey morning
]


def wash(rgb, rng, color, cx, cy, radius, strength, stretch=(1.0, 1.0)):
    """One watercolour wash: an irregular blob, darker at its rim, laid by multiplying."""
    h, w = rgb.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.sqrt(((xx - cx) / (radius * stretch[0])) ** 2
                + ((yy - cy) / (radius * stretch[1])) ** 2)
    n = k.value_noise(rng, h, w, radius * 0.9, octaves=4, persistence=0.55)
    field_ = d + (n - 0.5) * 0.9
    mask = np.clip((1.0 - field_) * 6.0, 0, 1)
    mask = k.blur(mask, 2.0)
    inner = k.blur(mask, radius * 0.08)
    rim = np.clip(mask - inner, 0, 1) * 2.2
    tex = k.value_noise(rng, h, w, 40, octaves=3)
    alpha = strength * mask * (0.72 + 0.28 * tex) + strength * 0.55 * rim
    return k.multiply(rgb, k.hexc(color), np.clip(alpha, 0, 1))


def paper(rng, tint="#FCFAF6"):
    rgb = np.broadcast_to(k.hexc(tint), (k.FH, k.FW, 3)).astype(np.float32).copy()
    return k.grain(rgb, rng, amount=0.01, cell=60)


WC_ARRANGEMENTS = [
    # (x, y, radius, stretch) in frame fractions; radius in fractions of the width
    [(0.1, 0.05, 0.55, (1.3, 0.8)), (0.85, 0.12, 0.45, (1.0, 1.0)),
     (0.2, 0.95, 0.5, (1.4, 0.8)), (0.9, 0.9, 0.45, (1.0, 1.1))],
    [(0.95, 0.0, 0.7, (1.0, 1.0)), (0.05, 1.0, 0.7, (1.0, 1.0)), (0.0, 0.35, 0.3, (0.8, 1.4))],
    [(0.5, -0.05, 0.6, (1.6, 0.7)), (0.5, 1.05, 0.6, (1.6, 0.7)), (0.05, 0.55, 0.25, (0.8, 1.3)),
     (0.95, 0.45, 0.25, (0.8, 1.3))],
    [(0.0, 0.0, 0.75, (1.0, 1.0)), (1.0, 1.0, 0.75, (1.0, 1.0)), (1.0, 0.2, 0.3, (1.0, 1.0))],
    [(0.25, 0.08, 0.4, (1.2, 0.9)), (0.8, 0.3, 0.3, (1.0, 1.2)), (0.2, 0.75, 0.32, (1.0, 1.1)),
     (0.8, 0.98, 0.45, (1.3, 0.8))],
    [(0.5, 1.0, 0.85, (1.5, 0.7)), (0.1, 0.1, 0.35, (1.0, 1.0)), (0.9, 0.05, 0.3, (1.0, 1.0))],
]


def watercolour(i, rng):
    rgb = paper(rng)
    pal = WC_PALETTES[i]
    for j, (x, y, r, st) in enumerate(WC_ARRANGEMENTS[i]):
        col = pal[j % len(pal)]
        rgb = wash(rgb, rng, col, x * k.FW, y * k.FH, r * k.FW, 0.48, st)
        # A second, smaller and lighter pass inside the first gives the layered look.
        rgb = wash(rgb, rng, pal[(j + 1) % len(pal)], x * k.FW + rng.uniform(-40, 40),
                   y * k.FH + rng.uniform(-40, 40), r * k.FW * 0.55, 0.3, st)
    return rgb, None


# ------------------------------------------------------------------ watercolour flowers

def petal_alpha(rng, cx, cy, length, width, angle, strength, h=k.FH, w=k.FW):
    """Coverage of one painted petal (or leaf) over the frame, and the box it lies in:
    a rounded blade from (cx, cy) outwards along `angle`, paler towards its tip and
    darker along its rim, as a watercolour stroke dries."""
    pad = int(length * 1.4)
    x0, y0 = int(max(0, cx - pad)), int(max(0, cy - pad))
    x1, y1 = int(min(w, cx + pad)), int(min(h, cy + pad))
    if x0 >= x1 or y0 >= y1:
        return None, None
    yy, xx = np.mgrid[y0:y1, x0:x1].astype(np.float32)
    ca, sa = math.cos(angle), math.sin(angle)
    u = (xx - cx) * ca + (yy - cy) * sa          # along the petal, 0 at the centre
    v = -(xx - cx) * sa + (yy - cy) * ca
    t = np.clip(u / length, 0, 1)
    half = width * np.clip(np.sin(np.pi * t ** 0.75), 0, 1) ** 0.55 * 0.5 + 1e-3
    mask = ((u > 0) & (u < length) & (np.abs(v) < half)).astype(np.float32)
    n = k.value_noise(rng, y1 - y0, x1 - x0, max(8, length * 0.4), octaves=2)
    mask = k.blur(mask, 1.2)
    inner = k.blur(mask, max(2, width * 0.12))
    rim = np.clip(mask - inner, 0, 1) * 2.0
    alpha = strength * (mask * (0.55 + 0.3 * n + 0.25 * (1 - t)) + rim * 0.6)
    return np.clip(alpha, 0, 1), (x0, y0, x1, y1)


def lay(rgb, color, parts):
    """Lays petals of one colour as one wash: where they overlap the paint does not
    double (the larger coverage wins), so a flower stays clean."""
    acc = np.zeros(rgb.shape[:2], dtype=np.float32)
    for alpha, box in parts:
        if alpha is None:
            continue
        x0, y0, x1, y1 = box
        acc[y0:y1, x0:x1] = np.maximum(acc[y0:y1, x0:x1], alpha)
    return k.multiply(rgb, k.hexc(color), acc)


def painted_petal(rgb, rng, color, cx, cy, length, width, angle, strength=0.5):
    return lay(rgb, color, [petal_alpha(rng, cx, cy, length, width, angle, strength)])


def painted_flower(rgb, rng, cx, cy, size, color, centre, petals=5):
    turn = rng.uniform(0, 2 * math.pi)
    parts = []
    for p in range(petals):
        a = turn + p * 2 * math.pi / petals + rng.uniform(-0.12, 0.12)
        parts.append(petal_alpha(rng, cx, cy, size * rng.uniform(0.9, 1.05), size * 0.75, a,
                                 0.42))
    rgb = lay(rgb, color, parts)
    return painted_petal(rgb, rng, centre, cx - size * 0.12, cy, size * 0.24, size * 0.24, 0,
                         0.6)


def painted_leaf(rgb, rng, cx, cy, size, angle, color):
    return painted_petal(rgb, rng, color, cx, cy, size, size * 0.42, angle, 0.4)


WCF_SCHEMES = [
    # (wash colours, flower colours, centre, leaf colour, bouquet places)
    (["#D7E6F0"], ["#F2B3BE", "#F6C9A6"], "#E7C46E", "#A9CFA3", [(0.05, 0.05), (0.95, 0.95)]),
    (["#F3E3D7"], ["#C8B6E6", "#F1B7C9"], "#E9CB7C", "#B3D3A8", [(0.95, 0.04), (0.05, 0.96)]),
    (["#E3EEDC"], ["#F6C6A2", "#F2ADB4"], "#D9B65F", "#9FCBAE", [(0.5, 1.0), (0.0, 0.0)]),
    (["#EDE4F3"], ["#B9CFF0", "#E6B9DF"], "#EDD27E", "#AFCFB3", [(0.0, 0.5), (1.0, 0.1)]),
    (["#F6E7E4"], ["#F4B9A6", "#F5D58F"], "#E0A85E", "#B6D29D", [(1.0, 0.55), (0.1, 0.95)]),
    (["#E2ECF2"], ["#F1C2D2", "#C5D9F2"], "#E8CE82", "#A8CFB8", [(0.5, 0.0), (0.6, 1.0)]),
]


def watercolour_flowers(i, rng):
    washes, flowers, centre, leafc, bouquets = WCF_SCHEMES[i]
    rgb = paper(rng)
    for bx, by in bouquets:
        rgb = wash(rgb, rng, washes[0], bx * k.FW, by * k.FH, 0.6 * k.FW, 0.6)
    for n, (bx, by) in enumerate(bouquets):
        # Pull the bouquet a little inside the frame so most of it shows.
        cx = (0.08 + 0.84 * bx) * k.FW
        cy = (0.06 + 0.88 * by) * k.FH
        # Leaves first, fanned outwards, then flowers over them.
        for _ in range(9):
            a = rng.uniform(0, 2 * math.pi)
            dist = rng.uniform(60, 190)
            rgb = painted_leaf(rgb, rng, cx + math.cos(a) * dist * 0.5,
                               cy + math.sin(a) * dist * 0.5, rng.uniform(80, 130),
                               a + rng.uniform(-0.4, 0.4), leafc)
        for j in range(7):
            a = rng.uniform(0, 2 * math.pi)
            dist = rng.uniform(0, 150) * (0.3 if j == 0 else 1.0)
            size = rng.uniform(55, 85) * (1.25 if j == 0 else 1.0)
            rgb = painted_flower(rgb, rng, cx + math.cos(a) * dist, cy + math.sin(a) * dist,
                                 size, flowers[(j + n) % len(flowers)], centre)
    # A few loose petals drifting between the bouquets, away from the middle.
    for _ in range(8):
        x, y = rng.uniform(0.05, 0.95) * k.FW, rng.uniform(0.05, 0.95) * k.FH
        if abs(x / k.FW - 0.5) < 0.32 and abs(y / k.FH - 0.45) < 0.3:
            continue
        rgb = painted_petal(rgb, rng, flowers[0], x, y, rng.uniform(22, 34), 18,
                            rng.uniform(0, 2 * math.pi), 0.4)
    return rgb, None


# ------------------------------------------------------------------ winter mountains

WM_SKIES = [
    # sky top, sky bottom, far ridge, near ridge, sun or moon colour, sun place
    ("#F5E9EC", "#FBF2E9", "#D9D3E6", "#A9BCD6", "#FFF3DA", (0.75, 0.2)),   # dawn
    ("#E2EEF8", "#F3F7FB", "#CBDCEC", "#98B4D0", "#FFFFFF", (0.25, 0.16)),  # clear morning
    ("#EAF1F6", "#F7F8F6", "#D2DDE6", "#A4B8C9", "#FFF9EA", (0.6, 0.12)),   # bright noon
    ("#EDE4F0", "#F7E9E6", "#D7CBE0", "#AFA6CB", "#FBE3D2", (0.3, 0.25)),   # dusk
    ("#E9EDEF", "#F4F5F4", "#D8DEE2", "#B2C0C9", "#FFFFFF", (0.8, 0.14)),   # fog
    ("#DDE3F2", "#EEF0F7", "#C8D0E6", "#9DA9CF", "#F8F6EC", (0.7, 0.15)),   # moonlight
]


def ridge(rng, base, amp, roughness, w=k.FW):
    """A mountain ridge line: y(x) in pixels."""
    x = np.arange(w, dtype=np.float32)
    y = np.zeros(w, dtype=np.float32)
    # A few big peaks as smooth bumps with sharp tops, plus finer detail.
    for _ in range(int(rng.integers(2, 4))):
        px = rng.uniform(-0.1, 1.1) * w
        pw = rng.uniform(0.18, 0.35) * w
        ph = rng.uniform(0.5, 1.0) * amp
        y -= ph * np.clip(1 - np.abs(x - px) / pw, 0, 1) ** 1.3
    n = k.value_noise(rng, 1, w, 30 * roughness + 10, octaves=4, persistence=0.6)[0]
    y += (n - 0.5) * amp * 0.35 * roughness
    return base + y


def pine(ctx, x, y, h):
    w = h * 0.42
    for t, s in ((0.0, 1.0), (0.28, 0.8), (0.52, 0.6)):
        top = y - h * (0.45 + t * 0.95)
        ctx.move_to(x, top - h * 0.3)
        ctx.line_to(x + w * s / 2, top + h * 0.3)
        ctx.line_to(x - w * s / 2, top + h * 0.3)
        ctx.close_path()
    ctx.rectangle(x - h * 0.04, y - h * 0.2, h * 0.08, h * 0.2)
    ctx.fill()


def winter_mountains(i, rng):
    top, bottom, far, near, sun, (sx, sy) = WM_SKIES[i]
    rgb = k.gradient([top, bottom], 90)
    rgb = k.glow(rgb, sx * k.FW, sy * k.FH, 0.22 * k.FH, sun, 0.55)
    yy = np.arange(k.FH, dtype=np.float32)[:, None]
    disc = np.clip(1.0 - (np.hypot(np.arange(k.FW)[None, :] - sx * k.FW,
                                   yy - sy * k.FH) - 34) / 1.5, 0, 1)
    rgb = k.mix(rgb, k.hexc(sun), disc[..., None] * 0.8)
    layers = 4
    base0 = rng.uniform(0.5, 0.62) * k.FH
    for L in range(layers):
        t = L / (layers - 1)
        col = k.mix(k.hexc(far), k.hexc(near), t)
        base = base0 + t * 0.3 * k.FH
        amp = (0.26 - 0.12 * t) * k.FH
        y = ridge(rng, base, amp, 1.0 + t)
        inside = (yy >= y[None, :]).astype(np.float32)
        inside = k.blur(inside, 0.8)
        # Snow on the heights of each ridge: a pale band under the crest.
        depth = yy - y[None, :]
        height = np.clip((base - y) / amp, 0, 1)[None, :]
        snow = np.clip(1 - depth / (10 + 40 * height), 0, 1) * np.clip((height - 0.35) / 0.3, 0, 1)
        snow = k.blur(snow.astype(np.float32), 2.0) * 0.7
        shade = k.mix(col, np.array([1.0, 1.0, 1.0]), 0.0)
        layer_rgb = k.mix(np.broadcast_to(shade, rgb.shape), np.array([1.0, 1.0, 1.0]),
                          snow[..., None])
        # Light haze at each ridge's foot melts the layers into one another.
        haze = np.clip((yy - y[None, :]) / (0.25 * k.FH), 0, 1) * 0.35 * (1 - t * 0.5)
        layer_rgb = k.mix(layer_rgb, k.hexc(bottom), haze[..., None])
        rgb = rgb * (1 - inside[..., None]) + layer_rgb * inside[..., None]
        if L == layers - 1 or L == layers - 2:
            cv = k.c.Canvas(k.FW, k.FH)
            cv.ctx.set_source_rgba(1, 1, 1, 1)
            for _ in range(int(rng.integers(6, 12))):
                px = rng.uniform(0, k.FW)
                pine(cv.ctx, px, y[int(px) % k.FW] + rng.uniform(30, 110),
                     rng.uniform(34, 70) * (0.7 + 0.3 * t))
            pa = np.asarray(cv.image(), dtype=np.float32)[..., 3] / 255.0
            treec = k.mix(col, np.array([0.3, 0.4, 0.5]), 0.18)
            rgb = rgb * (1 - pa[..., None] * 0.75) + treec * pa[..., None] * 0.75
    # A light snowfall.
    cv = k.c.Canvas(k.FW, k.FH)
    for _ in range(int(rng.integers(40, 70))):
        x, y = rng.uniform(0, k.FW), rng.uniform(0, k.FH)
        r = rng.uniform(1.5, 4.0)
        cv.ctx.set_source_rgba(1, 1, 1, rng.uniform(0.5, 0.9))
        cv.ctx.arc(x, y, r, 0, 2 * math.pi)
        cv.ctx.fill()
    sa = np.asarray(cv.image(), dtype=np.float32)[..., 3] / 255.0
    rgb = rgb * (1 - sa[..., None]) + sa[..., None]
    return k.grain(rgb, rng, 0.008), None
