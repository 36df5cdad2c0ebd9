// The leaderboard scene over a fake backend: the request and its answer, the rows with the
// player's own, names from other players in every shape, empty and failed lists, the spinner,
// lists that arrive while the scene is hidden, the tabs, a long board and being offline.
#include <gtest/gtest.h>

#include "leaderboard/leaderboard_app.h"
#include "leaderboard/leaderboard_view.h"

namespace lumenta::testing {
namespace {

using nlohmann::json;

// Width the expected positions are worked out from: the header takes 0.9 of it, 288, and the name
// column runs from 0.25 to 0.7, that is 80 to 224.
constexpr float kW = 320;

// The answer is held back until the test gives it, so the scene can be looked at in both states:
// first the spinner alone, then the rows. The second half leaves and returns to show that a list
// once received is used again.
TEST(LeaderboardScene, AsksOnceForTheBoardAroundThePlayerAndDrawsItsRows) {
    LeaderboardApp app;
    app.open();
    const auto requests = app.leaderboard_requests();
    ASSERT_EQ(requests.size(), 1U);
    const HttpRequest& request = *app.http().request(requests[0]);
    // Both sides are compared as parsed JSON, so the order of the keys and the spacing of the body
    // don't matter.
    EXPECT_EQ(json::parse(request.body), (json{{"StatisticName", "defaultLeaderboard"},
                                               {"MaxResultsCount", 20},
                                               {"CharacterId", LeaderboardApp::kPlayerId}}));
    // Other headers may be present in any order; one pair with this name and value is enough.
    bool token = false;
    for (const auto& [name, value] : request.headers) {
        token = token || (name == "X-Authorization" && value == "tok-00A1");
    }
    EXPECT_TRUE(token);
    EXPECT_TRUE(app.state()["pending"]);
    EXPECT_NE(app.find("spinner"), nullptr);
    EXPECT_EQ(app.find("header"), nullptr) << "nothing drawn before the answer";

    // The second argument is the player's place counted from zero: 1 makes the second entry the
    // player's own, which the scene shows as rank 2.
    app.answer(LeaderboardApp::entries(3, 1));
    const json state = app.state();
    EXPECT_FALSE(state["pending"]);
    EXPECT_EQ(app.find("spinner"), nullptr);
    EXPECT_EQ(state["rows"],
              (json{{{"rank", "1"}, {"name", "Aurora1"}, {"score", "5000"}, {"own", false}},
                    {{"rank", "2"}, {"name", "Biscuit650"}, {"score", "4963"}, {"own", true}},
                    {{"rank", "3"}, {"name", "Cyra3"}, {"score", "4926"}, {"own", false}}}));
    // The player's row is bold, larger, in the highlight colour; the others in black.
    const auto names = app.texts("name");
    // Stops the test here if a row is missing, since the loop below indexes three names.
    ASSERT_EQ(names.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool own = i == 1;
        EXPECT_EQ(names[i]->style().bold, own);
        EXPECT_EQ(names[i]->style().size, own ? 16 : 15);
        EXPECT_EQ(names[i]->fill, (own ? LeaderboardView::kOwnColor : Color{0, 0, 0, 1}));
    }
    // Rows stand 25 apart from the area's top, in the three columns of the titles.
    const Rect first = app.find("row1")->content_bounds();
    // Row nodes are numbered from one, unlike the vectors returned by texts(), which start at
    // zero.
    const Rect second = app.find("row2")->content_bounds();
    EXPECT_FLOAT_EQ(second.y - first.y, 25);
    const Node* header = app.find("header");
    ASSERT_NE(header, nullptr);
    EXPECT_NEAR(header->content_bounds().width, 0.9F * kW, 0.1);
    EXPECT_EQ(app.texts("headerText").at(0)->text(), "Classic leaderboard");
    EXPECT_EQ(app.texts("title_score").at(0)->text(), "Score") << "without the colon";
    const Rect rank_title = app.texts("title_rank").at(0)->content_bounds();
    const Rect rank = app.texts("rank").at(0)->content_bounds();
    // The centres are compared, not the left edges, because the number and its title differ in
    // width. The centre is x plus half the width, and half a unit of rounding is allowed.
    EXPECT_NEAR(rank.x + rank.width / 2, rank_title.x + rank_title.width / 2, 0.5);

    app.h().tap("home", 800);
    EXPECT_EQ(app.h().dump()["scene"], "menu");
    app.open();
    // leaderboard_requests() lists the requests still waiting for an answer. The first one was
    // answered above, so an empty list here means that no new one was sent.
    EXPECT_TRUE(app.leaderboard_requests().empty()) << "a second visit sends nothing";
    // The backend's full record still holds the earlier requests, so the empty list above doesn't
    // come from a cleared record.
    EXPECT_EQ(app.http().requests().size() > 0, true);
    EXPECT_EQ(app.state()["rows"].size(), 3U);
}

// Each name goes through the whole path, from the raw text of the answer to the drawn node, and is
// then checked against the edges of its column. Broken entries follow the names, to show that one
// bad item doesn't cost the rest of the list.
TEST(LeaderboardScene, OtherPlayersNamesInAnyShapeStayInTheirColumn) {
    struct Case {
        const char* what;
        // Carries its own quotes where it is a JSON string, so that a bare 42 or null can stand in
        // the same place.
        std::string raw_name;  // spliced into the JSON text as it stands
        std::string shown;     // the text drawn; empty: only the bounds are checked
    };
    // Far wider than the column at any readable size, so the name has to be cut.
    const std::string huge(100000, 'W');
    // The order matters: the index becomes the entry's Position and so decides its rank, and the
    // huge name is looked up again by its index 2 further down.
    const std::vector<Case> cases = {
        {"plain", "\"Ana\"", "Ana"},
        {"invalid UTF-8", "\"Bad\xC3\x28\xFFname\"", ""},
        {"huge", "\"" + huge + "\"", ""},
        {"emoji", "\"Zo\xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\"", ""},
        {"right to left", "\"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\"",
         ""},
        {"override marks",
         "\"\xE2\x80\xAE"
         "evil\xE2\x80\xAC\"",
         "evil"},
        {"controls", "\"a\\u0000b\\nc\\u0007\"", "abc"},
        {"empty", "\"\"", "..."},
        {"spaces only", "\"   \"", "..."},
        {"not a text", "42", "..."},
        {"null", "null", "..."},
    };
    // The list is put together as text because the json library throws when asked to write out a
    // string with invalid UTF-8, which is one of the cases.
    std::string list = "[";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (i > 0) list += ",";
        // For the huge name, i = 2, this gives Position 2, StatValue 98 and PlayerId "P2"; the row
        // then shows rank 3.
        list += R"({"Position":)" + std::to_string(i) + R"(,"DisplayName":)" + cases[i].raw_name +
                R"(,"StatValue":)" + std::to_string(100 - i) + R"(,"Profile":{"PlayerId":"P)" +
                std::to_string(i) + "\"}}";
    }
    // Entries with missing or broken fields after them.
    list += R"(,{"DisplayName":"NoPlace","Profile":{"PlayerId":"X"}},"not an entry",)"
            R"({"Position":"7","DisplayName":"TextPlace","StatValue":1.5},)"
            R"({"Position":-3,"StatValue":1e300}])";
    LeaderboardApp app;
    app.open();
    app.answer_raw(200, R"({"code":200,"data":{"Leaderboard":)" + list + "}}");
    const json rows = app.state()["rows"];
    // Four items follow the 11 named cases, and one of them is a bare string, so 11 + 3 = 14 rows
    // are expected. The bad item leaves no gap: the entries after it move up by one.
    ASSERT_EQ(rows.size(), cases.size() + 3) << "the item that is no object is skipped";
    const auto names = app.texts("name");
    ASSERT_EQ(names.size(), rows.size());
    const float column_left = 0.25F * kW;
    const float column_right = 0.7F * kW;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Rect r = names[i]->content_bounds();
        EXPECT_GE(r.x, column_left);
        EXPECT_LE(r.x + r.width, column_right);
        // Holds for the empty and null names too, since a row without a usable name gets a
        // placeholder.
        EXPECT_FALSE(names[i]->text().empty());
        // Cases without an expected text depend on the font or on how bad bytes are replaced, so
        // for them only the bounds and a text that isn't empty are required.
        if (!cases[i].shown.empty()) {
            EXPECT_EQ(rows[i]["name"], cases[i].shown);
        }
        EXPECT_EQ(rows[i]["rank"], std::to_string(i + 1));
    }
    // These three bytes are the single ellipsis character. It tells a cut name from the
    // placeholder, which is three plain dots.
    EXPECT_NE(names[2]->text().find("\xE2\x80\xA6"), std::string::npos) << "a cut name ends in …";
    // The first entry after the named cases, index 11: its missing Position and StatValue both
    // show as NA, while its name is still used.
    const json& no_place = rows[cases.size()];
    EXPECT_EQ(no_place,
              (json{{"rank", "NA"}, {"name", "NoPlace"}, {"score", "NA"}, {"own", false}}));
    // A number given as text, "7", isn't converted, and neither is the fraction 1.5 rounded: both
    // count as unusable.
    EXPECT_EQ(rows[cases.size() + 1]["rank"], "NA");
    EXPECT_EQ(rows[cases.size() + 1]["score"], "NA");
    // A negative place is refused like a missing one, and a missing name gives the same
    // placeholder as an empty one.
    EXPECT_EQ(rows[cases.size() + 2]["rank"], "NA");
    EXPECT_EQ(rows[cases.size() + 2]["name"], "...");
}

