#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/file_system.h"
#include "engine/display/font_metrics.h"
#include "engine/display/text_engine.h"

namespace lumenta {

// Lays out texts with the browser's canvas, in our own font files loaded as web fonts: the
// canvas measures each line, and this engine breaks lines, stacks them and rounds the sizes as
// the desktop backends do, so that a layout measured here is the layout the canvas painter
// draws (it draws the lines of `layout`).
class CanvasTextEngine final : public TextEngine {
  public:
    // One line of a laid-out text, its left edge in pixels from the text's box.
    struct Line {
        std::string text;
        float x = 0;
        float y = 0;
    };
    // A text at the current scale, in screen pixels.
    struct Layout {
        std::string font;  // the font file
        int pixel_size = 0;
        bool synthetic_bold = false;
        int ascent = 0;
        float width = 0;
        float height = 0;
        std::vector<Line> lines;
    };

    // `regular_font` and `bold_font` are the default font files of the resource folder.
    // REQUIRES: `files` and `log` outlive the engine.
    CanvasTextEngine(FileSystem& files, std::filesystem::path resources, std::string regular_font,
                     std::string bold_font, std::ostream& log);

    void set_scale(float scale) override;
    float scale() const override { return scale_; }
    TextSize measure(const TextStyle& style, const std::string& utf8) override;

    // The text's lines as the painter draws them (kept until the scale changes).
    const Layout& layout(const TextStyle& style, const std::string& utf8);

  private:
    using Key = std::tuple<std::string, int, int, int, std::string>;

    // The width in pixels of one line, as the desktop font library reports it.
    float line_width(const Layout& layout, const std::string& line);
    const FontDesignMetrics* metrics(const std::string& font);
    // `text` broken into the lines that fit `wrap_px` pixels (0: at line breaks only).
    std::vector<std::string> break_lines(const Layout& layout, const std::string& text,
                                         float wrap_px);

    FileSystem* files_;
    std::filesystem::path resources_;
    std::string regular_;
    std::string bold_;
    std::ostream* log_;
    float scale_ = 1;
    std::map<Key, Layout> layouts_;
    std::map<std::tuple<std::string, int, bool, std::string>, float> widths_;
    std::map<std::string, std::optional<FontDesignMetrics>> metrics_;
};

}  // namespace lumenta
