// The menu when the screen changes size: built again centred on the new screen, in the middle
// of a wide screen's height, its buttons still working, and the phone's own positions again
// once the screen is a phone's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menu_app.h"

namespace lumenta {
namespace {

using testing::MenuApp;

TEST(MenuResize, AWideScreenCentresTheMenuAndAPhoneGetsItsOwnPlacesBack) {
    MenuApp app;
    const nlohmann::json phone = app.state();
    ASSERT_FALSE(phone["buttons"].empty());

    app.run("resize 1280 720");
    const nlohmann::json dump = app.dump();
    const nlohmann::json& wide = dump["state"];
    const auto w = dump["content"]["visibleWidth"].get<float>();
    const auto h = dump["content"]["visibleHeight"].get<float>();
    ASSERT_EQ(wide["buttons"].size(), phone["buttons"].size());
    float top = h;
    float bottom = 0;
    for (const auto& group : {wide["buttons"], wide["topRow"]}) {
        for (const auto& b : group) {
            const auto x = b["x"].get<float>();
            const auto y = b["y"].get<float>();
            EXPECT_GE(x, 0);
            EXPECT_LE(x + b["width"].get<float>(), w);
            top = std::min(top, y);
            bottom = std::max(bottom, y + b["height"].get<float>());
        }
    }
    // The play button in the middle across, the whole menu in the middle of the height.
    const auto& play = wide["buttons"][0];
    EXPECT_NEAR(play["x"].get<float>() + play["width"].get<float>() / 2, w / 2, 40);
    EXPECT_NEAR(top, h - bottom, 2);

    // The buttons take touches where they are now.
    app.tap("dailyChallenge");
    EXPECT_EQ(app.dump()["overlay"], "levelEnd");
    app.run("key back");
    app.run("wait 600");

    app.run("resize 720 1280");
    const nlohmann::json back = app.state();
    EXPECT_EQ(back["buttons"], phone["buttons"]);
    EXPECT_EQ(back["topRow"], phone["topRow"]);
    EXPECT_EQ(back["logo"], phone["logo"]);
}

}  // namespace
}  // namespace lumenta