// An empty list is a good answer and is kept; a failed request is not. The test takes one board
// through each case and then returns to see which of the two is asked for again.
TEST(LeaderboardScene, AnEmptyListShowsTheHeaderAndTitlesAndAFailedOneNeither) {
    LeaderboardApp app;
    app.open();
    app.answer(json::array());
    EXPECT_NE(app.find("header"), nullptr);
    EXPECT_EQ(app.texts("title_name").size(), 1U);
    // Compared with an empty array and not just by size, because a null value would also have size
    // zero.
    EXPECT_EQ(app.state()["rows"], json::array());
    EXPECT_NE(app.find("emptyHint"), nullptr);

    // The other board's answer is a failure: the screen says so, and draws no header.
    app.h().tap("tab_noWordList", 100);
    // The classic board's request has been answered, so the one waiting can only come from the
    // tab. The check also guards the index used next.
    ASSERT_EQ(app.leaderboard_requests().size(), 1U);
    EXPECT_EQ(json::parse(app.http().request(app.leaderboard_requests()[0])->body)["StatisticName"],
              "noWordList");
    app.answer_raw(503, "<html>busy</html>");
    EXPECT_TRUE(app.state()["failed"]);
    EXPECT_EQ(app.find("header"), nullptr);
    EXPECT_NE(app.find("unavailable"), nullptr);
    // Because a failure leaves no entry behind, the next visit to this tab has to ask again, as
    // checked below.
    EXPECT_EQ(app.h().utils().leaderboards().find("noWordList"), nullptr) << "nothing stored";
    // Leaving and coming back asks again. The menu always enters on the classic board.
    app.h().tap("home", 800);
    app.open();
    EXPECT_EQ(app.state()["leaderboard"], "defaultLeaderboard");
    // The kept classic list has no entries at all, so whether to ask depends on a list having been
    // stored and not on it having rows.
    EXPECT_TRUE(app.leaderboard_requests().empty()) << "the classic list is kept";
    app.h().tap("tab_noWordList", 100);
    EXPECT_EQ(app.leaderboard_requests().size(), 1U);
    // With nullopt none of the entries belongs to the player.
    app.answer(LeaderboardApp::entries(2, std::nullopt));
    EXPECT_EQ(app.state()["rows"].size(), 2U);
    // A good answer clears the failure left by the earlier visit.
    EXPECT_FALSE(app.state()["failed"]);
}

