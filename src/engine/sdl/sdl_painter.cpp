#include "engine/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "engine/render/hasher.h"
#include "engine/sdl/png_codec.h"

namespace lumenta {
namespace {

// A cached start that still matches is kept while the frame changes no more than this many
// commands after it; past that, the start is painted anew up to the first change.
constexpr std::size_t kRecacheAfter = 8;
// A frame that changed over more than this share of the screen is painted whole.
constexpr double kDirtyShare = 0.6;

void hash_command(const DrawCommand& command, Hasher& h) {
    h.value(command.index());
    std::visit(
        [&h](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, DrawRect>) {
                h.rect(c.box), h.value(c.radius), h.color(c.fill), h.value(c.stroke_width);
                h.color(c.stroke);
            } else if constexpr (std::is_same_v<T, DrawLine>) {
                for (const Point& p : c.points) h.value(p.x), h.value(p.y);
                h.value(c.points.size()), h.value(c.width), h.color(c.color);
                h.value(c.round_caps);
            } else if constexpr (std::is_same_v<T, DrawImage>) {
                h.text(c.file), h.value(c.has_source), h.rect(c.target), h.color(c.tint);
                if (c.has_source) {
                    h.value(c.source.x), h.value(c.source.y), h.value(c.source.width);
                    h.value(c.source.height);
                }
            } else if constexpr (std::is_same_v<T, DrawText>) {
                h.text(c.text), h.text(c.style.font), h.value(c.style.size);
                h.value(c.style.wrap_width), h.value(c.style.align), h.value(c.style.bold);
                h.value(c.left), h.value(c.top), h.value(c.box_width), h.value(c.scale_x);
                h.value(c.scale_y), h.color(c.color);
            } else if constexpr (std::is_same_v<T, PushClip>) {
                h.rect(c.box);
            }
        },
        command);
}

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

// Signed distance from a pixel centre to a rounded rectangle centred in a w x h box.
float rounded_rect_distance(float px, float py, float w, float h, float r) {
    const float qx = std::fabs(px - w / 2) - (w / 2 - r);
    const float qy = std::fabs(py - h / 2) - (h / 2 - r);
    const float ox = std::max(qx, 0.0F);
    const float oy = std::max(qy, 0.0F);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0F) - r;
}

float coverage(float d) {
    return std::clamp(0.5F - d, 0.0F, 1.0F);
}

template <typename Entry>
std::size_t texture_bytes(const Entry& e) {
    return static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4;
}

TexturePtr texture_from(SDL_Renderer* r, SDL_Surface* s) {
    TexturePtr t(SDL_CreateTextureFromSurface(r, s));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* sdl, SdlTextEngine& text, FileSystem& files,
                       std::filesystem::path resources, std::ostream& log)
    : sdl_(sdl), text_(&text), files_(&files), resources_(std::move(resources)), log_(&log) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A strip that is opaque in the middle and fades at both ends: stretched across a line's
    // width it gives the line soft, anti-aliased edges.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) {
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < 16; ++y) {
            const float edge =
                std::min(static_cast<float>(y) + 0.5F, 15.5F - static_cast<float>(y));
            const Uint8 a = byte(std::min(1.0F, edge / 1.5F));
            px[static_cast<std::ptrdiff_t>(y) * (s->pitch / 4)] =
                (static_cast<Uint32>(a) << 24) | 0x00FFFFFFU;
        }
        edge_ = texture_from(sdl_, s.get());
    }
}

SdlPainter::~SdlPainter() = default;

