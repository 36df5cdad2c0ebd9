// The game scene when the screen changes size: the state survives (the finds, the list, the
// score, a drag under the finger), wide screens put the board left and the list right, and
// a phone held upright keeps its own layout.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "game/game_layout.h"
#include "game/game_params.h"
#include "puzzle/word_search.h"
#include "support/app_harness.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::find_word;
using testing::start_in_game;
using testing::words_of;

// The first and last cells of `word` on the board of a game dump.
std::optional<std::pair<Cell, Cell>> cells_of(const nlohmann::json& state,
                                              const std::string& word) {
    // A word with no place in the dump comes back as nullopt, so a caller has to assert the result
    // before it reads the two cells.
    const std::optional<WordMark> m = testing::place_of_word(state, word);
    if (!m) return std::nullopt;
    return std::make_pair(m->start, m->end);
}

// The centre of a cell in content units, by the layout in a game dump.
Point centre_of(const nlohmann::json& state, Cell c) {
    const auto ts = state["tileSize"].get<float>();
    // Rows and columns count from 1, so the centre of a cell lies half a tile short of its number.
    // With a board left of 10 and tiles of 30, column 3 gives 10 + 2.5 x 30 = 85. The layout
    // values come from the dump passed in, so a point holds only for the screen size that dump was
    // taken at.
    return {state["boardLeft"].get<float>() + (static_cast<float>(c.col) - 0.5F) * ts,
            state["boardTop"].get<float>() + (static_cast<float>(c.row) - 0.5F) * ts};
}

// What must not change when the screen does.
nlohmann::json kept_part(const nlohmann::json& state) {
    nlohmann::json lines = state["board"]["lines"];
    // Layout name, tile size and board position are left out on purpose, because a resize is meant
    // to change them. Everything here is compared as one JSON value, so a single changed line or
    // button fails the test.
    return {{"rawPuzzle", state["rawPuzzle"]},
            {"rawList", state["rawList"]},
            {"score", state["score"]},
            {"wordButtons", state["wordButtons"]},
            {"wordsOnBoard", state["wordsOnBoard"]},
            {"lines", lines},
            {"wordsLeft", state["board"]["wordsLeft"]}};
}

// The dump's objects with one of these ids.
std::vector<nlohmann::json> objects_with_ids(const nlohmann::json& dump,
                                             const std::vector<std::string>& ids) {
    std::vector<nlohmann::json> out;
    for (const auto& o : dump["objects"]) {
        const auto id = o["id"].get<std::string>();
        // Only rectangles count, so an object of another kind that has a word as its id does not
        // add to the result. The matches keep the dump's order, not the order of the ids.
        if (o["kind"] == "rect") {
            for (const auto& want : ids) {
                if (id == want) out.push_back(o);
            }
        }
    }
    return out;
}

