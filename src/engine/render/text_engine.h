#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/display/text.h"
#include "engine/render/sdl_handles.h"

namespace lumenta {

// Lays out and rasterises texts with SDL_ttf at the screen's pixel size, so that text stays
// sharp at any content scale. Fonts are opened once per (file, pixel size).
class TextEngine final : public TextMeasurer {
  public:
    // `resources` is the resource directory; `regular_font` and `bold_font` are the default
    // font files in it, used when a style names no font.
    TextEngine(std::filesystem::path resources, std::string regular_font, std::string bold_font);
    ~TextEngine() override;
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Screen pixels per content unit; texts are laid out for this scale.
    void set_scale(float scale);
    float scale() const { return scale_; }

    TextSize measure(const TextStyle& style, const std::string& utf8) override;
    // A white-on-transparent picture of the text, wrapped and aligned, in screen pixels.
    SurfacePtr render(const TextStyle& style, const std::string& utf8);

  private:
    TTF_Font* font(const TextStyle& style);

    std::filesystem::path resources_;
    std::string regular_;
    std::string bold_;
    float scale_ = 1;
    bool ttf_ready_ = false;
    std::map<std::tuple<std::string, int, bool>, FontPtr> fonts_;
    std::map<std::string, bool> missing_reported_;
};

}  // namespace lumenta