void SdlPainter::paint(const DrawList& list) {
    ++frame_;
    const Color& bg = list.background;
    const std::size_t n = list.commands.size();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl_, &width, &height);

    // keys_[i]: the fingerprint of the background, the output's size and commands [0, i).
    // hashes_[i]: the fingerprint of command i alone.
    keys_.resize(n + 1);
    hashes_.resize(n);
    Hasher h;
    h.color(bg), h.value(width), h.value(height);
    keys_[0] = h.h;
    for (std::size_t i = 0; i < n; ++i) {
        Hasher one;
        hash_command(list.commands[i], one);
        hashes_[i] = one.h;
        h.value(one.h);
        keys_[i + 1] = h.h;
    }
    // How many commands at the start are as they were in the last frame.
    std::size_t same = 0;
    const bool any_same = !last_keys_.empty() && last_keys_[0] == keys_[0];
    if (any_same) {
        const std::size_t limit = std::min(n, last_keys_.size() - 1);
        while (same < limit && keys_[same + 1] == last_keys_[same + 1]) ++same;
    }
    std::swap(keys_, last_keys_);
    const std::vector<std::uint64_t>& keys = last_keys_;

    const bool base_matches = base_valid_ && base_count_ <= n && keys[base_count_] == base_key_ &&
                              base_width_ == width && base_height_ == height;
    base_rebuilt_ = false;
    if (!(base_matches && same < base_count_ + kRecacheAfter)) {
        base_valid_ = false;
        // Caching a start pays from the second frame that shares it; a frame that shares
        // nothing with the last is painted straight.
        if (any_same && same > 0 && prepare_base(width, height)) {
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
            SDL_RenderSetClipRect(sdl_, nullptr);
            SDL_RenderClear(sdl_);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            clips_.clear();
            paint_range(list, 0, same);
            SDL_RenderSetClipRect(sdl_, nullptr);
            SDL_SetRenderTarget(sdl_, nullptr);
            base_count_ = same;
            base_key_ = keys[same];
            base_valid_ = true;
            base_rebuilt_ = true;
        }
    }

    SDL_RenderSetClipRect(sdl_, nullptr);
    clips_.clear();
    last_dirty_ = {0, 0, 0, 0};
    base_count_used_ = base_valid_ ? base_count_ : 0;
    if (base_valid_ && prepare_frame(width, height)) {
        const std::size_t k = base_count_;
        bounds_.resize(n);
        whole_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            bool whole = true;
            bounds_[i] = bounds(list.commands[i], whole);
            whole_[i] = whole;
        }
        bool dirty_ok = frame_valid_ && !base_rebuilt_ && frame_base_key_ == base_key_ &&
                        frame_base_count_ == k && last_hashes_.size() == n &&
                        last_bounds_.size() == n;
        // The frame's lines, cut into bands: a long slanted line touches only a narrow
        // strip of each band, where its bounding box would cover most of the board.
        bands_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            bands_[i].clear();
            if (const auto* l = std::get_if<DrawLine>(&list.commands[i])) line_bands(*l, bands_[i]);
        }
        dirty_.clear();
        if (dirty_ok) {
            for (std::size_t i = k; i < n; ++i) {
                if (hashes_[i] == last_hashes_[i]) continue;
                for (const auto* b : {&bands_[i], &last_bands_[i]}) {
                    dirty_.insert(dirty_.end(), b->begin(), b->end());
                }
                if (bands_[i].empty()) dirty_.push_back(bounds_[i]);
                if (last_bands_[i].empty()) dirty_.push_back(last_bounds_[i]);
            }
            // Whatever else is painted there is painted whole, never cut by the dirty edge, so
            // that a stretched picture samples exactly as in a whole frame.
            const SDL_Rect screen{0, 0, width, height};
            double area = 0;
            for (SDL_Rect& d : dirty_) {
                for (bool grew = !SDL_RectEmpty(&d); grew;) {
                    grew = false;
                    for (std::size_t i = k; i < n; ++i) {
                        if (!whole_[i]) continue;
                        SDL_Rect both;
                        if (!SDL_IntersectRect(&bounds_[i], &d, &both)) continue;
                        if (SDL_RectEquals(&both, &bounds_[i])) continue;
                        SDL_UnionRect(&d, &bounds_[i], &d);
                        grew = true;
                    }
                }
                if (!SDL_IntersectRect(&d, &screen, &d)) d = {0, 0, 0, 0};
                area += static_cast<double>(d.w) * d.h;
            }
            std::erase_if(dirty_, [](const SDL_Rect& d) { return SDL_RectEmpty(&d); });
            dirty_ok = area < kDirtyShare * static_cast<double>(width) * height;
        }
        // A retained output is the last frame itself; otherwise the painter's copy of it is.
        SDL_Texture* target = retained_ ? nullptr : frame_target_.get();
        changed_.clear();
        if (dirty_ok) {
            SDL_SetRenderTarget(sdl_, target);
            for (const SDL_Rect& d : dirty_) {
                paint_dirty(list, d);
                SDL_UnionRect(&last_dirty_, &d, &last_dirty_);
            }
            changed_ = dirty_;
        } else {
            SDL_SetRenderTarget(sdl_, target);
            changed_.push_back({0, 0, width, height});
            SDL_RenderSetClipRect(sdl_, nullptr);
            SDL_RenderCopy(sdl_, base_.get(), nullptr, nullptr);
            replay_clips(list, k);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            paint_range(list, k, n);
        }
        SDL_RenderSetClipRect(sdl_, nullptr);
        clips_.clear();
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        if (!retained_) SDL_RenderCopy(sdl_, frame_target_.get(), nullptr, nullptr);
        frame_valid_ = true;
        frame_base_key_ = base_key_;
        frame_base_count_ = k;
    } else {
        frame_valid_ = false;
        changed_.assign(1, {0, 0, width, height});
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
        std::size_t from = 0;
        if (base_valid_) {
            SDL_RenderCopy(sdl_, base_.get(), nullptr, nullptr);
            replay_clips(list, base_count_);
            from = base_count_;
        } else {
            SDL_RenderClear(sdl_);
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        paint_range(list, from, n);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    clips_.clear();
    std::swap(hashes_, last_hashes_);
    std::swap(bounds_, last_bounds_);
    std::swap(bands_, last_bands_);
    evict();
}

void SdlPainter::replay_clips(const DrawList& list, std::size_t count) {
    // The clips in force where the cached start ends.
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto* push = std::get_if<PushClip>(&list.commands[i])) {
            push_clip(push->box);
        } else if (std::holds_alternative<PopClip>(list.commands[i])) {
            pop_clip();
        }
    }
}

