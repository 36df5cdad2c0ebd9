/*
 * Turns a draw list into calls to the page's canvas functions, in list order, so later commands
 * land on top and clips cover what stands between their push and pop. Colour channels go over as 0
 * to 255 and alpha as the float it is. Pictures go by a number looked up once per file; texts take
 * their lines from the text engine's layout, rescaled here.
 */
#include "engine/web/canvas_painter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/web/web_js.h"

namespace lumenta {
namespace {

// Clamps before scaling, so values outside 0 to 1 cannot leave the byte range: 0.5 gives 127.5,
// rounded to 128, and 1.7 gives 255.
int channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

}  // namespace

void CanvasPainter::paint(const DrawList& list) {
    const Color& bg = list.background;
    lumenta_web_begin(channel(bg.r), channel(bg.g), channel(bg.b));
    for (const DrawCommand& command : list.commands) {
        std::visit(
            [this](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, DrawRect>) {
                    lumenta_web_rect(c.box.x, c.box.y, c.box.width, c.box.height, c.radius,
                                     channel(c.fill.r), channel(c.fill.g), channel(c.fill.b),
                                     c.fill.a, c.stroke_width, channel(c.stroke.r),
                                     channel(c.stroke.g), channel(c.stroke.b), c.stroke.a);
                } else if constexpr (std::is_same_v<T, DrawLine>) {
                    // Leaves the visitor for this command; the loop goes on with the next one.
                    if (c.points.empty() || c.width <= 0) return;
                    std::vector<float> xy;
                    xy.reserve(c.points.size() * 2);
                    for (const Point& p : c.points) {
                        xy.push_back(p.x);
                        xy.push_back(p.y);
                    }
                    // The points go over as one flat array, x before y, with the count in points:
                    // three points make six floats and a count of 3.
                    lumenta_web_line(xy.data(), static_cast<int>(c.points.size()), c.width,
                                     channel(c.color.r), channel(c.color.g), channel(c.color.b),
                                     c.color.a, c.round_caps ? 1 : 0);
                } else if constexpr (std::is_same_v<T, DrawImage>) {
                    image(c);
                } else if constexpr (std::is_same_v<T, DrawText>) {
                    text(c);
                } else if constexpr (std::is_same_v<T, PushClip>) {
                    // Rounded to whole pixels, position and size separately: x 10.4 with width
                    // 20.3 becomes 10 and 20.
                    lumenta_web_push_clip(std::round(c.box.x), std::round(c.box.y),
                                          std::round(c.box.width), std::round(c.box.height));
                } else {
                    // Takes whatever type is not named above, so a new kind of command needs its
                    // own branch before this one.
                    lumenta_web_pop_clip();
                }
            },
            command);
    }
}

int CanvasPainter::image_id(const std::string& file) {
    const auto it = image_ids_.find(file);
    if (it != image_ids_.end()) return it->second;
    const int id = lumenta_web_image_id(file.c_str());
    // A negative id is remembered as well, so the page is not asked again for that file.
    image_ids_.emplace(file, id);
    return id;
}

void CanvasPainter::image(const DrawImage& img) {
    const int id = image_id(img.file);
    if (id < 0) return;
    const Color& t = img.tint;
    const float sw = img.has_source ? static_cast<float>(img.source.width) : 0;
    // Without a source rectangle, zeros go in its four places.
    lumenta_web_image(id, img.has_source ? static_cast<float>(img.source.x) : 0,
                      img.has_source ? static_cast<float>(img.source.y) : 0, sw,
                      img.has_source ? static_cast<float>(img.source.height) : 0, img.target.x,
                      img.target.y, img.target.width, img.target.height, channel(t.r), channel(t.g),
                      channel(t.b), t.a);
}

void CanvasPainter::text(const DrawText& text) {
    // The reference points into the engine's cache, so no other layout may be asked for while it
    // is in use.
    const CanvasTextEngine::Layout& l = text_->layout(text.style, text.text);
    if (l.lines.empty() || text.color.a <= 0) return;
    // The layout is in pixels at the engine's scale; the text's own scale stretches it.
    const float kx = text.scale_x / text_->scale();
    const float ky = text.scale_y / text_->scale();
    // Alignment has two parts: here the whole block is placed in the box, and `line.x` places a
    // line within the block. With the engine at scale 2 and `scale_x` 3, `kx` is 1.5; a layout 100
    // wide becomes 150 and, centred in a box of 200, starts 25 to the right.
    const float width = l.width * kx;
    float left = text.left;
    if (text.style.align == TextAlign::kCenter) left += (text.box_width - width) / 2;
    if (text.style.align == TextAlign::kRight) left += text.box_width - width;
    const Color& c = text.color;
    for (const CanvasTextEngine::Line& line : l.lines) {
        lumenta_web_text(l.font.c_str(), l.pixel_size, l.synthetic_bold ? 1 : 0, line.text.c_str(),
                         left + line.x * kx, text.top + line.y * ky, static_cast<float>(l.ascent),
                         kx, ky, channel(c.r), channel(c.g), channel(c.b), c.a);
    }
}

}  // namespace lumenta
