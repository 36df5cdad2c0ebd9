/*
 * Reduces a stage and its content area to one 64-bit number by feeding their fields through a
 * single Hasher in a fixed order, depth first. Each step depends on the state left by the one
 * before, so reordering siblings normally alters the result too.
 */
#include "engine/render/fingerprint.h"

#include <string>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/hasher.h"

namespace lumenta {
namespace {

void hash_node(const Node& n, Hasher& h) {
    h.value(n.kind());
    h.value(n.visible);
    // Stops after kind and visibility, so changes inside a hidden subtree cause no repaint.
    if (!n.visible) return;
    h.value(n.x), h.value(n.y), h.value(n.alpha), h.value(n.scale_x), h.value(n.scale_y);
    h.value(n.anchor_x), h.value(n.anchor_y), h.value(n.stroke_width);
    h.color(n.fill), h.color(n.stroke);
    switch (n.kind()) {
        case NodeKind::kGroup: {
            const auto& g = static_cast<const Group&>(n);
            for (const auto& c : g.children()) hash_node(*c, h);
            // The count, added after the children, marks where the group ends: a group of A and B
            // differs from a group of A followed by a sibling B.
            h.value(g.children().size());
            // Hashing the presence first tells a group without a clip from one whose clip is all
            // zeros.
            h.value(g.clip.has_value());
            if (g.clip)
                h.value(g.clip->x), h.value(g.clip->y), h.value(g.clip->width),
                    h.value(g.clip->height);
            break;
        }
        case NodeKind::kRect: {
            const auto& r = static_cast<const Rectangle&>(n);
            h.value(r.size_w), h.value(r.size_h), h.value(r.corner_radius);
            break;
        }
        case NodeKind::kCircle:
            h.value(static_cast<const Circle&>(n).radius);
            break;
        case NodeKind::kLine:
            for (const Point& p : static_cast<const Line&>(n).points) h.value(p.x), h.value(p.y);
            break;
        case NodeKind::kImage: {
            const auto& i = static_cast<const Image&>(n);
            h.text(i.path), h.value(i.size_w), h.value(i.size_h);
            break;
        }
        case NodeKind::kSprite: {
            const auto& s = static_cast<const Sprite&>(n);
            // The sheet counts by address, not by content, so swapping in another sheet object
            // changes the value even when both hold equal frames.
            h.value(reinterpret_cast<std::uintptr_t>(s.sheet.get())), h.value(s.frame),
                h.value(s.size_w), h.value(s.size_h);
            break;
        }
        case NodeKind::kText: {
            const auto& t = static_cast<const Text&>(n);
            // text() adds each length after the bytes, so "ab" with font "c" differs from "a" with
            // font "bc".
            h.text(t.text()), h.text(t.style().font), h.value(t.style().size);
            h.value(t.style().wrap_width), h.value(t.style().align), h.value(t.style().bold);
            break;
        }
    }
}

}  // namespace

std::uint64_t fingerprint(const Stage& stage, const ContentArea& area) {
    Hasher h;
    h.color(stage.background);
    h.value(area.scale), h.value(area.visible_width), h.value(area.visible_height);
    hash_node(stage.root(), h);
    return h.h;
}

}  // namespace lumenta