void SdlPainter::line_bands(const DrawLine& line, std::vector<SDL_Rect>& out) {
    // Each band: the pixels of the stroke (the points within half its width of the polyline)
    // between two heights. A point of the stroke in [y0, y1] lies within half the width of a
    // point of the polyline with a height in [y0 - half, y1 + half].
    constexpr float kBand = 48;
    constexpr float kMargin = 2;
    if (line.points.empty()) return;
    const float half = line.width / 2 + kMargin;
    for (std::size_t s = 0; s + 1 < line.points.size() || s == 0; ++s) {
        const Point a = line.points[s];
        const Point b = s + 1 < line.points.size() ? line.points[s + 1] : a;
        // Whole rows, so that the bands of a segment tile its pixels without overlapping.
        const float top = std::floor(std::min(a.y, b.y) - half);
        const float bottom = std::ceil(std::max(a.y, b.y) + half);
        for (float y0 = top; y0 < bottom; y0 += kBand) {
            const float y1 = std::min(bottom, y0 + kBand);
            // The segment's part with heights in [y0 - half, y1 + half].
            float t0 = 0, t1 = 1;
            if (std::fabs(b.y - a.y) > 0.001F) {
                t0 = (y0 - half - a.y) / (b.y - a.y);
                t1 = (y1 + half - a.y) / (b.y - a.y);
                if (t0 > t1) std::swap(t0, t1);
                t0 = std::clamp(t0, 0.0F, 1.0F);
                t1 = std::clamp(t1, 0.0F, 1.0F);
            }
            const float xa = a.x + (b.x - a.x) * t0, xb = a.x + (b.x - a.x) * t1;
            const int l = static_cast<int>(std::floor(std::min(xa, xb) - half));
            const int r = static_cast<int>(std::ceil(std::max(xa, xb) + half));
            const int t = static_cast<int>(std::floor(y0));
            const int btm = static_cast<int>(std::ceil(y1));
            out.push_back({l, t, r - l, btm - t});
        }
        if (line.points.size() < 2) break;
    }
}

