/*
 * Turns a stage into a flat list of paint commands by a depth-first walk. The walk is seeded with
 * the content area's offset and scale; each group derives the Transform its children start from,
 * and the leaf helpers turn a node's own position, anchor and scale into screen pixels before
 * appending at most one command to the shared vector. Order in that vector is paint order, so
 * later siblings cover earlier ones, and a clip's push and pop must enclose whatever its children
 * append.
 */
#include "engine/render/draw_pass.h"

#include <cmath>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace lumenta {
namespace {

// Screen pixels of the parent's origin and per content unit, and the alpha so far.
struct Transform {
    // A child's coordinate maps to the screen as ox + x * sx: with ox 10 and sx 1.5, x 20 lands at
    // 40.
    float ox;
    float oy;
    float sx;
    float sy;
    float alpha;
};

// Works on a copy, so the node's own colour stays as set and the next frame starts from it again.
Color faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

class Pass final {
  public:
    Pass(const AssetCatalog& assets, std::vector<DrawCommand>& out)
        : assets_(&assets), out_(&out) {}

    void node(const Node& n, const Transform& t) {
        if (!n.visible) return;
        const float alpha = t.alpha * n.alpha;
        // The product is handed on to children, so one nearly transparent group ends the walk for
        // its whole subtree.
        if (alpha <= 0.001F) return;
        // Origin and scale stay the parent's: the helpers apply the node's own position and scale,
        // and doing it here as well would count them twice.
        const Transform own{t.ox, t.oy, t.sx, t.sy, alpha};
        switch (n.kind()) {
            case NodeKind::kGroup:
                group(static_cast<const Group&>(n), own);
                return;
            case NodeKind::kRect: {
                const auto& r = static_cast<const Rectangle&>(n);
                rect_like(n, own, r.size_w, r.size_h, r.corner_radius);
                return;
            }
            case NodeKind::kCircle: {
                const auto& c = static_cast<const Circle&>(n);
                rect_like(n, own, 2 * c.radius, 2 * c.radius, c.radius);
                return;
            }
            case NodeKind::kLine:
                line(static_cast<const Line&>(n), own);
                return;
            case NodeKind::kImage:
                image(static_cast<const Image&>(n), own);
                return;
            case NodeKind::kSprite:
                sprite(static_cast<const Sprite&>(n), own);
                return;
            case NodeKind::kText:
                text(static_cast<const Text&>(n), own);
                return;
        }
    }

  private:
    void group(const Group& g, const Transform& t) {
        const Transform inner{t.ox + g.x * t.sx, t.oy + g.y * t.sy, t.sx * g.scale_x,
                              t.sy * g.scale_y, t.alpha};
        if (g.clip) {
            // Whole pixels that cover the clip rectangle.
            const Rect& c = *g.clip;
            // Rounding outward keeps partly covered edge pixels: edges at 11.5 and 16.2 become 11
            // and 17, a clip 6 wide.
            const float x0 = std::floor(inner.ox + c.x * inner.sx);
            const float y0 = std::floor(inner.oy + c.y * inner.sy);
            const float x1 = std::ceil(inner.ox + c.right() * inner.sx);
            const float y1 = std::ceil(inner.oy + c.bottom() * inner.sy);
            out_->push_back(PushClip{{x0, y0, x1 - x0, y1 - y0}});
        }
        for (const auto& child : g.children()) node(*child, inner);
        // Tests the same condition as the push, so the two stay paired even when no child appended
        // anything.
        if (g.clip) out_->push_back(PopClip{});
    }

    void rect_like(const Node& n, const Transform& t, float w, float h, float radius) {
        const bool filled = n.fill.a > 0;
        const bool stroked = n.stroke_width > 0 && n.stroke.a > 0;
        if (!filled && !stroked) return;
        DrawRect r;
        // The anchor is a fraction of the scaled size: with ox 10, sx 1.5, x 200, w 100, own scale
        // 2 and anchor 0.5, the left edge is 10 + (200 - 100) * 1.5 = 160 and the width 300.
        r.box = {t.ox + (n.x - n.anchor_x * w * n.scale_x) * t.sx,
                 t.oy + (n.y - n.anchor_y * h * n.scale_y) * t.sy, w * n.scale_x * t.sx,
                 h * n.scale_y * t.sy};
        r.radius = radius * t.sx * n.scale_x;
        // A missing fill becomes alpha 0 and a missing outline width 0, the values that tell a
        // painter to skip that part.
        r.fill = filled ? faded(n.fill, t.alpha) : Color{0, 0, 0, 0};
        // Only the inherited scale thickens the outline; the node's own scale resizes the box and
        // leaves it alone.
        r.stroke_width = stroked ? n.stroke_width * t.sx : 0;
        r.stroke = faded(n.stroke, t.alpha);
        out_->push_back(r);
    }