TEST(GameResize, AResizeMidDragKeepsTheFindsTheListTheScoreAndTheDrag) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    const auto words = words_of(h.state());
    // Words 0, 2 and then 1 are found below. A fourth word keeps the puzzle unfinished after that,
    // and since the last word of a list scores nothing, it also lets the third find raise the
    // score.
    ASSERT_GE(words.size(), 4U);
    ASSERT_TRUE(find_word(h, words[0]));
    // Word 1 is skipped so that an unfound word lies between two found ones; the found flags then
    // have to stay with the right buttons through the resize.
    ASSERT_TRUE(find_word(h, words[2]));
    h.run("wait 40");  // one frame for the texts
    const nlohmann::json portrait = h.state();
    ASSERT_EQ(portrait["layout"], "portrait");
    ASSERT_EQ(portrait["board"]["lines"].size(), 2U);

    // A finger goes down on the first letter of the next word and moves a little.
    const auto cells = cells_of(portrait, words[1]);
    ASSERT_TRUE(cells.has_value());
    const Point from = centre_of(portrait, cells->first);
    // The same id goes into all four touches, which is what ties the events before and after the
    // resize into one drag.
    constexpr std::int64_t kFinger = 77;
    h.engine().touch({kFinger, TouchPhase::kBegan, from.x, from.y, from.x, from.y});
    h.engine().touch({kFinger, TouchPhase::kMoved, from.x + 3, from.y + 3, from.x, from.y});
    h.run("wait 40");
    // The drag has to be open at this point, or the resize below would not happen in the middle of
    // one.
    ASSERT_EQ(h.state()["board"]["drags"], 1);

    h.run("resize 1280 720");
    const nlohmann::json wide = h.state();
    EXPECT_EQ(h.dump()["content"]["layout"], "landscape");
    EXPECT_EQ(wide["layout"], "landscape");
    // The dumps are compared whole, while the tile size checked below must differ. Together they
    // show that the screen was laid out anew and the game itself left alone.
    EXPECT_EQ(kept_part(wide), kept_part(portrait));
    EXPECT_EQ(wide["scoreText"], portrait["scoreText"]);
    EXPECT_EQ(wide["board"]["drags"], 1);
    EXPECT_GT(wide["tileSize"].get<float>(), portrait["tileSize"].get<float>());

    // The same finger ends on the word's last letter where the new layout put it: a find.
    const Point to = centre_of(wide, cells->second);
    // The start point handed over is still the portrait one, which need not lie on the same cell
    // in the wide layout. The find therefore depends on the drag having kept its first cell across
    // the resize.
    h.engine().touch({kFinger, TouchPhase::kMoved, to.x, to.y, from.x, from.y});
    h.engine().touch({kFinger, TouchPhase::kEnded, to.x, to.y, from.x, from.y});
    h.run("wait 40");
    const nlohmann::json found = h.state();
    EXPECT_EQ(found["board"]["lines"].size(), 3U);
    // Buttons stand in the same order as the words, so index 1 is the word the finger was dragging
    // over.
    EXPECT_TRUE(found["wordButtons"][1]["found"]);
    EXPECT_GT(found["score"].get<int>(), portrait["score"].get<int>());

    // Back to the phone: its own layout again, to the unit.
    h.run("resize 720 1280");
    const nlohmann::json back = h.state();
    EXPECT_EQ(back["layout"], "portrait");
    for (const char* key : {"tileSize", "boardLeft", "boardTop", "listColumns"}) {
        // The values are compared exactly, with no tolerance. A layout worked out from the screen
        // size gives the same numbers again, whereas one scaled from the previous layout could
        // drift.
        EXPECT_EQ(back[key], portrait[key]) << key;
    }
    EXPECT_EQ(back["board"]["lines"].size(), 3U);
    // One rectangle per word after two resizes: a button left over from an earlier layout would
    // raise the count, and a lost one would lower it.
    EXPECT_EQ(objects_with_ids(h.dump(), words).size(), words.size());
    EXPECT_TRUE(h.errors().empty()) << h.errors();
}

TEST(GameResize, AMarkedTileStaysMarkedAndTheSecondTapFindsTheWordInTheNewLayout) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    const nlohmann::json before = h.state();
    const auto words = words_of(before);
    // The cells are read once, before the resize. Only their points on the screen are worked out
    // again, since a word's row and column do not depend on the layout.
    const auto cells = cells_of(before, words[0]);
    ASSERT_TRUE(cells.has_value());
    const Point first = centre_of(before, cells->first);
    h.run("tap " + std::to_string(first.x) + " " + std::to_string(first.y));
    // A tap on one cell, without a drag, leaves that tile marked as the first end of a word. If it
    // were not marked here, the second tap would have nothing to complete.
    ASSERT_FALSE(h.state()["board"]["markedTile"].is_null());

    h.run("resize 2048 1536");
    const nlohmann::json wide = h.state();
    EXPECT_EQ(wide["board"]["markedTile"]["row"], cells->first.row);
    EXPECT_EQ(wide["board"]["markedTile"]["col"], cells->first.col);
    // This centre comes from the wide dump; the portrait one would put the tap at the old position
    // of the cell.
    const Point last = centre_of(wide, cells->second);
    h.run("tap " + std::to_string(last.x) + " " + std::to_string(last.y));
    EXPECT_TRUE(h.state()["wordButtons"][0]["found"]);
    // A single line shows that the two taps, one before and one after the resize, made one find.
    EXPECT_EQ(h.state()["board"]["lines"].size(), 1U);
}

