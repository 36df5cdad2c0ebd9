/*
 * Derives a polyline's box from its points and stroke, and its unscaled size from that box.
 */
#include "engine/display/shapes.h"

#include <algorithm>

namespace lumenta {

Rect Line::local_bounds() const {
    if (points.empty()) return {x, y, 0, 0};
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Half the stroke lies on either side of the path: points from 0 to 10 with stroke 4 span -2
    // to 12, a width of 14.
    const float pad = stroke_width / 2;
    return {x + (x0 - pad) * scale_x, y + (y0 - pad) * scale_y, (x1 - x0 + 2 * pad) * scale_x,
            (y1 - y0 + 2 * pad) * scale_y};
}

float Line::width() const {
    // Divides the scale back out; with a zero scale the box is already 0 wide, so dividing by 1
    // keeps 0.
    return local_bounds().width / (scale_x == 0 ? 1 : scale_x);
}
float Line::height() const {
    return local_bounds().height / (scale_y == 0 ? 1 : scale_y);
}

}  // namespace lumenta