    void line(const Line& l, const Transform& t) {
        if (l.points.size() < 2 || l.stroke_width <= 0) return;
        DrawLine d;
        d.points.reserve(l.points.size());
        // Points are offsets from the line's position, scaled before it is added; no anchor takes
        // part.
        for (const Point& p : l.points) {
            d.points.push_back(
                {t.ox + (l.x + p.x * l.scale_x) * t.sx, t.oy + (l.y + p.y * l.scale_y) * t.sy});
        }
        d.width = l.stroke_width * t.sx;
        d.color = faded(l.stroke, t.alpha);
        d.round_caps = l.round_caps;
        out_->push_back(std::move(d));
    }

    void image(const Image& img, const Transform& t) {
        const float w = img.size_w * img.scale_x, h = img.size_h * img.scale_y;
        DrawImage d;
        d.target = {t.ox + (img.x - img.anchor_x * w) * t.sx,
                    t.oy + (img.y - img.anchor_y * h) * t.sy, w * t.sx, h * t.sy};
        // A negative scale makes the target width negative, so the lookup gets its magnitude: the
        // screen pixels the picture spans.
        d.file = assets_->resolve(img.path, std::fabs(d.target.width));
        d.tint = faded(img.fill, t.alpha);
        out_->push_back(std::move(d));
    }

    void sprite(const Sprite& sp, const Transform& t) {
        if (!sp.sheet) return;
        const SheetFrame* f = sp.sheet->frame(sp.frame);
        // Both source sizes are divisors below, so a frame without positive ones is skipped.
        if (f == nullptr || f->source_width <= 0 || f->source_height <= 0) return;
        const float w = sp.size_w * sp.scale_x, h = sp.size_h * sp.scale_y;
        const float left = t.ox + (sp.x - sp.anchor_x * w) * t.sx;
        const float top = t.oy + (sp.y - sp.anchor_y * h) * t.sy;
        // Pixels of the untrimmed picture to screen pixels.
        const float kx = w * t.sx / static_cast<float>(f->source_width);
        // A sprite 50 wide at sx 2 with a source 200 wide has kx 0.5; a trimmed frame with
        // source_x 20 and width 100 then starts 10 pixels in and spans 50, so trimming does not
        // shift what is seen.
        const float ky = h * t.sy / static_cast<float>(f->source_height);
        DrawImage d;
        // A frame with a picture of its own is drawn from that file, whole; the others are
        // cut from the sheet.
        if (const std::string& own = sp.sheet->frame_file(sp.frame); !own.empty()) {
            d.file = own;
        } else {
            d.file = sp.sheet->image_path();
            d.has_source = true;
            d.source = *f;
        }
        d.target = {left + static_cast<float>(f->source_x) * kx,
                    top + static_cast<float>(f->source_y) * ky, static_cast<float>(f->width) * kx,
                    static_cast<float>(f->height) * ky};
        d.tint = faded(sp.fill, t.alpha);
        out_->push_back(std::move(d));
    }

    void text(const Text& text, const Transform& t) {
        if (text.text().empty()) return;
        const float w = text.width() * text.scale_x, h = text.height() * text.scale_y;
        DrawText d;
        d.text = text.text();
        d.style = text.style();
        // The edge of the whole box, not of the letters: alignment inside box_width is left to the
        // painter, which gets the style.
        d.left = t.ox + (text.x - text.anchor_x * w) * t.sx;
        d.top = t.oy + (text.y - text.anchor_y * h) * t.sy;
        d.box_width = w * t.sx;
        d.scale_x = text.scale_x * t.sx;
        d.scale_y = text.scale_y * t.sy;
        d.color = faded(text.fill, t.alpha);
        out_->push_back(std::move(d));
    }

    const AssetCatalog* assets_;
    std::vector<DrawCommand>* out_;
};

}  // namespace

void build_draw_list(const Stage& stage, const ContentArea& area, const AssetCatalog& assets,
                     DrawList& out) {
    out.background = stage.background;
    out.commands.clear();
    // The one area scale serves both axes, so content keeps its proportions unless a node scales
    // unevenly.
    Pass(assets, out.commands)
        .node(stage.root(), {area.offset_x, area.offset_y, area.scale, area.scale, 1});
}

}  // namespace lumenta
