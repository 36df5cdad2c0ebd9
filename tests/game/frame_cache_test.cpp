// The painter's cached start of a frame must never show: every frame painted by the app's own
// painter, which caches, is compared byte for byte with the same draw list painted by a new
// painter that has nothing cached. Menu, a game with a drag under way, and the settings.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/sdl/headless_backend.h"
#include "engine/sdl/sdl_painter.h"
#include "game/game_params.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;

// The engine's draw list painted by a new painter that has nothing cached.
SurfacePtr paint_fresh(AppHarness& h, int width, int height) {
    SurfacePtr fresh(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(fresh.get()));
    if (!renderer) return nullptr;
    HeadlessBackend& b = h.app().headless();
    SdlPainter painter(renderer.get(), b.text_engine(), b.files(), h.engine().config().resources,
                       h.engine().log());
    painter.paint(h.engine().draw_list());
    SDL_RenderPresent(renderer.get());
    return fresh;
}

int differing_rows(const SDL_Surface* x, const SDL_Surface* y) {
    int differing = 0;
    for (int row = 0; row < x->h; ++row) {
        const auto* a = static_cast<const Uint8*>(x->pixels) + row * x->pitch;
        const auto* b = static_cast<const Uint8*>(y->pixels) + row * y->pitch;
        if (std::memcmp(a, b, static_cast<std::size_t>(x->w) * 4) != 0) ++differing;
    }
    return differing;
}

// Paints the engine's draw list with a painter of its own and compares with the app's frame.
void expect_same_as_fresh(AppHarness& h, const std::string& what) {
    SDL_Surface* cached = h.app().headless().render();
    ASSERT_NE(cached, nullptr);
    SurfacePtr fresh = paint_fresh(h, cached->w, cached->h);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(differing_rows(cached, fresh.get()), 0) << what << ": rows that differ";
}