// One request outlives two visits: it is sent on the first, still out on the second, and answered
// while the menu is showing. The answer must be stored without bringing the scene back, and be
// used on the third visit.
TEST(LeaderboardScene, AListThatArrivesWhileTheSceneIsHiddenIsShownOnTheNextVisit) {
    LeaderboardApp app;
    app.open();
    ASSERT_EQ(app.leaderboard_requests().size(), 1U);
    app.h().tap("home", 800);
    ASSERT_EQ(app.h().dump()["scene"], "menu");
    // Back while the request is still out: no second request, the spinner again.
    app.open();
    // Still the request of the first visit; a second one here would fetch the same board twice.
    EXPECT_EQ(app.leaderboard_requests().size(), 1U);
    EXPECT_NE(app.find("spinner"), nullptr);
    app.h().tap("home", 800);
    app.answer(LeaderboardApp::entries(4, 3));
    EXPECT_EQ(app.h().dump()["scene"], "menu");
    // The list is stored when it arrives, not when the scene is shown; find() gives null for a
    // board with no stored list.
    ASSERT_NE(app.h().utils().leaderboards().find("defaultLeaderboard"), nullptr);
    // The scene is entered by the menu's button with a short wait of 10, so that the rows are seen
    // while it is still coming in.
    app.h().tap("cup", 10);
    EXPECT_EQ(app.state()["rows"].size(), 4U) << "drawn as the scene comes in";
    // The place given above was 3, counted from zero, so the last of the four rows is the
    // player's.
    EXPECT_TRUE(app.state()["rows"][3]["own"]);
    EXPECT_TRUE(app.leaderboard_requests().empty());
}

