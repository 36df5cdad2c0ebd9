#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/overlay_launcher.h"
#include "engine/scene/overlay_parent.h"
#include "helpers/globals.h"
#include "support/app_harness.h"

namespace lumenta::testing {

// A scene to show overlays from. It records every call of the overlay convention with the
// time it came, counts the touches that reach it, and can open a follow-up overlay from
// `overlayAction` the way parents should (after the wait). It draws a mock board so that
// screenshots show the dimming over something.
class OverlayTestParent final : public Scene, public OverlayParent {
  public:
    static constexpr const char* kName = "overlayTestParent";

    OverlayTestParent(Globals& utils, const ScreenContext& screen)
        : utils_(&utils), screen_(screen) {}

    void create(Group& view, const SceneParams& params) override;
    void overlayAction(const std::string& id, const std::optional<std::string>& subId,
                       const OverlayEntry& entry) override;
    void cancelAction(const std::string& cancelActionId) override;
    void removeOverlayBackground() override;

    // Shows an overlay as a parent does: modal, with the 400 ms fade.
    void open(const std::string& name, SceneParams params = {});

    std::vector<std::string> calls;
    std::vector<double> call_times;
    int touches = 0;
    // Opened from `overlayAction` with OverlayLauncher::show_after_close.
    std::optional<std::string> follow_up;

  private:
    void record(std::string call);

    Globals* utils_;
    ScreenContext screen_;
};

// Registers the test parent, starts the app (an AppHarness, or any harness with `engine`,
// `utils`, `start` and `run`), waits for the menu and moves to the parent, which it returns.
template <typename Harness>
OverlayTestParent& open_test_parent(Harness& h) {
    auto made = std::make_shared<OverlayTestParent*>(nullptr);
    Globals* utils = &h.utils();
    const ScreenContext screen = h.engine().screen_context();
    h.engine().scenes().register_scene(OverlayTestParent::kName, [utils, screen, made] {
        auto scene = std::make_unique<OverlayTestParent>(*utils, screen);
        *made = scene.get();
        return scene;
    });
    h.start();
    h.run("wait 2400");
    h.engine().scenes().goto_scene(OverlayTestParent::kName, SceneEffect::none());
    h.run("wait 0");
    return **made;
}

// The dump's `overlayState`, or null when no overlay is up.
template <typename Harness>
nlohmann::json overlay_state(Harness& h) {
    const nlohmann::json d = h.engine().dump();
    return d.contains("overlayState") ? d["overlayState"] : nlohmann::json();
}

// The visible objects of the dump with this id.
template <typename Harness>
std::vector<nlohmann::json> objects_with_id(Harness& h, const std::string& id) {
    std::vector<nlohmann::json> out;
    const nlohmann::json d = h.engine().dump();
    for (const auto& o : d["objects"]) {
        if (o["id"] == id) out.push_back(o);
    }
    return out;
}

// Rectangles of the dump match to a tenth of a unit: the 720 x 1280 screen of the harness is
// 320.06 units wide.
inline ::testing::AssertionResult near_rect(const nlohmann::json& r, float x, float y, float w,
                                            float h) {
    const auto off = [&](const char* k, float v) {
        return std::abs(r[k].get<double>() - static_cast<double>(v)) > 0.1;
    };
    if (off("x", x) || off("y", y) || off("width", w) || off("height", h)) {
        return ::testing::AssertionFailure()
               << r.dump() << " is not near " << x << ", " << y << ", " << w << " x " << h;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace lumenta::testing
