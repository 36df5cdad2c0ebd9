/*
 * Turns text styles into open fonts and UTF-8 strings into white pictures or sizes in content
 * units. Text from callers is first cleaned byte by byte, then cut into runs that each use one
 * font. A single line needing a fallback font is pieced together from its runs, while other text
 * goes to SDL_ttf's wrapped renderer. Fonts are opened for the current scale and shared between
 * calls, so a scale change drops them but keeps the file bytes for reopening.
 */
#include "engine/sdl/sdl_text_engine.h"

#include <algorithm>
#include <cmath>

namespace lumenta {
namespace {

// Replaces bytes that are not valid UTF-8 by "?", so that a bad name from outside can never
// make the font library fail or read past the text.
std::string sanitize_utf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    const auto n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 0xC3 shifted right by 5 is 0x6, so
        // two bytes. A stray continuation byte such as 0x80 matches no pattern and gets 0, which
        // marks it as bad.
        std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
        // The bound is tested before the continuation bytes are read, so a sequence cut off by the
        // end of the text is rejected whole.
        bool ok = len > 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        }
        if (ok && len == 2 && c < 0xC2) ok = false;  // Overlong forms.
        if (ok && c == 0) ok = false;                // SDL_ttf stops at a NUL.
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            out.push_back('?');
            // Only one byte is skipped, so a good character after a broken lead byte survives: E2
            // 41 becomes "?A".
            ++i;
        }
    }
    return out;
}

// The code point at `pos` of valid UTF-8, and its length.
std::pair<Uint32, std::size_t> code_point(const std::string& s, std::size_t pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) return {c, 1};
    const std::size_t len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    // The mask keeps the lead byte's payload and each later byte adds six bits: E2 82 AC gives
    // 0x2, then 0x82, then 0x20AC.
    Uint32 cp = c & (len == 2 ? 0x1FU : len == 3 ? 0x0FU : 0x07U);
    for (std::size_t k = 1; k < len && pos + k < s.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3FU);
    }
    return {cp, len};
}

}  // namespace

SdlTextEngine::SdlTextEngine(FileSystem& files, std::filesystem::path resources,
                             std::string regular_font, std::string bold_font, std::ostream& log)
    : files_(&files),
      resources_(std::move(resources)),
      log_(&log),
      regular_(std::move(regular_font)),
      bold_(std::move(bold_font)) {
    // TTF_Init counts its callers, so each engine pairs its own init with its own quit.
    ttf_ready_ = TTF_Init() == 0;
}

SdlTextEngine::~SdlTextEngine() {
    // Fonts must be closed while SDL_ttf is still running; left to the member destructors, they
    // would be closed after TTF_Quit.
    fonts_.clear();
    if (ttf_ready_) TTF_Quit();
}

void SdlTextEngine::set_scale(float scale) {
    // A scale of zero or less is ignored, since measure() divides by it. Clearing the fonts
    // invalidates every pointer font() returned before, so none may be held across a change of
    // scale.
    if (scale > 0 && scale != scale_) {
        scale_ = scale;
        fonts_.clear();
    }
}

TTF_Font* SdlTextEngine::font(const TextStyle& style) {
    if (!ttf_ready_) return nullptr;
    const std::string& file = style.font.empty() ? (style.bold ? bold_ : regular_) : style.font;
    // Size 12 at scale 1.5 opens at 18 pixels; tiny sizes are raised to 1.
    const int px = std::max(1, static_cast<int>(std::lround(style.size * scale_)));
    // The flag marks bold that must be synthesised. A default bold text has its own file instead,
    // so it is not emboldened twice.
    const auto key = std::make_tuple(file, px, style.bold && !style.font.empty());
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    FontPtr f;
    auto bytes = font_files_.find(file);
    if (bytes == font_files_.end()) {
        std::string data;
        if (files_->read(resources_ / file, data).ok() && !data.empty()) {
            bytes = font_files_.emplace(file, std::move(data)).first;
        }
    }
    if (bytes != font_files_.end()) {
        SDL_RWops* rw =
            SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size()));
        // The 1 hands `rw` to SDL_ttf, which closes it even when opening fails.
        if (rw != nullptr) f.reset(TTF_OpenFontRW(rw, 1, px));
    }
    if (!f) {
        if (!missing_reported_[file]) {
            *log_ << "lumenta: cannot open font " << file << '\n';
            missing_reported_[file] = true;
        }
        return nullptr;
    }
    if (std::get<2>(key)) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
    TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
    TTF_Font* raw = f.get();
    fonts_.emplace(key, std::move(f));
    return raw;
}

TextSize SdlTextEngine::measure(const TextStyle& style, const std::string& utf8) {
    TTF_Font* f = font(style);
    if (f == nullptr) return {};
    const std::string clean = sanitize_utf8(utf8);
    if (style.wrap_width > 0 || clean.find('\n') != std::string::npos) {
        // Line breaks are known only after layout, so the text is really rendered and its picture
        // measured. Empty text yields no picture and is given one line's height.
        SurfacePtr s = render(style, utf8);
        if (!s) return {0, static_cast<float>(TTF_FontLineSkip(f)) / scale_};
        return {static_cast<float>(s->w) / scale_, static_cast<float>(s->h) / scale_};
    }
    int w = 0;
    for (const Run& run : runs(f, style, clean)) {
        int run_w = 0;
        TTF_SizeUTF8(run.font, run.text.c_str(), &run_w, nullptr);
        w += run_w;
    }
    // Pixels go back to content units: a width of 45 at scale 1.5 is 30. The height is the main
    // font's, even when fallback runs are present.
    return {static_cast<float>(w) / scale_, static_cast<float>(TTF_FontHeight(f)) / scale_};
}

