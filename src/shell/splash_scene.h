#pragma once

#include "engine/app/screen_context.h"
#include "engine/scene/scene.h"
#include "helpers/globals.h"

namespace lumenta {

// The first scene: the game backend's, the engine's and the maker's logos, and the version.
// It takes no touches and is left when the start-up moves to the menu.
class SplashScene final : public Scene {
  public:
    // The logos' files; the "_dark" variants are drawn light for the dark stage.
    static constexpr const char* kBackendLogo = "images/logo_backend";
    static constexpr const char* kEngineLogo = "images/logo_engine";
    static constexpr const char* kMakerLogo = "images/tarnvale";

    SplashScene(Globals& utils, const ScreenContext& screen);

    void create(Group& view, const SceneParams& params) override;
    void show(ScenePhase phase, const SceneParams& params) override;
    // The logos and the version placed anew for the new screen, once they were shown.
    void relayout() override;

  private:
    void place_logo(const char* name, float y, bool dark);
    void place_all();

    Globals* utils_;
    ScreenContext screen_;
    Group* view_ = nullptr;
    bool placed_ = false;
};

}  // namespace lumenta
