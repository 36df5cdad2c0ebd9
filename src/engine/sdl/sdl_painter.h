#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/file_system.h"
#include "engine/render/painter.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_text_engine.h"

namespace lumenta {

// Paints draw lists with an SDL renderer (a window's, or a software one over a surface).
// Shapes are drawn from anti-aliased coverage textures made at the screen's pixel size;
// texts are rasterised by the text engine at pixel size; pictures are read through the file
// system and decoded by SDL_image. All three are cached as textures of this renderer, and the
// caches of shapes and texts drop what no frame used for a while. Problems go to `log`, once
// per picture.
class SdlPainter final : public Painter {
  public:
    // REQUIRES: everything given outlives the painter; `sdl` is not destroyed before it.
    SdlPainter(SDL_Renderer* sdl, SdlTextEngine& text, FileSystem& files,
               std::filesystem::path resources, std::ostream& log);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void paint(const DrawList& list) override;

  private:
    struct CachedTexture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t used = 0;
    };
    using ShapeKey = std::tuple<int, int, int, int, bool>;

    void rect(const DrawRect& r);
    void line(const DrawLine& l);
    void image(const DrawImage& i);
    void text(const DrawText& t);
    void push_clip(const Rect& box);
    void pop_clip();
    SDL_Texture* shape_texture(int w, int h, int radius, int stroke, bool ring);
    SDL_Texture* image_texture(const std::string& file);
    void blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, const Color& c);
    void evict();

    SDL_Renderer* sdl_;
    SdlTextEngine* text_;
    FileSystem* files_;
    std::filesystem::path resources_;
    std::ostream* log_;
    std::uint64_t frame_ = 0;
    std::map<ShapeKey, CachedTexture> shapes_;
    std::map<std::tuple<std::string, std::string, int, int, int, int>, CachedTexture> texts_;
    // Pictures stay for the painter's life; a file that failed maps to null and is not retried.
    std::map<std::string, TexturePtr> images_;
    // The clips in force, innermost last, already intersected with the ones around them.
    std::vector<SDL_Rect> clips_;
    TexturePtr edge_;
};

}  // namespace lumenta
