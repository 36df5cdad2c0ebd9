// Pictures for people: the leaderboard light and dark, with a short board and with a long one
// scrolled to the player's row.
#include <gtest/gtest.h>

#include <filesystem>

#include "leaderboard/leaderboard_app.h"

namespace lumenta::testing {
namespace {

std::string screens_dir() {
    std::filesystem::create_directories(LUMENTA_LEADERBOARD_SCREENS_DIR);
    return LUMENTA_LEADERBOARD_SCREENS_DIR;
}

TEST(LeaderboardScreens, ShortAndLongBoardsLightAndDark) {
    struct Shot {
        bool dark;
        int rows;
        int own;
        const char* file;
    };
    const Shot shots[] = {{false, 3, 1, "leaderboard_3_light.png"},
                          {true, 3, 1, "leaderboard_3_dark.png"},
                          {false, 60, 41, "leaderboard_60_light.png"},
                          {true, 60, 41, "leaderboard_60_dark.png"}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        LeaderboardApp app({.dark = shot.dark});
        app.open();
        app.answer(LeaderboardApp::entries(shot.rows, shot.own));
        app.h().run("wait 200");
        ASSERT_EQ(app.state()["rows"].size(), static_cast<std::size_t>(shot.rows));
        app.h().run("shot " + screens_dir() + "/" + shot.file);
        EXPECT_TRUE(std::filesystem::exists(screens_dir() + "/" + shot.file));
    }
}

}  // namespace
}  // namespace lumenta::testing