TEST(GameResize, TheStripAndTheKeyboardCursorShowWhatTheyShowedBefore) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    h.run("key right");
    h.run("key down");
    const nlohmann::json before = h.state();
    // Both values must hold something before the resize, because two nulls or two empty texts
    // would also compare equal in the loop.
    ASSERT_FALSE(before["cursor"].is_null());
    ASSERT_FALSE(before["levelText"].get<std::string>().empty());
    // Both sizes are compared with the same first dump. The second turns the screen upright again,
    // so anything lost on the way out would still show on the way back.
    for (const char* size : {"resize 1280 720", "resize 720 1280"}) {
        SCOPED_TRACE(size);
        h.run(size);
        const nlohmann::json after = h.state();
        EXPECT_EQ(after["cursor"], before["cursor"]);
        EXPECT_EQ(after["levelText"], before["levelText"]);
        EXPECT_EQ(after["revealCount"], before["revealCount"]);
        EXPECT_EQ(after["videoIcon"], before["videoIcon"]);
        EXPECT_EQ(after["scoreText"], before["scoreText"]);
    }
    // The rebuilt strip's reveal controls still answer.
    h.tap("solveWord");
    EXPECT_FALSE(h.dump()["overlay"].is_null());
}

TEST(GameResize, TheLevelCompleteBoxStaysOverTheFinishedBoardThroughAResize) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    const auto words = words_of(h.state());
    // Finding every word is what ends the puzzle, posts the score and opens the box that the
    // resize is then tried on.
    for (const std::string& w : words) ASSERT_TRUE(find_word(h, w)) << w;
    h.run("wait 500");
    ASSERT_EQ(h.dump()["overlay"], "defaultv2");
    const nlohmann::json box = h.overlay();
    const nlohmann::json done = h.state();

    h.run("resize 1920 1080");
    EXPECT_EQ(h.dump()["overlay"], "defaultv2");
    const nlohmann::json wide_box = h.overlay();
    EXPECT_EQ(wide_box["params"], box["params"]);
    // Buttons are compared by number only, since their positions move with the layout. The box's
    // params have to match in full.
    EXPECT_EQ(wide_box["buttons"].size(), box["buttons"].size());
    EXPECT_EQ(kept_part(h.state()), kept_part(done));
    EXPECT_TRUE(h.state()["scorePosted"]);

    // Its play button, where it is now, starts the next level.
    h.run("tap-id play");
    h.run("wait 600");
    EXPECT_EQ(h.dump()["overlay"], nullptr);
    EXPECT_NE(h.state()["rawPuzzle"], done["rawPuzzle"]);
    // The game was entered upright, so a landscape next level shows that a new puzzle takes the
    // current screen's layout and not the one the scene started with.
    EXPECT_EQ(h.state()["layout"], "landscape");
}

TEST(GameResize, WideScreensPutTheBoardLeftAndTheListRightInsideTheWindow) {
    struct Case {
        int width;
        int height;
        const char* layout;
    };
    // The last case has the same two sides as the third, turned upright. It gets the tablet
    // layout, with the list below the board, so the shape decides and not the size alone.
    const Case cases[] = {
        {1280, 720, "landscape"}, {1920, 1080, "landscape"}, {2048, 1536, "landscape"},
        {2560, 720, "landscape"}, {1536, 2048, "tablet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The app starts at this size instead of being resized to it, which covers the first
        // layout a scene builds.
        AppHarness h(c.width, c.height);
        start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
        const nlohmann::json dump = h.dump();
        const nlohmann::json& s = dump["state"];
        ASSERT_EQ(s["layout"], c.layout);
        // The limits are the visible size in content units, the same units as the object
        // positions, and not the window's pixels.
        const auto w = dump["content"]["visibleWidth"].get<float>();
        const auto hgt = dump["content"]["visibleHeight"].get<float>();
        const auto ts = s["tileSize"].get<float>();
        // A classic board is ten tiles square. At x 20 with tiles of 40 its right edge is 20 + 400
        // = 420, and in landscape every button must begin beyond that.
        const Rect board{s["boardLeft"].get<float>(), s["boardTop"].get<float>(), 10 * ts, 10 * ts};
        EXPECT_GE(board.x, 0);
        EXPECT_LE(board.right(), w);
        EXPECT_LE(board.bottom(), hgt);
        // Larger tiles than a phone's, and letters that grow with them.
        EXPECT_GE(ts, 28);
        const auto words = words_of(s);
        const auto buttons = objects_with_ids(dump, words);
        // Without this count the loop below could pass with buttons missing, or with none at all.
        ASSERT_EQ(buttons.size(), words.size());
        for (const auto& b : buttons) {
            SCOPED_TRACE(b["id"].get<std::string>());
            const Rect r{b["x"].get<float>(), b["y"].get<float>(), b["width"].get<float>(),
                         b["height"].get<float>()};
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.right(), w);
            // The list may begin up to one tile above the board, but no higher.
            EXPECT_GE(r.y, board.y - ts);
            EXPECT_LE(r.bottom(), hgt);
            if (std::string(c.layout) == "landscape") {
                EXPECT_GT(r.x, board.right());
            } else {
                EXPECT_GT(r.y, board.bottom());
            }
        }
        // The top strip runs across the whole width.
        for (const auto& o : dump["objects"]) {
            if (o["id"] == "progressText") {
                EXPECT_LE(o["x"].get<float>() + o["width"].get<float>(), w);
            }
        }
    }
}

