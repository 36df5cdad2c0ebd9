#include "shell/splash_scene.h"

#include "engine/display/image.h"
#include "engine/display/text.h"

namespace lumenta {

SplashScene::SplashScene(Globals& utils, const ScreenContext& screen)
    : utils_(&utils), screen_(screen) {
    // The stage takes the splash's colour as soon as the scene exists.
    screen.stage.background = utils.stage_color();
}

void SplashScene::create(Group& view, const SceneParams& /*params*/) {
    view_ = &view;
}

void SplashScene::place_logo(const char* name, float y, bool dark) {
    const ScreenContext& screen = screen_;
    const float w = screen.content.visible_width;
    const std::string path = std::string(name) + (dark ? "_dark.png" : ".png");
    const auto size = screen.assets.natural_size(path);
    if (!size) return;
    auto* logo = view_->add(std::make_unique<Image>(path, static_cast<float>(size->first),
                                                    static_cast<float>(size->second)));
    // The files are made at the size a screen 720 pixels wide shows them, the "@2x" ones at
    // twice that.
    logo->scale_x = logo->scale_y = w / 720.0F;
    logo->x = w / 2;
    logo->y = y;
}

void SplashScene::show(ScenePhase phase, const SceneParams& /*params*/) {
    if (phase != ScenePhase::kDid || placed_) return;
    placed_ = true;
    place_all();
}

void SplashScene::relayout() {
    if (!placed_ || view_ == nullptr) return;
    view_->clear();
    place_all();
}

void SplashScene::place_all() {
    const ScreenContext& screen = screen_;
    const float h = screen.content.visible_height;
    const bool dark = utils_->isDarkMode();
    place_logo(kBackendLogo, h * 2 / 10, dark);
    place_logo(kEngineLogo, h * 4 / 10, dark);
    place_logo(kMakerLogo, h * 8 / 10, dark);

    TextStyle style;
    style.size = 10;
    style.bold = true;
    auto* version =
        view_->add(std::make_unique<Text>(screen.text, "version: " + utils_->getVersion(), style));
    version->anchor_x = 0;
    version->anchor_y = 0.5F;
    version->x = 20;
    version->y = h - 20;
    // Black on the light stage; on the dark stage black would vanish, so it turns light.
    version->fill = dark ? Color::grey(0.85F) : Color{0, 0, 0, 1};
    version->id = "splashVersion";
}

}  // namespace lumenta
