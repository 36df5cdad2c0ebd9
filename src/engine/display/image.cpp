/*
 * Gives a sprite its size in content units from the frame's untrimmed picture, at construction and
 * on every later frame change.
 */
#include "engine/display/image.h"

namespace lumenta {

Sprite::Sprite(std::shared_ptr<const SpriteSheet> sprite_sheet, int frame_number)
    : Node(NodeKind::kSprite), sheet(std::move(sprite_sheet)) {
    set_frame(frame_number);
}

void Sprite::set_frame(int frame_number) {
    frame = frame_number;
    const SheetFrame* f = sheet ? sheet->frame(frame_number) : nullptr;
    // A source 200 pixels wide on a sheet of content scale 2 becomes 100 units; without a sheet or
    // a matching frame the size is 0.
    size_w = f ? static_cast<float>(f->source_width) / sheet->content_scale() : 0;
    size_h = f ? static_cast<float>(f->source_height) / sheet->content_scale() : 0;
}

}  // namespace lumenta