TEST(GameResize, APhoneHeldUprightKeepsItsOwnLayout) {
    // Every upright phone shape takes the phone's layout unchanged.
    const std::pair<int, int> phones[] = {{720, 1280}, {1080, 1920}, {1080, 2400},
                                          {640, 960},  {750, 1334},  {1170, 2532}};
    for (const auto& [pw, ph] : phones) {
        SCOPED_TRACE(std::to_string(pw) + "x" + std::to_string(ph));
        const ContentArea area = ContentArea::for_screen(pw, ph);
        // The squarest phone here is 640x960, at 960 / 640 = 1.5, and it still counts as portrait.
        // The 1536x2048 tablet of the test above is at about 1.33.
        ASSERT_EQ(area.form(), ScreenForm::kPortrait);
        for (const GameKind kind : {GameKind::kWithList, GameKind::kNoList}) {
            const GameLayout phone =
                GameLayout::compute(kind, area.visible_width, area.visible_height, area.safe_top);
            // compute gives the phone's layout directly, while for_screen first chooses by the
            // shape of the area. On an upright phone both ways must meet in the same numbers.
            const GameLayout used = GameLayout::for_screen(kind, area);
            EXPECT_EQ(used.tile_size, phone.tile_size);
            EXPECT_EQ(used.board_left, phone.board_left);
            EXPECT_EQ(used.board_top, phone.board_top);
            EXPECT_EQ(used.button_base, phone.button_base);
            // The start of the list depends on how many words it holds. With the most words it can
            // hold, it begins exactly at the phone's button base.
            EXPECT_EQ(used.list_base(GameLayout::kMostWords), phone.button_base);
            // These fixed numbers pin the phone's look. A change that altered compute and
            // for_screen alike would pass the comparisons above but fail here.
            EXPECT_EQ(used.list_columns, 3);
            EXPECT_EQ(used.letter_size, 25);
            EXPECT_EQ(used.line_width, 20);
        }
    }
}

TEST(GameResize, ANoListGameOnAWideScreenCentresItsTallBoard) {
    AppHarness h(1280, 720);
    start_in_game(h, {"en", GameType::kNoList, 0, std::nullopt});
    const nlohmann::json dump = h.dump();
    const nlohmann::json& s = dump["state"];
    const auto w = dump["content"]["visibleWidth"].get<float>();
    const auto ts = s["tileSize"].get<float>();
    EXPECT_EQ(s["rows"], 15);
    // Five tiles are half of the ten columns, so this is the middle of the board. With a width of
    // 1000 and tiles of 40, the board has to start at 300, within one unit.
    EXPECT_NEAR(s["boardLeft"].get<float>() + 5 * ts, w / 2, 1);
    // Fifteen rows make the height the tight side on a wide screen, so the tiles must be small
    // enough for the last row to fit.
    EXPECT_LE(s["boardTop"].get<float>() + 15 * ts, dump["content"]["visibleHeight"].get<float>());
}

}  // namespace
}  // namespace lumenta