void SdlPainter::paint_dirty(const DrawList& list, SDL_Rect dirty) {
    if (SDL_RectEmpty(&dirty)) return;
    // Every clip of the frame is cut to the dirty rectangle.
    clips_.assign(1, dirty);
    SDL_RenderSetClipRect(sdl_, &dirty);
    SDL_RenderCopy(sdl_, base_.get(), &dirty, &dirty);
    replay_clips(list, base_count_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = base_count_; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        const bool clip = std::holds_alternative<PushClip>(c) || std::holds_alternative<PopClip>(c);
        if (clip || SDL_HasIntersection(&bounds_[i], &dirty)) paint_command(c);
    }
}

bool SdlPainter::prepare_frame(int width, int height) {
    if (retained_) {
        // The output is the frame; only its size is to be checked.
        if (frame_width_ != width || frame_height_ != height) frame_valid_ = false;
        frame_target_.reset();
        frame_width_ = width;
        frame_height_ = height;
        return base_width_ == width && base_height_ == height;
    }
    if (frame_target_ && base_width_ == width && base_height_ == height && frame_width_ == width &&
        frame_height_ == height)
        return true;
    frame_valid_ = false;
    frame_target_.reset();
    frame_target_.reset(
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!frame_target_) return false;
    SDL_SetTextureBlendMode(frame_target_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_target_.get(), SDL_ScaleModeNearest);
    frame_width_ = width;
    frame_height_ = height;
    return true;
}

bool SdlPainter::prepare_base(int width, int height) {
    if (!targets_ || width <= 0 || height <= 0) return false;
    if (!base_ || base_width_ != width || base_height_ != height) {
        base_.reset();
        base_.reset(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height));
        if (!base_) {
            targets_ = false;
            return false;
        }
        SDL_SetTextureBlendMode(base_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(base_.get(), SDL_ScaleModeNearest);
        base_width_ = width;
        base_height_ = height;
    }
    if (SDL_SetRenderTarget(sdl_, base_.get()) != 0) {
        targets_ = false;
        base_.reset();
        return false;
    }
    return true;
}

void SdlPainter::paint_range(const DrawList& list, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) paint_command(list.commands[i]);
}

void SdlPainter::paint_command(const DrawCommand& command) {
    std::visit(
        [this](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, DrawRect>) {
                rect(c);
            } else if constexpr (std::is_same_v<T, DrawLine>) {
                line(c);
            } else if constexpr (std::is_same_v<T, DrawImage>) {
                image(c);
            } else if constexpr (std::is_same_v<T, DrawText>) {
                text(c);
            } else if constexpr (std::is_same_v<T, PushClip>) {
                push_clip(c.box);
            } else {
                pop_clip();
            }
        },
        command);
}

void SdlPainter::evict() {
    if (frame_ % std::min<std::uint64_t>(30, keep_frames_) == 0) {
        const auto stale = [this](const auto& entry) {
            return entry.second.used + keep_frames_ < frame_;
        };
        std::erase_if(shapes_, stale);
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (stale(*it)) {
                text_bytes_ -= texture_bytes(it->second);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (text_bytes_ <= kTextBudget) return;
    // Over budget: the texts least recently used go first, down to three quarters of it so
    // that the next few new texts do not trim again. What this frame drew stays.
    std::vector<std::pair<std::uint64_t, decltype(texts_)::iterator>> by_age;
    by_age.reserve(texts_.size());
    for (auto it = texts_.begin(); it != texts_.end(); ++it)
        by_age.emplace_back(it->second.used, it);
    std::sort(by_age.begin(), by_age.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, it] : by_age) {
        if (text_bytes_ <= kTextBudget / 4 * 3 || used >= frame_) break;
        text_bytes_ -= texture_bytes(it->second);
        texts_.erase(it);
    }
}

void SdlPainter::push_clip(const Rect& box) {
    SDL_Rect clip{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                  static_cast<int>(std::lround(box.width)),
                  static_cast<int>(std::lround(box.height))};
    if (!clips_.empty() && !SDL_IntersectRect(&clip, &clips_.back(), &clip)) clip = {0, 0, 0, 0};
    clips_.push_back(clip);
    SDL_RenderSetClipRect(sdl_, &clips_.back());
}

void SdlPainter::pop_clip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    SDL_RenderSetClipRect(sdl_, clips_.empty() ? nullptr : &clips_.back());
}

