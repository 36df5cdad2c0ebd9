#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumenta {

// Paper for printed puzzles.
enum class PageSize { kA4, kLetter };

// "a4" or "letter" (any case); none for anything else.
std::optional<PageSize> parse_page_size(std::string_view name);

struct PrintOptions {
    PageSize page = PageSize::kA4;
    // The font of the grid's letters and the font of the title and the word list (TrueType or
    // OpenType files).
    std::filesystem::path grid_font;
    std::filesystem::path text_font;
    // The heading of every page; empty for "Word Search".
    std::string title;
    // Adds, after the puzzles, one page per puzzle with the words found drawn over the grid.
    bool key = false;
};

}  // namespace lumenta
