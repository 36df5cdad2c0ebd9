/*
 * Draws a stage straight onto an SDL renderer, walking the node tree depth first. A frame first
 * sets the scale on the text engine and the image cache, since the lookups during the walk depend
 * on both, then clears and passes a Transform down through the groups to the leaf drawers. Rounded
 * shapes and texts are rasterised once and kept as textures in two caches, which blit stretches
 * into place and tints. Each cache entry carries the number of the frame that last used it, and
 * eviction runs after the walk, when those numbers are up to date.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/widgets/scroll_view.h"

namespace lumenta {
namespace {

// Frames an unused shape or text texture is kept, so something that vanishes briefly need not be
// rasterised again.
constexpr std::uint64_t kKeepFrames = 120;

// Clamps before scaling, so a colour channel outside 0 to 1 saturates instead of wrapping round in
// the narrow type; 0.5 gives 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

// Signed distance from a pixel centre to a rounded rectangle centred in a w x h box.
float rounded_rect_distance(float px, float py, float w, float h, float r) {
    // Negative inside, 0 on the edge, positive outside. For a 20 x 20 box with r 5, the centre has
    // qx = qy = -5 and gives -5 - 5 = -10; the point (20, 10) has qx 5 and gives 5 - 5 = 0.
    const float qx = std::fabs(px - w / 2) - (w / 2 - r);
    const float qy = std::fabs(py - h / 2) - (h / 2 - r);
    const float ox = std::max(qx, 0.0F);
    const float oy = std::max(qy, 0.0F);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0F) - r;
}

// Turns a distance into a one-pixel ramp: -0.5 or less is fully covered, 0 is half covered, 0.5 or
// more is empty.
float coverage(float d) {
    return std::clamp(0.5F - d, 0.0F, 1.0F);
}

// Gives null when SDL cannot make the texture, so callers have to cope with an empty handle.
TexturePtr texture_from(SDL_Renderer* r, SDL_Surface* s) {
    TexturePtr t(SDL_CreateTextureFromSurface(r, s));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, TextEngine& text, ImageCache& images)
    : sdl_(sdl), text_(&text), images_(&images) {
    // A strip that is opaque in the middle and fades at both ends: stretched across a line's
    // width it gives the line soft, anti-aliased edges.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) {
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < 16; ++y) {
            const float edge =
                std::min(static_cast<float>(y) + 0.5F, 15.5F - static_cast<float>(y));
            // Only the outermost rows fade: row 0 has edge 0.5 and alpha 0.5 / 1.5, which is 85,
            // while row 1 has edge 1.5 and is already opaque.
            const Uint8 a = byte(std::min(1.0F, edge / 1.5F));
            // The pitch is in bytes and may include padding, so rows are stepped by it and not by
            // the width. The colour is white, which lets the vertex colour show unchanged.
            px[y * (s->pitch / 4)] = (static_cast<Uint32>(a) << 24) | 0x00FFFFFFU;
        }
        edge_ = texture_from(sdl_, s.get());
    }
}

Renderer::~Renderer() {
    // The image cache lives on after this object, but its textures belong to the SDL renderer and
    // must be freed before that renderer is destroyed.
    images_->release_textures();
}

void Renderer::draw(const Stage& stage, const ContentArea& area) {
    ++frame_;
    // Texts are rasterised and cached at this scale, and pictures are resolved by the flag below,
    // so both must be set before the first node is drawn.
    text_->set_scale(area.scale);
    images_->set_use_2x(area.uses_2x_images());
    const Color& bg = stage.background;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    SDL_RenderClear(sdl_);
    // Square rectangles are filled directly with the draw colour, so they need this mode for their
    // alpha to count; textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    draw_node(stage.root(), {area.offset_x, area.offset_y, area.scale, area.scale, 1});
    evict();
}

void Renderer::evict() {
    // Scanning both caches every 30th frame is enough: an entry goes at the first such frame at
    // least 121 after its last use, so between 121 and 150 frames later.
    if (frame_ % 30 != 0) return;
    const auto stale = [this](const auto& entry) {
        // Adding to the older number avoids frame_ - kKeepFrames, which would wrap below zero
        // during the first 120 frames because the arithmetic is unsigned.
        return entry.second.used + kKeepFrames < frame_;
    };
    std::erase_if(shapes_, stale);
    std::erase_if(texts_, stale);
}

void Renderer::draw_node(const Node& node, const Transform& t) {
    if (!node.visible) return;
    // The product reaches the children through the group's Transform, so a nearly transparent
    // group is skipped with everything in it.
    const float alpha = t.alpha * node.alpha;
    if (alpha <= 0.001F) return;
    switch (node.kind()) {
        case NodeKind::kGroup: {
            // Children are placed relative to the group's origin and inherit its scale: a group at
            // x 10 with scale 2, under ox 5 and sx 1.5, gives them ox 20 and sx 3.
            const Transform inner{t.ox + node.x * t.sx, t.oy + node.y * t.sy, t.sx * node.scale_x,
                                  t.sy * node.scale_y, alpha};
            // A scrolling area draws only inside its viewport, within any clip around it.
            const auto* scroll = dynamic_cast<const ScrollView*>(&node);
            SDL_Rect outer_clip{};
            // SDL holds a single clip rectangle, so the one in force is saved here to be narrowed
            // now and put back after the children.
            const bool outer_clipped = scroll != nullptr && SDL_RenderIsClipEnabled(sdl_);
            if (outer_clipped) SDL_RenderGetClipRect(sdl_, &outer_clip);
            if (scroll != nullptr) {
                // The near edges round down and the far edges up, so a viewport edge that falls
                // inside a pixel keeps that pixel.
                const int x0 = static_cast<int>(std::floor(inner.ox));
                const int y0 = static_cast<int>(std::floor(inner.oy));
                const float right = inner.ox + scroll->view_width() * inner.sx;
                const float bottom = inner.oy + scroll->view_height() * inner.sy;
                SDL_Rect clip{x0, y0, static_cast<int>(std::ceil(right)) - x0,
                              static_cast<int>(std::ceil(bottom)) - y0};
                if (outer_clipped && !SDL_IntersectRect(&clip, &outer_clip, &clip)) {
                    // With no overlap, nothing inside the viewport may show; an empty rectangle
                    // does that, whereas passing null would turn clipping off.
                    clip = {0, 0, 0, 0};
                }
                SDL_RenderSetClipRect(sdl_, &clip);
            }
            for (const auto& child : static_cast<const Group&>(node).children()) {
                draw_node(*child, inner);
            }
            if (scroll != nullptr) {
                // Siblings drawn later must see the clip as it was before this group; null
                // switches it off again when none was set.
                SDL_RenderSetClipRect(sdl_, outer_clipped ? &outer_clip : nullptr);
            }
            return;
        }
        case NodeKind::kRect: {
            const auto& r = static_cast<const Rectangle&>(node);
            draw_rect_like(node, {t.ox, t.oy, t.sx, t.sy, alpha}, r.size_w, r.size_h,
                           r.corner_radius);
            return;
        }
        case NodeKind::kCircle: {
            const auto& c = static_cast<const Circle&>(node);
            draw_rect_like(node, {t.ox, t.oy, t.sx, t.sy, alpha}, 2 * c.radius, 2 * c.radius,
                           c.radius);
            return;
        }
        case NodeKind::kLine:
            draw_line(node, {t.ox, t.oy, t.sx, t.sy, alpha});
            return;
        case NodeKind::kImage:
            draw_image(node, {t.ox, t.oy, t.sx, t.sy, alpha});
            return;
        case NodeKind::kSprite:
            draw_sprite(node, {t.ox, t.oy, t.sx, t.sy, alpha});
            return;
        case NodeKind::kText:
            draw_text(node, {t.ox, t.oy, t.sx, t.sy, alpha});
            return;
    }
}

// Tints a texture with c and draws it into dst; a null src means the whole texture. Callers may
// pass a null texture, such as a failed load, and nothing is drawn.
void Renderer::blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, const Color& c,
                    float alpha) {
    if (tex == nullptr) return;
    // One cached texture can serve nodes of different colours, so both modulations are set again
    // on every call and never relied on from the last one.
    SDL_SetTextureColorMod(tex, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(tex, byte(c.a * alpha));
    SDL_RenderCopyF(sdl_, tex, src, &dst);
}

// Returns a white mask whose alpha is the shape's coverage, filled or as a ring, for blit to
// colour. The key holds whole-pixel sizes and no position or colour, so equal shapes anywhere on
// the stage share one texture. The pointer stays owned by the cache.
SDL_Texture* Renderer::shape_texture(int w, int h, int radius, int stroke, bool ring) {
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
                // The hole is the same shape inset by the stroke with its radius reduced to match.
                // In a 20 x 20 ring with stroke 2 and radius 0, the pixel at (0.5, 10) is 1.5
                // outside the hole and keeps full coverage, while the centre falls inside it and
                // drops to 0.
                const float inner = rounded_rect_distance(cx - fs, cy - fs, fw - 2 * fs,
                                                          fh - 2 * fs, std::max(0.0F, fr - fs));
                cov *= 1.0F - coverage(inner);
            }
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(byte(cov)) << 24) | 0x00FFFFFFU;
        }
    }
    TexturePtr tex = texture_from(sdl_, s.get());
    // Read before the move empties tex. A texture that could not be made is stored as null, and
    // blit then skips it.
    SDL_Texture* raw = tex.get();
    shapes_[key] = CachedTexture{std::move(tex), w, h, frame_};
    return raw;
}

void Renderer::draw_rect_like(const Node& node, const Transform& t, float w, float h,
                              float radius) {
    const float dw = w * node.scale_x * t.sx;
    const float dh = h * node.scale_y * t.sy;
    const float left = t.ox + (node.x - node.anchor_x * w * node.scale_x) * t.sx;
    const float top = t.oy + (node.y - node.anchor_y * h * node.scale_y) * t.sy;
    // The mask is made at the nearest whole size, at least 1, then stretched to the exact one: a
    // width of 40.4 uses a 40-pixel mask, so small size changes do not each need a new texture.
    const int pw = std::max(1, static_cast<int>(std::lround(dw)));
    const int ph = std::max(1, static_cast<int>(std::lround(dh)));
    // The radius is capped at half the shorter side, where the ends become semicircles: radius 40
    // on a 100 x 30 box becomes 15.
    const float pixel_radius =
        std::min(radius * t.sx * node.scale_x, static_cast<float>(std::min(pw, ph)) / 2);
    const int pr = std::max(0, static_cast<int>(std::lround(pixel_radius)));
    if (node.fill.a > 0) {
        // Square corners need no mask, so the rectangle is filled directly.
        if (pr == 0) {
            const Color& c = node.fill;
            SDL_SetRenderDrawColor(sdl_, byte(c.r), byte(c.g), byte(c.b), byte(c.a * t.alpha));
            const SDL_FRect r{left, top, dw, dh};
            SDL_RenderFillRectF(sdl_, &r);
        } else {
            blit(shape_texture(pw, ph, pr, 0, false), nullptr, {left, top, dw, dh}, node.fill,
                 t.alpha);
        }
    }
    if (node.stroke_width > 0 && node.stroke.a > 0) {
        // The outline is centred on the edge, as drawing programs do.
        const float sw = node.stroke_width * t.sx;
        const int ps = std::max(1, static_cast<int>(std::lround(sw)));
        const int ow = pw + ps, oh = ph + ps;
        // With a box 100 wide, stroke 4 and radius 10, the ring is 104 wide and starts 2 pixels
        // further left, with outer radius 12 and inner radius 8, so the middle of the stroke
        // follows the edge. A radius of 0 stays 0 to keep the outer corners sharp.
        blit(shape_texture(ow, oh, pr == 0 ? 0 : pr + ps / 2, ps, true), nullptr,
             {left - sw / 2, top - sw / 2, dw + sw, dh + sw}, node.stroke, t.alpha);
    }
}

void Renderer::draw_line(const Node& node, const Transform& t) {
    const auto& line = static_cast<const Line&>(node);
    if (line.points.size() < 2 || line.stroke_width <= 0) return;
    const Color& c = line.stroke;
    const float half = line.stroke_width * t.sx / 2;
    // The colour travels in the vertices, so the shared strip texture needs no modulation.
    const SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a * t.alpha)};
    const auto to_px = [&](Point p) {
        return SDL_FPoint{t.ox + (line.x + p.x * line.scale_x) * t.sx,
                          t.oy + (line.y + p.y * line.scale_y) * t.sy};
    };
    // One mesh for the whole line, so that a translucent line has no darker overlaps: a quad
    // per segment and, with round caps, a half-disc fan beyond each end. The strip texture runs
    // across the line (v = 0 and 1 on the edges, 0.5 in the middle), which softens the long
    // edges and, from the fans' centres out to their rims, the round ends.
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const auto vertex = [&](float x, float y, float tv) {
        // The strip is one texel wide, so u is fixed and only v, the position across the line,
        // matters.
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
            // Sweeps from -90 to +90 degrees around the outward direction, so the first and last
            // rim points meet the corners of the segment's quad.
            const float a =
                -1.5707964F + 3.1415927F * static_cast<float>(i) / static_cast<float>(segments);
            const float ux = dx * std::cos(a) - dy * std::sin(a);
            const float uy = dy * std::cos(a) + dx * std::sin(a);
            const int in = vertex(centre.x + ux * inner, centre.y + uy * inner, 0.5F);
            const int out = vertex(centre.x + ux * half, centre.y + uy * half, 0);
            if (prev_in >= 0) {
                // Each step adds three triangles: one from the centre to the inner ring and two
                // for the band out to the rim. With half 10 the solid part reaches 8.5 and the
                // band covers the last 1.5 pixels.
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
        // Points that practically coincide have no direction, and dividing by their distance would
        // give infinite or undefined corners.
        if (len < 0.01F) continue;
        // The segment's normal, scaled to half the width. From (0, 0) to (10, 0) with half 3 it is
        // (0, 3), so the quad runs from y 3, where v is 0, to y -3, where v is 1.
        const float nx = -dy / len * half, ny = dx / len * half;
        const int q0 = vertex(a.x + nx, a.y + ny, 0), q1 = vertex(b.x + nx, b.y + ny, 0);
        const int q2 = vertex(b.x - nx, b.y - ny, 1), q3 = vertex(a.x - nx, a.y - ny, 1);
        idx.insert(idx.end(), {q0, q1, q2, q0, q2, q3});
        if (line.round_caps && i == 0) cap(a, -dx / len, -dy / len);
        if (line.round_caps && i + 2 == line.points.size()) cap(b, dx / len, dy / len);
    }
    // No indices means every segment was skipped as too short, so two half discs facing opposite
    // ways form the dot.
    if (line.round_caps && idx.empty()) {
        // A line of no length is a dot.
        const SDL_FPoint p = to_px(line.points.front());
        cap(p, 1, 0);
        cap(p, -1, 0);
    }
    if (!idx.empty()) {
        SDL_RenderGeometry(sdl_, edge_.get(), v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }
}

void Renderer::draw_image(const Node& node, const Transform& t) {
    const auto& img = static_cast<const Image&>(node);
    const float w = img.size_w * img.scale_x, h = img.size_h * img.scale_y;
    const SDL_FRect dst{t.ox + (img.x - img.anchor_x * w) * t.sx,
                        t.oy + (img.y - img.anchor_y * h) * t.sy, w * t.sx, h * t.sy};
    // The target comes from the node's size in content units, so it stays the same whichever
    // variant of the picture the cache picks.
    blit(images_->texture(sdl_, img.path), nullptr, dst, img.fill, t.alpha);
}

void Renderer::draw_sprite(const Node& node, const Transform& t) {
    const auto& sp = static_cast<const Sprite&>(node);
    if (!sp.sheet) return;
    const SheetFrame* f = sp.sheet->frame(sp.frame);
    if (f == nullptr || f->source_width <= 0 || f->source_height <= 0) return;
    const float w = sp.size_w * sp.scale_x, h = sp.size_h * sp.scale_y;
    const float left = t.ox + (sp.x - sp.anchor_x * w) * t.sx;
    const float top = t.oy + (sp.y - sp.anchor_y * h) * t.sy;
    // Pixels of the untrimmed picture to screen pixels.
    const float kx = w * t.sx / static_cast<float>(f->source_width);
    // The scale is taken from the untrimmed size, and the trimmed part is then placed inside it by
    // its source offset, so frames trimmed by different amounts stay aligned during an animation.
    const float ky = h * t.sy / static_cast<float>(f->source_height);
    const SDL_Rect src{f->x, f->y, f->width, f->height};
    const SDL_FRect dst{left + static_cast<float>(f->source_x) * kx,
                        top + static_cast<float>(f->source_y) * ky,
                        static_cast<float>(f->width) * kx, static_cast<float>(f->height) * ky};
    blit(images_->texture(sdl_, sp.sheet->image_path()), &src, dst, sp.fill, t.alpha);
}

void Renderer::draw_text(const Node& node, const Transform& t) {
    const auto& text = static_cast<const Text&>(node);
    if (text.text().empty()) return;
    const TextStyle& st = text.style();
    // Floats are rounded to integers so that the key compares exactly: size 18.5 becomes 1184. The
    // engine's scale is part of it, so a resized window rasterises the text anew, while colour is
    // left out because blit applies it.
    const auto key =
        std::make_tuple(text.text(), st.font, static_cast<int>(std::lround(st.size * 64)),
                        static_cast<int>(st.align) + (st.bold ? 8 : 0),
                        static_cast<int>(std::lround(st.wrap_width * 16)),
                        static_cast<int>(std::lround(text_->scale() * 1000)));
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        SurfacePtr s = text_->render(st, text.text());
        CachedTexture entry;
        if (s) {
            entry.texture = texture_from(sdl_, s.get());
            entry.width = s->w;
            entry.height = s->h;
        }
        // A failed render is stored with a null texture, so it is not tried again in each frame
        // that shows the text.
        it = texts_.emplace(key, std::move(entry)).first;
    }
    it->second.used = frame_;
    if (!it->second.texture) return;
    const float w = text.width() * text.scale_x, h = text.height() * text.scale_y;
    float left = t.ox + (text.x - text.anchor_x * w) * t.sx;
    const float top = t.oy + (text.y - text.anchor_y * h) * t.sy;
    // The picture is drawn at its own pixel size; the text's scale stretches it.
    const float pw = static_cast<float>(it->second.width) * text.scale_x * t.sx / text_->scale();
    const float ph = static_cast<float>(it->second.height) * text.scale_y * t.sy / text_->scale();
    const float box = w * t.sx;
    // The picture can be narrower than the text's box, so the spare room is shared out here: in a
    // box of 500, a picture 450 wide moves 25 to the right when centred and 50 when right-aligned.
    if (st.align == TextAlign::kCenter) left += (box - pw) / 2;
    if (st.align == TextAlign::kRight) left += box - pw;
    blit(it->second.texture.get(), nullptr, {left, top, pw, ph}, text.fill, t.alpha);
}

}  // namespace lumenta
