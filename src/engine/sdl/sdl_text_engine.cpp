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
        std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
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
            ++i;
        }
    }
    return out;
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
    fonts_.clear();
    if (ttf_ready_) TTF_Quit();
}

void SdlTextEngine::set_scale(float scale) {
    if (scale > 0 && scale != scale_) {
        scale_ = scale;
        fonts_.clear();
    }
}

TTF_Font* SdlTextEngine::font(const TextStyle& style) {
    if (!ttf_ready_) return nullptr;
    const std::string& file = style.font.empty() ? (style.bold ? bold_ : regular_) : style.font;
    const int px = std::max(1, static_cast<int>(std::lround(style.size * scale_)));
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
        SurfacePtr s = render(style, utf8);
        if (!s) return {0, static_cast<float>(TTF_FontLineSkip(f)) / scale_};
        return {static_cast<float>(s->w) / scale_, static_cast<float>(s->h) / scale_};
    }
    int w = 0;
    if (!clean.empty()) TTF_SizeUTF8(f, clean.c_str(), &w, nullptr);
    return {static_cast<float>(w) / scale_, static_cast<float>(TTF_FontHeight(f)) / scale_};
}

SurfacePtr SdlTextEngine::render(const TextStyle& style, const std::string& utf8) {
    TTF_Font* f = font(style);
    if (f == nullptr) return nullptr;
    const std::string clean = sanitize_utf8(utf8);
    if (clean.empty()) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    int align = TTF_WRAPPED_ALIGN_LEFT;
    if (style.align == TextAlign::kCenter) align = TTF_WRAPPED_ALIGN_CENTER;
    if (style.align == TextAlign::kRight) align = TTF_WRAPPED_ALIGN_RIGHT;
    TTF_SetFontWrappedAlign(f, align);
    const auto wrap = static_cast<Uint32>(
        style.wrap_width > 0 ? std::max(1L, std::lround(style.wrap_width * scale_)) : 0);
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(f, clean.c_str(), white, wrap));
}

}  // namespace lumenta