void SdlPainter::blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, const Color& c) {
    if (tex == nullptr) return;
    SDL_SetTextureColorMod(tex, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(tex, byte(c.a));
    SDL_RenderCopyF(sdl_, tex, src, &dst);
}

SDL_Texture* SdlPainter::image_texture(const std::string& file) {
    if (const auto it = images_.find(file); it != images_.end()) return it->second.get();
    TexturePtr& slot = images_[file];
    std::string bytes;
    if (!files_->read(resources_ / file, bytes).ok()) {
        *log_ << "lumenta: cannot load image " << file << '\n';
        return nullptr;
    }
    SurfacePtr surface;
    if (const Status decoded = decode_png(bytes, surface); !decoded.ok()) {
        *log_ << "lumenta: cannot decode image " << file << ": " << decoded.message() << '\n';
        return nullptr;
    }
    slot = texture_from(sdl_, surface.get());
    return slot.get();
}

SDL_Texture* SdlPainter::shape_texture(int w, int h, int radius, int stroke, bool ring) {
    const ShapeKey key{w, h, radius, stroke, ring};
    if (auto it = shapes_.find(key); it != shapes_.end()) {
        it->second.used = frame_;
        return it->second.texture.get();
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    const auto fr = static_cast<float>(radius), fs = static_cast<float>(stroke);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float cx = static_cast<float>(x) + 0.5F, cy = static_cast<float>(y) + 0.5F;
            float cov = coverage(rounded_rect_distance(cx, cy, fw, fh, fr));
            if (ring) {
                const float inner = rounded_rect_distance(cx - fs, cy - fs, fw - 2 * fs,
                                                          fh - 2 * fs, std::max(0.0F, fr - fs));
                cov *= 1.0F - coverage(inner);
            }
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(byte(cov)) << 24) | 0x00FFFFFFU;
        }
    }
    TexturePtr tex = texture_from(sdl_, s.get());
    SDL_Texture* raw = tex.get();
    shapes_[key] = CachedTexture{std::move(tex), w, h, frame_};
    return raw;
}

