#pragma once

#include <memory>
#include <string>

#include "engine/display/node.h"
#include "engine/display/sprite_sheet.h"

namespace lumenta {

// A picture file of the resource directory, shown at `size_w` x `size_h` content units and
// tinted by `fill` (white shows it as it is). `path` is relative to the resource directory;
// the "@2x" variant is chosen when drawing, where the content is scaled by 1.5 or more.
class Image final : public Node {
  public:
    Image(std::string image_path, float w, float h)
        : Node(NodeKind::kImage), path(std::move(image_path)), size_w(w), size_h(h) {}
    float width() const override { return size_w; }
    float height() const override { return size_h; }

    std::string path;
    float size_w;
    float size_h;
};

// One frame of a sprite sheet, shown at its untrimmed size scaled to `size_w` x `size_h`.
class Sprite final : public Node {
  public:
    Sprite(std::shared_ptr<const SpriteSheet> sprite_sheet, int frame_number);
    float width() const override { return size_w; }
    float height() const override { return size_h; }

    // Shows another frame of the same sheet at that frame's natural size.
    void set_frame(int frame_number);

    std::shared_ptr<const SpriteSheet> sheet;
    int frame = 1;
    float size_w = 0;
    float size_h = 0;
};

}  // namespace lumenta