TEST(LeaderboardScene, ALongBoardIsScrolledToThePlayersRow) {
    LeaderboardApp app({.dark = true});
    app.open();
    // Sixty rows at 25 apart need about 1500 units of height, so the list has to scroll. Place 41
    // counted from zero is the node "row42".
    app.answer(LeaderboardApp::entries(60, 41));
    const json state = app.state();
    ASSERT_EQ(state["rows"].size(), 60U);
    EXPECT_GT(state["scroll"].get<float>(), 0);
    const Node* rows = app.find("rows");
    const Node* own = app.find("row42");
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(own, nullptr);
    const Rect area = rows->content_bounds();
    const Rect mine = own->content_bounds();
    // Visibility alone could hold for a row that is partly cut off, so the next lines also require
    // its whole height to lie between the top and bottom of the scrolled area.
    EXPECT_TRUE(own->effectively_visible());
    EXPECT_GE(mine.y, area.y);
    EXPECT_LE(mine.y + mine.height, area.y + area.height);
    EXPECT_FALSE(app.find("row1")->effectively_visible()) << "the top rows scrolled away";
    // Dark mode: other rows in white.
    EXPECT_EQ(app.texts("name").at(0)->fill, (Color{1, 1, 1, 1}));
    // The highlight colour is the same in light and dark mode; only the other rows change theirs.
    EXPECT_EQ(app.texts("name").at(41)->fill, LeaderboardView::kOwnColor);
}

// Both ways of asking for a board are tried without a connection: the menu's button, which must
// not leave the menu, and a tab for a board that has no stored list. A board already stored needs
// no connection.
TEST(LeaderboardScene, OfflineTheMenuAndTheTabsShowTheNoConnectionBox) {
    LeaderboardApp app;
    app.h().device().reachable = false;
    app.h().tap("cup", 800);
    EXPECT_EQ(app.h().dump()["scene"], "menu");
    EXPECT_EQ(app.h().dump()["overlay"], "levelEnd");
    // The box has to be closed before the menu can be used again.
    app.h().run("tap-id cancelMessage");
    app.h().run("wait 800");

    // The connection comes back just long enough to store the classic list, which the last step of
    // the test relies on.
    app.h().device().reachable = true;
    app.open();
    app.answer(LeaderboardApp::entries(3, std::nullopt));
    app.h().device().reachable = false;
    app.h().tap("tab_noWordList", 800);
    EXPECT_EQ(app.h().dump()["overlay"], "levelEnd");
    // The box shares its overlay name with other uses, so its text is checked as well, against the
    // localized string.
    EXPECT_EQ(app.h().overlay()["params"]["subHeader"],
              app.h().utils().returnLocalString("noConnection"));
    EXPECT_TRUE(app.leaderboard_requests().empty());
    // The refused tab must not leave the scene waiting for an answer that can't come.
    EXPECT_FALSE(app.state()["pending"]);
    // The classic board's list was kept: its tab shows it offline.
    app.h().run("tap-id cancelMessage");
    app.h().run("wait 800");
    app.h().tap("tab_defaultLeaderboard", 100);
    EXPECT_EQ(app.state()["rows"].size(), 3U);
}

}  // namespace
}  // namespace lumenta::testing
