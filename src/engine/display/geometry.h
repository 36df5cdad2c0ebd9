#pragma once

namespace lumenta {

// A point in content units.
struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned rectangle in content units, edges included in `contains`.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool contains(Point p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace lumenta
