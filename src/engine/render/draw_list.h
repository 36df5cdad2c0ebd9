#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/display/sprite_sheet.h"
#include "engine/display/text.h"

namespace lumenta {

// What a painter paints, in screen pixels, in order: the display tree flattened by the draw
// pass with every transform applied and every alpha multiplied into the colours. A painter
// needs nothing else (no node, no tree), so a backend can paint it however it draws.

// A rectangle, rounded when `radius` > 0 (a circle is a square with half its side as radius):
// filled with `fill` when its alpha is above 0, outlined with `stroke` centred on the edge
// when `stroke_width` > 0.
struct DrawRect {
    Rect box;
    float radius = 0;
    Color fill;
    float stroke_width = 0;
    Color stroke;
};

// A polyline `width` wide, with half-disc ends when `round_caps`; one shape, so a translucent
// line has no darker overlaps.
struct DrawLine {
    std::vector<Point> points;
    float width = 0;
    Color color;
    bool round_caps = true;
};

// A picture file of the resource directory (already resolved to its "@2x" variant where it
// applies), or the rectangle `source` of it in its own pixels, drawn into `target`, tinted by
// `tint` (white shows it as it is).
struct DrawImage {
    std::string file;
    bool has_source = false;
    SheetFrame source;
    Rect target;
    Color tint;
};

// A text in `style`, its box's top-left at (`left`, `top`), its box `box_width` wide; `scale_x`
// and `scale_y` are screen pixels per content unit of the text, its own scale included. The
// painter rasterises the text at the text engine's scale and stretches it by the rest.
struct DrawText {
    std::string text;
    TextStyle style;
    float left = 0;
    float top = 0;
    float box_width = 0;
    float scale_x = 1;
    float scale_y = 1;
    Color color;
};

// Limits the drawing to `box` (intersected with any clip already in force) until the matching
// pop.
struct PushClip {
    Rect box;
};
struct PopClip {};

using DrawCommand = std::variant<DrawRect, DrawLine, DrawImage, DrawText, PushClip, PopClip>;

// One frame: the colour to clear to, then the commands.
struct DrawList {
    Color background;
    std::vector<DrawCommand> commands;
};

}  // namespace lumenta
