#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
// system and decoded by the PNG codec. All three are cached as textures of this renderer, and the
// caches of shapes and texts drop what no frame used for a while, and texts are also held to a
// budget of bytes. Problems go to `log`, once per picture.
//
// Most frames change only near the end of their list (a drag moves one line above a still
// board), so the painter keeps the start of the list that stayed the same, painted, in a
// screen-sized render target: the background and every command before the first one that
// changed, keyed by a fingerprint of those commands. A frame whose start matches copies that
// picture and paints only the rest. The copy is opaque and pixel for pixel, so the screen is
// the same as when everything is painted anew.
class SdlPainter final : public Painter {
  public:
    // REQUIRES: everything given outlives the painter; `sdl` is not destroyed before it.
    SdlPainter(SDL_Renderer* sdl, SdlTextEngine& text, FileSystem& files,
               std::filesystem::path resources, std::ostream& log);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void paint(const DrawList& list) override;

    // Tells the painter that its output keeps its pixels from one frame to the next (a
    // window's own surface): a frame that differs from the last in a few places is then
    // painted there straight onto the output, with no screen-sized copy in between, and
    // `changed` names the places to show. Off by default: a window renderer's back buffer is
    // undefined after a present, so the painter keeps the last frame in a texture of its own.
    void set_retained_output(bool retained) {
        retained_ = retained;
        frame_valid_ = false;
    }
    // Forgets what the output holds (it was drawn over or replaced): the next frame is
    // painted whole.
    void invalidate_output() { frame_valid_ = false; }
    // The rectangles of the output the last paint changed; the whole output when it was
    // painted all over. What a present of just those must show.
    const std::vector<SDL_Rect>& changed() const { return changed_; }

    // How many frames a shape or text no frame drew is kept: by default four seconds of
    // frames at 30 a second. A painter that paints only now and then (the screenshots of a
    // headless run) keeps fewer, since there 120 frames may span minutes of new texts.
    void set_keep_frames(std::uint64_t frames) {
        keep_frames_ = std::max<std::uint64_t>(1, frames);
    }

    // Bytes of text textures kept at most (each counts width x height x 4).
    static constexpr std::size_t kTextBudget = 16U << 20U;

    // What the last paint did, for tests and benchmarks: the commands taken from the cached
    // start (0 when none), and whether that start was painted anew for this frame.
    std::size_t cached_commands() const { return base_count_used_; }
    bool cache_rebuilt() const { return base_rebuilt_; }
    std::size_t text_bytes() const { return text_bytes_; }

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
    // A straight line drawn from coverage computed here, band by band: software renderers
    // set up, clip and blend each triangle of a mesh apart, which costs a drag frame most of
    // its time.
    void raster_line(const DrawLine& l);
    void image(const DrawImage& i);
    void text(const DrawText& t);
    CachedTexture& text_entry(const DrawText& t);
    SDL_FRect text_box(const DrawText& t, const CachedTexture& entry) const;
    // The pixels a command may touch (empty for clips); `whole` tells whether it must be
    // painted whole rather than cut by a clip.
    SDL_Rect bounds(const DrawCommand& command, bool& whole);
    // A line's pixels as a few rectangles, one per band of heights.
    static void line_bands(const DrawLine& line, std::vector<SDL_Rect>& out);
    // Paints the frame that differs from the last only in `dirty`, into `frame_target_`.
    void paint_dirty(const DrawList& list, SDL_Rect dirty);
    void push_clip(const Rect& box);
    void pop_clip();
    SDL_Texture* shape_texture(int w, int h, int radius, int stroke, bool ring);
    SDL_Texture* image_texture(const std::string& file);
    void blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, const Color& c);
    void evict();
    void paint_range(const DrawList& list, std::size_t from, std::size_t to);
    void paint_command(const DrawCommand& command);
    // Applies the clip pushes and pops of commands [0, count) without painting.
    void replay_clips(const DrawList& list, std::size_t count);
    // Makes `frame_target_` at the output's size; false when it cannot be made.
    bool prepare_frame(int width, int height);
    // Points the painter at the cached start's target, made or remade at the output's size;
    // false when the renderer cannot paint into textures.
    bool prepare_base(int width, int height);

    SDL_Renderer* sdl_;
    SdlTextEngine* text_;
    FileSystem* files_;
    std::filesystem::path resources_;
    std::ostream* log_;
    std::uint64_t frame_ = 0;
    std::uint64_t keep_frames_ = 120;
    std::map<ShapeKey, CachedTexture> shapes_;
    std::map<std::tuple<std::string, std::string, int, int, int, int>, CachedTexture> texts_;
    // Pictures stay for the painter's life; a file that failed maps to null and is not retried.
    std::map<std::string, TexturePtr> images_;
    // The clips in force, innermost last, already intersected with the ones around them.
    std::vector<SDL_Rect> clips_;
    TexturePtr edge_;
    // The renderer paints without a GPU; lines are then rasterised by the painter.
    bool software_ = false;
    TexturePtr stroke_;
    int stroke_width_ = 0;
    int stroke_height_ = 0;
    std::vector<SDL_Rect> line_bands_;
    std::size_t text_bytes_ = 0;

    // The cached start: the background and commands [0, base_count_) painted into `base_`,
    // valid when `base_key_` is the fingerprint of what it holds.
    TexturePtr base_;
    int base_width_ = 0;
    int base_height_ = 0;
    std::size_t base_count_ = 0;
    std::uint64_t base_key_ = 0;
    bool base_valid_ = false;
    bool targets_ = true;
    std::size_t base_count_used_ = 0;
    bool base_rebuilt_ = false;
    // Fingerprints of the last frame's starts: [i] covers the background and commands [0, i).
    std::vector<std::uint64_t> last_keys_;
    std::vector<std::uint64_t> keys_;

    // The last whole frame, when it was painted over the cached start: a frame that differs
    // from it only in a few commands after the start repaints just the pixels those commands
    // touched, now or in the last frame (and whatever else is painted there).
    TexturePtr frame_target_;
    int frame_width_ = 0;
    int frame_height_ = 0;
    bool frame_valid_ = false;
    std::uint64_t frame_base_key_ = 0;
    std::size_t frame_base_count_ = 0;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint64_t> last_hashes_;
    std::vector<SDL_Rect> bounds_;
    std::vector<SDL_Rect> last_bounds_;
    std::vector<bool> whole_;
    std::vector<std::vector<SDL_Rect>> bands_;
    std::vector<std::vector<SDL_Rect>> last_bands_;
    std::vector<SDL_Rect> dirty_;
    SDL_Rect last_dirty_{0, 0, 0, 0};
    bool retained_ = false;
    std::vector<SDL_Rect> changed_;

  public:
    // The pixels the last paint repainted over the last frame (empty when it painted all).
    SDL_Rect last_dirty() const { return last_dirty_; }
};

}  // namespace lumenta
