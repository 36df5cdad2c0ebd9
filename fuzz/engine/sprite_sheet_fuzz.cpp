// Sprite-sheet descriptors from files: any text must parse or be refused, never crash, and an
// accepted sheet's frames must lie inside the sheet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/display/sprite_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto sheet = lumenta::SpriteSheet::parse(text, "x.png", 1);
    if (!sheet) return 0;
    for (std::size_t i = 1; i <= sheet->frame_count(); ++i) {
        const auto* f = sheet->frame(static_cast<int>(i));
        if (f == nullptr || f->x + f->width > sheet->sheet_width() ||
            f->y + f->height > sheet->sheet_height()) {
            std::abort();
        }
    }
    return 0;
}
