#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/file_system.h"
#include "engine/display/text_engine.h"
#include "engine/sdl/sdl_handles.h"

namespace lumenta {

// Lays out and rasterises texts with SDL_ttf at the screen's pixel size, so that text stays
// sharp at any content scale. Font files are read once through the file system and opened
// once per (file, pixel size); a font that cannot be opened is reported to `log` once.
//
// A line holding characters its font lacks (what players type, other players' names: emoji,
// Chinese, Japanese, Korean, Arabic) is set in runs: each character in the first of the font
// and the fallback fonts that has it, the runs side by side on one baseline.
class SdlTextEngine final : public TextEngine {
  public:
    // The fallback fonts in the resource directory, tried in this order.
    static constexpr const char* kFallbackFonts[] = {
        "fonts/fallback-arabic.ttf",
        "fonts/fallback-cjk.ttf",
        "fonts/fallback-symbols.ttf",
    };

    // `resources` is the resource directory; `regular_font` and `bold_font` are the default
    // font files in it, used when a style names no font.
    // REQUIRES: `files` and `log` outlive the engine.
    SdlTextEngine(FileSystem& files, std::filesystem::path resources, std::string regular_font,
                  std::string bold_font, std::ostream& log);
    ~SdlTextEngine() override;
    SdlTextEngine(const SdlTextEngine&) = delete;
    SdlTextEngine& operator=(const SdlTextEngine&) = delete;

    // Screen pixels per content unit; texts are laid out for this scale.
    void set_scale(float scale) override;
    float scale() const override { return scale_; }

    TextSize measure(const TextStyle& style, const std::string& utf8) override;
    // Whether every character of `utf8` has a glyph in the style's font or a fallback font.
    bool covers(const TextStyle& style, const std::string& utf8);
    // A white-on-transparent picture of the text, wrapped and aligned, in screen pixels.
    SurfacePtr render(const TextStyle& style, const std::string& utf8);

  private:
    // A piece of one line set in one font.
    struct Run {
        TTF_Font* font;
        std::string text;
    };

    TTF_Font* font(const TextStyle& style);
    // `line` in runs by font; one run in `main` when it has every character.
    std::vector<Run> runs(TTF_Font* main, const TextStyle& style, const std::string& line);
    // A single line set in several fonts, on the baseline of `main`.
    SurfacePtr render_runs(TTF_Font* main, const std::vector<Run>& pieces);

    FileSystem* files_;
    std::filesystem::path resources_;
    std::ostream* log_;
    std::string regular_;
    std::string bold_;
    float scale_ = 1;
    bool ttf_ready_ = false;
    std::map<std::tuple<std::string, int, bool>, FontPtr> fonts_;
    // The bytes of each font file, kept while any font made from them is open.
    std::map<std::string, std::string> font_files_;
    std::map<std::string, bool> missing_reported_;
};

}  // namespace lumenta