bool SdlTextEngine::covers(const TextStyle& style, const std::string& utf8) {
    TTF_Font* f = font(style);
    if (f == nullptr) return false;
    const std::string clean = sanitize_utf8(utf8);
    for (const Run& run : runs(f, style, clean)) {
        for (std::size_t pos = 0; pos < run.text.size();) {
            const auto [cp, len] = code_point(run.text, pos);
            // Joiners and variation selectors only modify their neighbours, so a missing glyph for
            // them does not count.
            const bool mark = cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F);
            if (!mark && TTF_GlyphIsProvided32(run.font, cp) == 0) return false;
            pos += len;
        }
    }
    return true;
}

std::vector<SdlTextEngine::Run> SdlTextEngine::runs(TTF_Font* main, const TextStyle& style,
                                                    const std::string& line) {
    std::vector<Run> out;
    for (std::size_t pos = 0; pos < line.size();) {
        const auto [cp, len] = code_point(line, pos);
        TTF_Font* chosen = main;
        // Joiners and variation selectors stay with what they follow.
        const bool mark = cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F);
        if (!mark && TTF_GlyphIsProvided32(main, cp) == 0) {
            for (const char* file : kFallbackFonts) {
                TextStyle fallback = style;
                fallback.font = file;
                fallback.bold = false;
                // Opening a fallback may add to the font map, but that leaves `main` and the fonts
                // of earlier runs valid.
                TTF_Font* f = font(fallback);
                if (f != nullptr && TTF_GlyphIsProvided32(f, cp) != 0) {
                    chosen = f;
                    break;
                }
            }
            // Arabic letters join and run from right to left where the font library can
            // shape them; without shaping they stay as they are.
            if (chosen != main && cp >= 0x0600 && cp <= 0x06FF) {
                TTF_SetFontDirection(chosen, TTF_DIRECTION_RTL);
                TTF_SetFontScriptName(chosen, "Arab");
            }
        }
        // A mark at the very start has nothing to follow and stays in the main font.
        if (mark && !out.empty()) chosen = out.back().font;
        if (out.empty() || out.back().font != chosen) out.push_back({chosen, {}});
        out.back().text.append(line, pos, len);
        pos += len;
    }
    return out;
}

SurfacePtr SdlTextEngine::render_runs(TTF_Font* main, const std::vector<Run>& pieces) {
    const SDL_Color white{255, 255, 255, 255};
    // Each run's picture with its top below the line's top, so that the baselines agree.
    std::vector<std::pair<SurfacePtr, int>> parts;
    int width = 0;
    const int ascent = TTF_FontAscent(main);
    int height = TTF_FontHeight(main);
    for (const Run& run : pieces) {
        SurfacePtr part(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white));
        if (!part) continue;
        // With a main ascent of 20 and a run ascent of 16, the run starts 4 pixels down; if it is
        // 24 high, the line needs at least 28.
        const int top = std::max(0, ascent - TTF_FontAscent(run.font));
        width += part->w;
        height = std::max(height, top + part->h);
        parts.emplace_back(std::move(part), top);
    }
    if (parts.empty() || width <= 0) return nullptr;
    SurfacePtr line(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!line) return nullptr;
    SDL_FillRect(line.get(), nullptr, 0);
    int x = 0;
    for (const auto& [part, top] : parts) {
        // Copying without blending keeps each pixel's alpha and white colour; blending onto the
        // transparent line would darken the soft edges.
        SDL_SetSurfaceBlendMode(part.get(), SDL_BLENDMODE_NONE);
        SDL_Rect at{x, top, part->w, part->h};
        SDL_BlitSurface(part.get(), nullptr, line.get(), &at);
        x += part->w;
    }
    return line;
}

SurfacePtr SdlTextEngine::render(const TextStyle& style, const std::string& utf8) {
    TTF_Font* f = font(style);
    if (f == nullptr) return nullptr;
    const std::string clean = sanitize_utf8(utf8);
    if (clean.empty()) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    if (style.wrap_width <= 0 && clean.find('\n') == std::string::npos) {
        const std::vector<Run> pieces = runs(f, style, clean);
        // `pieces` has at least one run because empty text has already returned.
        if (pieces.size() > 1 || pieces.front().font != f) return render_runs(f, pieces);
    }
    int align = TTF_WRAPPED_ALIGN_LEFT;
    if (style.align == TextAlign::kCenter) align = TTF_WRAPPED_ALIGN_CENTER;
    if (style.align == TextAlign::kRight) align = TTF_WRAPPED_ALIGN_RIGHT;
    // The font object is shared by texts of every alignment, so this is set anew before each
    // wrapped render.
    TTF_SetFontWrappedAlign(f, align);
    // Zero tells SDL_ttf to break only at newlines, so a small positive width that rounds to 0 is
    // raised to 1 to keep wrapping on.
    const auto wrap = static_cast<Uint32>(
        style.wrap_width > 0 ? std::max(1L, std::lround(style.wrap_width * scale_)) : 0);
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(f, clean.c_str(), white, wrap));
}

}  // namespace lumenta
