// Pictures for people: the leaderboard light and dark, with a short board and with a long one
// scrolled to the player's row.
#include <gtest/gtest.h>

#include <filesystem>

#include "leaderboard/leaderboard_app.h"

namespace lumenta::testing {
namespace {

// Creating the directory does nothing when it already exists, so this can be called for each
// picture.
std::string screens_dir() {
    std::filesystem::create_directories(LUMENTA_LEADERBOARD_SCREENS_DIR);
    return LUMENTA_LEADERBOARD_SCREENS_DIR;
}

// The pictures are for looking at. The test itself checks only that the rows were there when the
// picture was taken and that a file exists afterwards.
TEST(LeaderboardScreens, ShortAndLongBoardsLightAndDark) {
    struct Shot {
        bool dark;
        int rows;
        // The player's place counted from zero: 1 is the second row, 41 the forty-second.
        int own;
        const char* file;
    };
    const Shot shots[] = {{false, 3, 1, "leaderboard_3_light.png"},
                          {true, 3, 1, "leaderboard_3_dark.png"},
                          {false, 60, 41, "leaderboard_60_light.png"},
                          {true, 60, 41, "leaderboard_60_dark.png"}};
    // Each picture gets a new app, so no stored list or scroll position carries over from the one
    // before.
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        LeaderboardApp app({.dark = shot.dark});
        app.open();
        app.answer(LeaderboardApp::entries(shot.rows, shot.own));
        app.h().run("wait 200");
        // Comes before the picture, so a board with missing rows ends the test and isn't drawn.
        ASSERT_EQ(app.state()["rows"].size(), static_cast<std::size_t>(shot.rows));
        app.h().run("shot " + screens_dir() + "/" + shot.file);
        EXPECT_TRUE(std::filesystem::exists(screens_dir() + "/" + shot.file));
    }
}

// Names of other players in every shape, each kept to its column.
TEST(LeaderboardScreens, NamesFromOtherPlayers) {
    // These are put between quotes in the JSON text as they stand, so a name added here must not
    // contain a quote or a backslash unless it is escaped.
    const std::vector<std::string> names = {
        "Zo\xC3\xAB \xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
        "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        "\xE5\xB0\x8F\xE6\x98\x8E\xE3\x81\x95\xE3\x82\x93",
        "Maximilian-Alexander von Hohenberg",
        std::string(40, 'W'),
        "Bad\xC3\x28\xFFname",
        "",
        "\xE2\x80\xAE"
        "desrever\xE2\x80\xAC",
    };
    std::string list = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += ",";
        // Scores fall by 20 a row, from 900 to 740 for the ninth name. The index is cast to int so
        // that the subtraction is signed; an unsigned one would wrap round once there were more
        // than 46 names.
        list += R"({"Position":)" + std::to_string(i) + R"(,"DisplayName":")" + names[i] +
                R"(","StatValue":)" + std::to_string(900 - 20 * static_cast<int>(i)) +
                R"(,"Profile":{"PlayerId":"P)" + std::to_string(i) + R"("}})";
    }
    list += "]";
    LeaderboardApp app;
    app.open();
    app.answer_raw(200, R"({"code":200,"data":{"Leaderboard":)" + list + "}}");
    app.h().run("wait 200");
    // Even the empty name and the one with invalid bytes must give a row; how each looks is left
    // to the picture.
    ASSERT_EQ(app.state()["rows"].size(), names.size());
    app.h().run("shot " + screens_dir() + "/leaderboard_names.png");
}

}  // namespace
}  // namespace lumenta::testing