void SdlPainter::rect(const DrawRect& r) {
    const float left = r.box.x, top = r.box.y, dw = r.box.width, dh = r.box.height;
    const int pw = std::max(1, static_cast<int>(std::lround(dw)));
    const int ph = std::max(1, static_cast<int>(std::lround(dh)));
    const float pixel_radius = std::min(r.radius, static_cast<float>(std::min(pw, ph)) / 2);
    const int pr = std::max(0, static_cast<int>(std::lround(pixel_radius)));
    if (r.fill.a > 0) {
        if (pr == 0) {
            const Color& c = r.fill;
            SDL_SetRenderDrawColor(sdl_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
            const SDL_FRect box{left, top, dw, dh};
            SDL_RenderFillRectF(sdl_, &box);
        } else {
            blit(shape_texture(pw, ph, pr, 0, false), nullptr, {left, top, dw, dh}, r.fill);
        }
    }
    if (r.stroke_width > 0 && r.stroke.a > 0) {
        // The outline is centred on the edge, as drawing programs do.
        const float sw = r.stroke_width;
        const int ps = std::max(1, static_cast<int>(std::lround(sw)));
        const int ow = pw + ps, oh = ph + ps;
        blit(shape_texture(ow, oh, pr == 0 ? 0 : pr + ps / 2, ps, true), nullptr,
             {left - sw / 2, top - sw / 2, dw + sw, dh + sw}, r.stroke);
    }
}

void SdlPainter::line(const DrawLine& line) {
    if (line.points.size() < 2 || line.width <= 0) return;
    if (software_ && line.points.size() == 2) {
        raster_line(line);
        return;
    }
    const Color& c = line.color;
    const float half = line.width / 2;
    const SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    const auto to_px = [](Point p) { return SDL_FPoint{p.x, p.y}; };
    // One mesh for the whole line, so that a translucent line has no darker overlaps: a quad
    // per segment and, with round caps, a half-disc fan beyond each end. The strip texture runs
    // across the line (v = 0 and 1 on the edges, 0.5 in the middle), which softens the long
    // edges and, from the fans' centres out to their rims, the round ends.
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const auto vertex = [&](float x, float y, float tv) {
        v.push_back({{x, y}, col, {0.5F, tv}});
        return static_cast<int>(v.size()) - 1;
    };
    const auto cap = [&](SDL_FPoint centre, float dx, float dy) {
        // dx, dy: the unit direction out of the line at this end. Solid out to a ring just
        // inside the rim, then a thin band that fades out, as the long edges do.
        const int segments = std::clamp(static_cast<int>(half), 8, 32);
        const float inner = std::max(0.0F, half - 1.5F);
        const int mid = vertex(centre.x, centre.y, 0.5F);
        int prev_in = -1, prev_out = -1;
        for (int i = 0; i <= segments; ++i) {
            const float a =
                -1.5707964F + 3.1415927F * static_cast<float>(i) / static_cast<float>(segments);
            const float ux = dx * std::cos(a) - dy * std::sin(a);
            const float uy = dy * std::cos(a) + dx * std::sin(a);
            const int in = vertex(centre.x + ux * inner, centre.y + uy * inner, 0.5F);
            const int out = vertex(centre.x + ux * half, centre.y + uy * half, 0);
            if (prev_in >= 0) {
                idx.insert(idx.end(), {mid, prev_in, in, prev_in, prev_out, out, prev_in, out, in});
            }
            prev_in = in;
            prev_out = out;
        }
    };
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
        const SDL_FPoint a = to_px(line.points[i]);
        const SDL_FPoint b = to_px(line.points[i + 1]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len < 0.01F) continue;
        const float nx = -dy / len * half, ny = dx / len * half;
        const int q0 = vertex(a.x + nx, a.y + ny, 0), q1 = vertex(b.x + nx, b.y + ny, 0);
        const int q2 = vertex(b.x - nx, b.y - ny, 1), q3 = vertex(a.x - nx, a.y - ny, 1);
        idx.insert(idx.end(), {q0, q1, q2, q0, q2, q3});
        if (line.round_caps && i == 0) cap(a, -dx / len, -dy / len);
        if (line.round_caps && i + 2 == line.points.size()) cap(b, dx / len, dy / len);
    }
    if (line.round_caps && idx.empty()) {
        // A line of no length is a dot.
        const SDL_FPoint p = to_px(line.points.front());
        cap(p, 1, 0);
        cap(p, -1, 0);
    }
    if (!clips_.empty()) {
        // Under a clip (a dirty band), only the triangles that meet it: renderers without a
        // GPU set each triangle up, clip and blend it apart, so the many small ones of the
        // far cap would cost as much as the pixels that change.
        const SDL_Rect& clip = clips_.back();
        const float l = static_cast<float>(clip.x), t = static_cast<float>(clip.y);
        const float r = l + static_cast<float>(clip.w), b = t + static_cast<float>(clip.h);
        std::size_t kept = 0;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const SDL_FPoint& p0 = v[static_cast<std::size_t>(idx[i])].position;
            const SDL_FPoint& p1 = v[static_cast<std::size_t>(idx[i + 1])].position;
            const SDL_FPoint& p2 = v[static_cast<std::size_t>(idx[i + 2])].position;
            if (std::max({p0.x, p1.x, p2.x}) < l - 1 || std::min({p0.x, p1.x, p2.x}) > r + 1 ||
                std::max({p0.y, p1.y, p2.y}) < t - 1 || std::min({p0.y, p1.y, p2.y}) > b + 1)
                continue;
            std::copy_n(idx.begin() + static_cast<std::ptrdiff_t>(i), 3,
                        idx.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += 3;
        }
        idx.resize(kept);
    }
    if (!idx.empty()) {
        SDL_RenderGeometry(sdl_, edge_.get(), v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }
}

void SdlPainter::raster_line(const DrawLine& line) {
    // Each band of the line (see line_bands) is rasterised into a small picture with the
    // line's colour and its coverage as alpha, then blended in one copy. A pixel's value
    // depends on its position alone, so a band cut by a dirty rectangle gets the same pixels
    // as a whole paint. The edges fade over kSoft pixels; round caps are half discs.
    constexpr float kSoft = 1.5F;
    const Point a = line.points[0], b = line.points[1];
    const float half = line.width / 2;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.01F && !line.round_caps) return;
    const float ux = len < 0.01F ? 1 : dx / len, uy = len < 0.01F ? 0 : dy / len;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl_, &width, &height);
    SDL_Rect area{0, 0, width, height};
    if (!clips_.empty() && !SDL_IntersectRect(&area, &clips_.back(), &area)) return;
    const Uint32 rgb = (static_cast<Uint32>(byte(line.color.r)) << 16) |
                       (static_cast<Uint32>(byte(line.color.g)) << 8) | byte(line.color.b);
    const float alpha = std::clamp(line.color.a, 0.0F, 1.0F) * 255.0F;
    line_bands_.clear();
    line_bands(line, line_bands_);
    for (const SDL_Rect& band : line_bands_) {
        SDL_Rect r;
        if (!SDL_IntersectRect(&band, &area, &r)) continue;
        if (!stroke_ || stroke_width_ < r.w || stroke_height_ < r.h) {
            stroke_.reset();
            stroke_width_ = std::max(stroke_width_, r.w);
            stroke_height_ = std::max(stroke_height_, r.h);
            stroke_.reset(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, stroke_width_,
                                            stroke_height_));
            if (!stroke_) return;
            SDL_SetTextureBlendMode(stroke_.get(), SDL_BLENDMODE_BLEND);
        }
        const SDL_Rect part{0, 0, r.w, r.h};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(stroke_.get(), &part, &pixels, &pitch) != 0) return;
        for (int y = 0; y < r.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * pitch);
            const float py = static_cast<float>(r.y + y) + 0.5F - a.y;
            for (int x = 0; x < r.w; ++x) {
                const float px = static_cast<float>(r.x + x) + 0.5F - a.x;
                const float along = px * ux + py * uy;
                const float across = std::fabs(px * uy - py * ux);
                float cov = 0;
                if (across >= half + kSoft) {
                    cov = 0;  // beyond the edge's fade, as most of a band is
                } else if (!line.round_caps) {
                    cov = std::min((half - across) / kSoft + 0.5F,
                                   std::min(along, len - along) / kSoft + 0.5F);
                } else if (along >= 0 && along <= len) {
                    cov = (half - across) / kSoft + 0.5F;
                } else {
                    // Beyond an end: the distance to that end's centre.
                    const float t = along < 0 ? 0 : len;
                    const float ex = px - ux * t, ey = py - uy * t;
                    cov = (half - std::sqrt(ex * ex + ey * ey)) / kSoft + 0.5F;
                }
                cov = std::clamp(cov, 0.0F, 1.0F);
                row[x] = (static_cast<Uint32>(cov * alpha) << 24) | rgb;
            }
        }
        SDL_UnlockTexture(stroke_.get());
        SDL_RenderCopy(sdl_, stroke_.get(), &part, &r);
    }
}

