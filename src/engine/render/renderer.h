#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/display/content_area.h"
#include "engine/display/stage.h"
#include "engine/render/image_cache.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/text_engine.h"

namespace lumenta {

// Draws the display tree with an SDL renderer (a window's, or a software one over a surface).
// Shapes are drawn from anti-aliased coverage textures made at the screen's pixel size and
// cached; texts are rasterised by the text engine at pixel size. Caches drop what a frame did
// not use for a while.
class Renderer final {
  public:
    Renderer(SDL_Renderer* sdl, TextEngine& text, ImageCache& images);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the stage colour and draws the whole tree for `area`.
    void draw(const Stage& stage, const ContentArea& area);

  private:
    struct Transform {
        float ox;
        float oy;
        float sx;
        float sy;
        float alpha;
    };
    struct CachedTexture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t used = 0;
    };
    using ShapeKey = std::tuple<int, int, int, int, bool>;

    void draw_node(const Node& node, const Transform& t);
    void draw_rect_like(const Node& node, const Transform& t, float w, float h, float radius);
    void draw_line(const Node& node, const Transform& t);
    void draw_image(const Node& node, const Transform& t);
    void draw_sprite(const Node& node, const Transform& t);
    void draw_text(const Node& node, const Transform& t);
    SDL_Texture* shape_texture(int w, int h, int radius, int stroke, bool ring);
    void blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, const Color& c, float alpha);
    void evict();

    SDL_Renderer* sdl_;
    TextEngine* text_;
    ImageCache* images_;
    std::uint64_t frame_ = 0;
    std::map<ShapeKey, CachedTexture> shapes_;
    std::map<std::tuple<std::string, std::string, int, int, int, int>, CachedTexture> texts_;
    TexturePtr edge_;
};

}  // namespace lumenta