// A window's surface as the software window paints it: a painter drawing straight into a
// surface that keeps its pixels, and a screen that is sent only the rectangles the painter
// says it changed.
struct RetainedWindow {
    static constexpr int kWidth = 720, kHeight = 1280;
    SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    SurfacePtr screen{
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    SdlPainter painter;
    double changed_share = 0;

    explicit RetainedWindow(AppHarness& h)
        : painter(renderer.get(), h.app().headless().text_engine(), h.app().headless().files(),
                  h.engine().config().resources, h.engine().log()) {
        painter.set_retained_output(true);
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
        // Whatever the screen held before the first present must not matter.
        SDL_FillRect(screen.get(), nullptr, 0xFFFF00FFU);
    }

    void frame_and_present(AppHarness& h) {
        painter.paint(h.engine().draw_list());
        SDL_RenderPresent(renderer.get());
        double area = 0;
        for (SDL_Rect r : painter.changed()) {
            area += static_cast<double>(r.w) * r.h;
            SDL_Rect to = r;
            SDL_BlitSurface(surface.get(), &r, screen.get(), &to);
        }
        changed_share = area / (static_cast<double>(kWidth) * kHeight);
    }

    void expect_screen_as_fresh(AppHarness& h, const std::string& what) {
        frame_and_present(h);
        SurfacePtr fresh = paint_fresh(h, kWidth, kHeight);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(differing_rows(screen.get(), fresh.get()), 0) << what << ": rows that differ";
    }
};

TEST(FrameCacheTest, CachedFramesAreThoseOfAFreshPainter) {
    AppHarness h(720, 1280);
    h.start();
    h.run("wait 2400");
    expect_same_as_fresh(h, "menu");
    h.engine().scenes().goto_scene("game", SceneEffect::none(),
                                   GameParams{"es", GameType::kClassic, 0, {}});
    h.run("wait 1000");
    expect_same_as_fresh(h, "game");
    const nlohmann::json board = h.state()["board"];
    const float tw = board["tileWidth"].get<float>(), th = board["tileHeight"].get<float>();
    const float x0 = board["left"].get<float>() + tw / 2, y0 = board["top"].get<float>() + th / 2;
    Engine& engine = h.engine();
    engine.touch({1, TouchPhase::kBegan, x0, y0, x0, y0});
    expect_same_as_fresh(h, "drag begun");
    for (int i = 1; i <= 6; ++i) {
        const float x = x0 + tw * static_cast<float>(i), y = y0 + th * static_cast<float>(i) / 2;
        engine.touch({1, TouchPhase::kMoved, x, y, x0, y0});
        expect_same_as_fresh(h, "drag move " + std::to_string(i));
        // A move repaints only what follows the still board: the start comes from the cache.
        EXPECT_GT(h.app().headless().painter()->cached_commands(), 100U) << i;
        EXPECT_FALSE(h.app().headless().painter()->cache_rebuilt()) << i;
        // From the second move on, only the pixels around the line are painted anew.
        if (i > 1) {
            const SDL_Rect dirty = h.app().headless().painter()->last_dirty();
            EXPECT_GT(dirty.w * dirty.h, 0) << i;
            EXPECT_LT(dirty.w * dirty.h, 720 * 1280 / 2) << i;
        }
    }
    engine.touch({1, TouchPhase::kEnded, x0 + tw * 6, y0 + th * 3, x0, y0});
    h.run("wait 500");
    expect_same_as_fresh(h, "drag ended");
    h.engine().scenes().goto_scene("menu", SceneEffect::none());
    h.run("wait 800");
    expect_same_as_fresh(h, "menu again");
    h.tap("setting2");
    expect_same_as_fresh(h, "settings");
}

// The software window's present: a screen sent only the changed rectangles of a surface that
// is painted in place shows, frame after frame, what a whole new paint shows. A drag's moves
// send a small part of the screen.
TEST(FrameCacheTest, PresentingTheChangedRectanglesShowsWhatAWholePaintShows) {
    AppHarness h(RetainedWindow::kWidth, RetainedWindow::kHeight);
    h.start();
    h.run("wait 2400");
    RetainedWindow window(h);
    ASSERT_TRUE(window.renderer);
    window.expect_screen_as_fresh(h, "menu");
    h.engine().scenes().goto_scene("game", SceneEffect::none(),
                                   GameParams{"es", GameType::kClassic, 0, {}});
    h.run("wait 1000");
    window.expect_screen_as_fresh(h, "game");
    const nlohmann::json board = h.state()["board"];
    const float tw = board["tileWidth"].get<float>(), th = board["tileHeight"].get<float>();
    const float x0 = board["left"].get<float>() + tw / 2, y0 = board["top"].get<float>() + th / 2;
    Engine& engine = h.engine();
    engine.touch({1, TouchPhase::kBegan, x0, y0, x0, y0});
    window.expect_screen_as_fresh(h, "drag begun");
    // Out along a diagonal and back: the line grows, turns and shrinks over the letters.
    const int moves[] = {1, 2, 4, 7, 9, 6, 3, 5, 8, 2};
    for (int i : moves) {
        const float x = x0 + tw * static_cast<float>(i), y = y0 + th * static_cast<float>(i % 5);
        engine.touch({1, TouchPhase::kMoved, x, y, x0, y0});
        window.expect_screen_as_fresh(h, "drag move " + std::to_string(i));
        EXPECT_LT(window.changed_share, 0.3) << i;
    }
    engine.touch({1, TouchPhase::kEnded, x0 + tw * 2, y0 + th * 2, x0, y0});
    h.run("wait 500");
    window.expect_screen_as_fresh(h, "drag ended");
    h.engine().scenes().goto_scene("menu", SceneEffect::none());
    h.run("wait 800");
    window.expect_screen_as_fresh(h, "menu again");
    h.tap("setting2");
    window.expect_screen_as_fresh(h, "settings");
    // Once its start is cached (from the second paint of a frame on), a frame that changed
    // nothing sends nothing to the screen.
    window.frame_and_present(h);
    window.frame_and_present(h);
    EXPECT_EQ(window.changed_share, 0);
}

// Texts never shown again are dropped once their textures pass the byte budget, however
// recently they were used, while what the frame draws stays.
TEST(FrameCacheTest, TextTexturesStayWithinTheirBudget) {
    AppHarness h(720, 1280);
    h.start();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    HeadlessBackend& b = h.app().headless();
    SdlPainter painter(renderer.get(), b.text_engine(), b.files(), h.engine().config().resources,
                       h.engine().log());
    std::size_t most = 0;
    for (int frame = 0; frame < 40; ++frame) {
        DrawList list;
        for (int i = 0; i < 5; ++i) {
            DrawText t;
            t.text = "texto " + std::to_string(frame * 5 + i) + " bastante largo";
            t.style.size = 60;
            t.color = {0, 0, 0, 1};
            list.commands.emplace_back(std::move(t));
        }
        painter.paint(list);
        most = std::max(most, painter.text_bytes());
        EXPECT_LE(painter.text_bytes(), SdlPainter::kTextBudget) << frame;
    }
    EXPECT_GT(most, SdlPainter::kTextBudget / 2) << "the texts were too small to reach the budget";
}

}  // namespace
}  // namespace lumenta