void SdlPainter::image(const DrawImage& img) {
    const SDL_FRect dst{img.target.x, img.target.y, img.target.width, img.target.height};
    if (img.has_source) {
        const SDL_Rect src{img.source.x, img.source.y, img.source.width, img.source.height};
        blit(image_texture(img.file), &src, dst, img.tint);
    } else {
        blit(image_texture(img.file), nullptr, dst, img.tint);
    }
}

SdlPainter::CachedTexture& SdlPainter::text_entry(const DrawText& text) {
    const TextStyle& st = text.style;
    const auto key =
        std::make_tuple(text.text, st.font, static_cast<int>(std::lround(st.size * 64)),
                        static_cast<int>(st.align) + (st.bold ? 8 : 0),
                        static_cast<int>(std::lround(st.wrap_width * 16)),
                        static_cast<int>(std::lround(text_->scale() * 1000)));
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        SurfacePtr s = text_->render(st, text.text);
        CachedTexture entry;
        if (s) {
            entry.texture = texture_from(sdl_, s.get());
            entry.width = s->w;
            entry.height = s->h;
        }
        text_bytes_ += texture_bytes(entry);
        it = texts_.emplace(key, std::move(entry)).first;
    }
    it->second.used = frame_;
    return it->second;
}

SDL_FRect SdlPainter::text_box(const DrawText& text, const CachedTexture& entry) const {
    // The picture is drawn at its own pixel size; the text's scale stretches it.
    const float pw = static_cast<float>(entry.width) * text.scale_x / text_->scale();
    const float ph = static_cast<float>(entry.height) * text.scale_y / text_->scale();
    float left = text.left;
    if (text.style.align == TextAlign::kCenter) left += (text.box_width - pw) / 2;
    if (text.style.align == TextAlign::kRight) left += text.box_width - pw;
    return {left, text.top, pw, ph};
}

