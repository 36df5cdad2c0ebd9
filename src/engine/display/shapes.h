#pragma once

#include <vector>

#include "engine/display/node.h"

namespace lumenta {

// A filled rectangle, with rounded corners when `corner_radius` > 0, and an optional outline.
class Rectangle final : public Node {
  public:
    Rectangle(float w, float h, float radius = 0)
        : Node(NodeKind::kRect), size_w(w), size_h(h), corner_radius(radius) {}
    float width() const override { return size_w; }
    float height() const override { return size_h; }

    float size_w;
    float size_h;
    float corner_radius;
};

// A filled circle around its position, with an optional outline.
class Circle final : public Node {
  public:
    explicit Circle(float r) : Node(NodeKind::kCircle), radius(r) {}
    float width() const override { return 2 * radius; }
    float height() const override { return 2 * radius; }

    float radius;
};

// A polyline through `points` (relative to the node's position), drawn in the stroke colour
// with `stroke_width`; with `round_caps` each end carries a half-disc so lines look like
// strokes of a felt pen.
class Line final : public Node {
  public:
    Line(Point from, Point to) : Node(NodeKind::kLine), points{from, to} {
        anchor_x = 0;
        anchor_y = 0;
    }
    float width() const override;
    float height() const override;
    Rect local_bounds() const override;

    std::vector<Point> points;
    bool round_caps = true;
};

}  // namespace lumenta