void SdlPainter::text(const DrawText& text) {
    const CachedTexture& entry = text_entry(text);
    if (!entry.texture) return;
    blit(entry.texture.get(), nullptr, text_box(text, entry), text.color);
}

SDL_Rect SdlPainter::bounds(const DrawCommand& command, bool& whole) {
    // What a command may touch, in whole pixels, with a margin for anti-aliased edges and the
    // renderers' rounding.
    constexpr float kMargin = 2;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Plain fills and lines give the same pixels when a clip cuts them; stretched pictures
    // may not, so they are repainted whole or not at all.
    whole = true;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, DrawRect>) {
                const float out = c.stroke_width / 2 + 1;
                whole = c.radius >= 0.5F || (c.stroke_width > 0 && c.stroke.a > 0);
                x0 = c.box.x - out, y0 = c.box.y - out;
                x1 = c.box.right() + out, y1 = c.box.bottom() + out;
            } else if constexpr (std::is_same_v<T, DrawLine>) {
                if (c.points.empty()) return;
                x0 = x1 = c.points.front().x, y0 = y1 = c.points.front().y;
                for (const Point& p : c.points) {
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                }
                const float half = c.width / 2;
                x0 -= half, y0 -= half, x1 += half, y1 += half;
                whole = false;
            } else if constexpr (std::is_same_v<T, DrawImage>) {
                x0 = c.target.x, y0 = c.target.y, x1 = c.target.right(), y1 = c.target.bottom();
            } else if constexpr (std::is_same_v<T, DrawText>) {
                const CachedTexture& entry = text_entry(c);
                const SDL_FRect b = text_box(c, entry);
                x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
                // Drawn at its own pixel size, a text is copied, not stretched.
                whole = std::fabs(b.w - static_cast<float>(entry.width)) > 0.01F ||
                        std::fabs(b.h - static_cast<float>(entry.height)) > 0.01F;
            }
        },
        command);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    const int l = static_cast<int>(std::floor(x0 - kMargin));
    const int t = static_cast<int>(std::floor(y0 - kMargin));
    return {l, t, static_cast<int>(std::ceil(x1 + kMargin)) - l,
            static_cast<int>(std::ceil(y1 + kMargin)) - t};
}

}  // namespace lumenta
