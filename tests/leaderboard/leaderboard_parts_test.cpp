// The parts under the leaderboard scene: reading lists from answers, the rows' texts, names
// cut to a column, the store and its events, and the score post with the platform services.
#include <gtest/gtest.h>

#include "account/leaderboards.h"
#include "base/memory_file_system.h"
#include "helpers/scores.h"
#include "leaderboard/fitted_text.h"
#include "leaderboard/leaderboard_rows.h"
#include "services/saved_data.h"

namespace lumenta {
namespace {

using nlohmann::json;
namespace list = leaderboard_list;

TEST(LeaderboardList, BodiesWithoutAListGiveNone) {
    // The oversized body holds a proper empty list and is valid JSON, so only its 2 MiB of filler
    // can be the reason to refuse it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not JSON", "<html>"},
        {"not an object", "[1,2]"},
        {"no data", R"({"code":200})"},
        {"data not an object", R"({"data":[]})"},
        {"no Leaderboard", R"({"data":{}})"},
        {"Leaderboard not a list", R"({"data":{"Leaderboard":{}}})"},
        {"too deep", std::string(200, '[') + std::string(200, ']')},
        {"too big", R"({"data":{"Leaderboard":[]},"x":")" + std::string(2 << 20, 'a') + "\"}"},
    };
    for (const auto& [what, body] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(list::list_of_body(body), std::nullopt);
    }
    // An empty list is a real answer and must stay distinct from no list at all.
    EXPECT_EQ(list::list_of_body(R"({"data":{"Leaderboard":[]}})"),
              std::vector<LeaderboardEntry>{});
}

TEST(LeaderboardList, ReadsEveryFieldAndRepairsBrokenText) {
    // The stray byte in the name is replaced by the three bytes \xEF\xBF\xBD while the letters
    // around it stay, and 12.0 is read as the whole number 12. The second entry has only a numeric
    // id, which is dropped without losing the entry.
    const auto got = list::list_of_body(
        "{\"data\":{\"Leaderboard\":[{\"Position\":4,\"DisplayName\":\"J\xFFo\",\"StatValue\":"
        "12.0,\"Profile\":{\"PlayerId\":\"A1\"}},{\"Profile\":{\"PlayerId\":7}}]}}");
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 2U);
    EXPECT_EQ((*got)[0], (LeaderboardEntry{4, "J\xEF\xBF\xBDo", 12, "A1"}));
    EXPECT_EQ((*got)[1], LeaderboardEntry{}) << "an id that is no text is none";

    // A list longer than the limit is cut to it, not refused.
    json many = json::array();
    for (int i = 0; i < 500; ++i) many.push_back({{"Position", i}});
    EXPECT_EQ(list::entries_of(many).size(), list::kMaxEntries);
}

TEST(LeaderboardList, NamesAreCleanedAndCut) {
    // One literal is split before "abc" because a, b and c are hex digits and would be read as
    // part of the escape. The zero character is added on its own, since a string built from a
    // literal would end there.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ana", "Ana"},
        {"  Ana  ", "Ana"},
        {"a\xC3", "a\xEF\xBF\xBD"},
        {"\xE2\x80\xAE"
         "abc\xE2\x81\xA6x\xE2\x81\xA9",
         "abcx"},
        {std::string("tab\tnl\nnul") + '\0' + "del\x7F", "tabnlnuldel"},
        {"\xC2\x85x", "x"},
        {std::string(100, 'n'), std::string(list::kMaxNameChars, 'n')},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "\xF0\x9F\x91\x8D"},
    };
    for (const auto& [raw, clean] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(list::clean_name(raw), clean);
    }
}

TEST(LeaderboardRows, ShowPlacesFromOneNamesOrDotsAndScoresOrNa) {
    // Place 0 is shown as "1". The largest 64-bit place cannot be raised by one without overflow,
    // so it shows "NA" like a missing one. A missing name becomes dots, and a negative score is
    // shown as it is.
    const std::vector<LeaderboardEntry> entries = {
        {0, "Ana", 300, "P1"},
        {1, std::nullopt, 200, "ME"},
        {std::nullopt, "Bo", std::nullopt, std::nullopt},
        {INT64_MAX, "Big", -5, "P3"},
    };
    // The own row is found by player id, not by name: the entry for "ME" has no name and is still
    // marked.
    const auto rows = rows_of(entries, std::string("ME"));
    EXPECT_EQ(rows, (std::vector<LeaderboardRow>{{"1", "Ana", "300", false},
                                                 {"2", "...", "200", true},
                                                 {"NA", "Bo", "NA", false},
                                                 {"NA", "Big", "-5", false}}));
    EXPECT_EQ(own_row(rows), 1U);
    EXPECT_EQ(own_row(rows_of(entries, std::nullopt)), std::nullopt) << "not signed in";
    // An entry without an id must not match an empty own id, or a stranger's row would be marked
    // as the player's.
    EXPECT_EQ(own_row(rows_of({{0, "x", 1, std::nullopt}}, std::string())), std::nullopt);
}

// Every character is as wide as the style's size times its byte count, so cuts are exact.
class ByteMeasurer final : public TextMeasurer {
  public:
    TextSize measure(const TextStyle& style, const std::string& utf8) override {
        ++calls;
        return {style.size * static_cast<float>(utf8.size()) / 3, style.size};
    }
    // Counts the measurements, so a test can tell how many tries a cut needed.
    int calls = 0;
};

TEST(FittedText, KeepsWhatFitsAndCutsTheRestWithAnEllipsis) {
    ByteMeasurer m;
    TextStyle style;
    style.size = 3;  // one unit per byte; "…" is three
    EXPECT_EQ(fitted_text(m, style, "short", 10), "short");
    // The ellipsis takes 3 of the 10 units, which leaves 7 for letters.
    EXPECT_EQ(fitted_text(m, style, "abcdefghijkl", 10), "abcdefg\xE2\x80\xA6");
    // Three units are left beside the ellipsis, enough for "ab" and the space, and the space is
    // then dropped.
    EXPECT_EQ(fitted_text(m, style, "ab cdefghijkl", 6), "ab\xE2\x80\xA6") << "no space before";
    // Five units are left and each character takes two, so two fit and the odd unit stays unused.
    EXPECT_EQ(fitted_text(m, style, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 8),
              "\xC3\xA9\xC3\xA9\xE2\x80\xA6")
        << "whole characters only";
    // Even where the ellipsis is wider than the column it is still returned, so the result is not
    // empty.
    EXPECT_EQ(fitted_text(m, style, "abcdef", 1), "\xE2\x80\xA6");
    // The cuts above were counted too, so the count starts again for this one.
    m.calls = 0;
    fitted_text(m, style, std::string(list::kMaxNameChars, 'x'), 10);
    EXPECT_LE(m.calls, 8) << "halving, not one measure per character";
}

TEST(LeaderboardStore, StoresUnderTheNameAndAnnouncesEachListAndEachFailure) {
    EventDispatcher events;
    std::vector<json> heard;
    // The handler writes to the list declared before the subscription, which therefore outlives
    // it.
    EventSubscription s = events.subscribe(AppEventName::kLeaderboard,
                                           [&](const AppEvent& e) { heard.emplace_back(e); });
    Leaderboards boards(events);
    boards.set_pending("noWordList");
    EXPECT_TRUE(boards.pending("noWordList"));
    boards.store("noWordList", {{0, "A", 1, "P"}});
    // Storing a list also ends the pending state, with no separate call.
    EXPECT_FALSE(boards.pending("noWordList"));
    // A board that was never stored gives null, whereas a stored empty list gives a pointer to an
    // empty list, as checked below.
    EXPECT_EQ(boards.find("defaultLeaderboard"), nullptr);
    ASSERT_NE(boards.find("noWordList"), nullptr);
    boards.store("noWordList", {});
    EXPECT_TRUE(boards.find("noWordList")->empty()) << "an empty list replaces the earlier";
    boards.set_pending("defaultLeaderboard");
    // A failure ends the pending state as well, but leaves no list behind.
    boards.fail("defaultLeaderboard");
    EXPECT_FALSE(boards.pending("defaultLeaderboard"));
    EXPECT_EQ(boards.find("defaultLeaderboard"), nullptr);
    // The error flag travels as the text "true" or "false", not as a JSON boolean, and the status
    // stays "ready" after a failure too.
    const json ready = {{"name", "leaderboard"},
                        {"leaderboardName", "noWordList"},
                        {"type", "init"},
                        {"status", "ready"},
                        {"isError", "false"}};
    json failed = ready;
    failed["leaderboardName"] = "defaultLeaderboard";
    failed["isError"] = "true";
    // Three events for two stores and one failure, in that order; marking a board as pending
    // announces nothing.
    EXPECT_EQ(heard, (std::vector<json>{ready, ready, failed}));
}

// A platform leaderboard service that records what it is given.
class RecordingLeaderboard final : public PlatformLeaderboard {
  public:
    // Keeps each submission in order, repeats and lower scores included.
    void submit_score(const std::string& id, std::int64_t score) override {
        submitted.emplace_back(id, score);
    }
    void show_leaderboards() override { ++shown; }
    std::vector<std::pair<std::string, std::int64_t>> submitted;
    int shown = 0;
};

TEST(ScorePost, EveryScoreGoesToThePlatformAndTheBackendAndOnlyABetterOneIsKept) {
    GameSettings settings;
    // Fatal on failure, because the cases below depend on this mapping. The no-list board is given
    // an "ios" name only.
    ASSERT_TRUE(GameSettings::parse(R"({"colors":{},"gameServicesMapping":{
        "defaultLeaderboard":{"ios":"gc.classic","google":"pg.classic"},
        "noWordList":{"ios":"gc.nolist"}}})",
                                    settings)
                    .ok());
    struct Case {
        const char* platform;
        std::vector<std::pair<std::string, std::int64_t>> game_center;
        std::vector<std::pair<std::string, std::int64_t>> play_games;
        bool shows_own_screen;
    };
    const std::vector<Case> cases = {
        {"ios", {{"gc.classic", 120}, {"gc.classic", 90}, {"gc.nolist", 0}}, {}, true},
        // The no-list board has no Play Games identifier: that post is skipped there.
        {"google", {}, {{"pg.classic", 120}, {"pg.classic", 90}}, true},
        {"amazon", {}, {}, false},
        {"other", {}, {}, false},
        {"simulator", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        MemoryFileSystem files;
        SavedData saved(files, "docs");
        RecordingLeaderboard game_center;
        RecordingLeaderboard play_games;
        std::vector<std::pair<std::string, int>> backend;
        // Both services are passed on each platform, so the platform name alone decides which one
        // is used. That is why "amazon" expects no submissions although the services are there.
        Scores scores(saved, {.platform = c.platform,
                              .settings = &settings,
                              .services = {&game_center, &play_games},
                              .update_score = [&](std::string_view board, int score) {
                                  // The board name arrives as a view and is stored as a string of
                                  // its own, so the record does not depend on the caller's text.
                                  backend.emplace_back(board, score);
                              }});
        EXPECT_TRUE(scores.postScore(120, "defaultLeaderboard"));
        // The return value only tells whether the local best rose: 90 after 120 gives false, yet
        // it is among the scores sent on.
        EXPECT_FALSE(scores.postScore(90, "defaultLeaderboard"));
        // A board without a saved best counts as 0, and 0 does not beat that, so nothing is
        // written for it.
        EXPECT_FALSE(scores.postScore(0, "noWordList"));
        EXPECT_EQ(saved.getValue("defaultLeaderboard"), SavedValue(120));
        EXPECT_EQ(saved.getValue("noWordList"), std::nullopt) << "a first score of 0 is not kept";
        // The backend gets the three scores on all five platforms, under the game's own board
        // names rather than the mapped ones.
        EXPECT_EQ(backend,
                  (std::vector<std::pair<std::string, int>>{
                      {"defaultLeaderboard", 120}, {"defaultLeaderboard", 90}, {"noWordList", 0}}));
        EXPECT_EQ(game_center.submitted, c.game_center);
        EXPECT_EQ(play_games.submitted, c.play_games);
        EXPECT_EQ(scores.show_platform_leaderboards(), c.shows_own_screen);
        // Adding both counters checks that one service at most was opened, and none where the call
        // returned false.
        EXPECT_EQ(game_center.shown + play_games.shown, c.shows_own_screen ? 1 : 0);
    }
    // A phone build without the service shows the game's own screen.
    MemoryFileSystem files;
    SavedData saved(files, "docs");
    // With no services and no backend callback, a post still has to keep the local best.
    Scores bare(saved,
                {.platform = "ios", .settings = &settings, .services = {}, .update_score = {}});
    EXPECT_TRUE(bare.postScore(5, "defaultLeaderboard"));
    EXPECT_FALSE(bare.show_platform_leaderboards());
}

TEST(ScorePost, TheMappingMustBeTablesOfTexts) {
    // Each text has the same valid colour table as the settings that parse above, so the refusal
    // comes from the mapping: a list instead of a table, a text instead of a board's table, and a
    // number instead of a name.
    const char* bad[] = {
        R"({"colors":{},"gameServicesMapping":[]})",
        R"({"colors":{},"gameServicesMapping":{"defaultLeaderboard":"x"}})",
        R"({"colors":{},"gameServicesMapping":{"defaultLeaderboard":{"ios":3}}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Fresh settings for each text, so nothing from one parse can affect the next.
        GameSettings settings;
        EXPECT_FALSE(GameSettings::parse(text, settings).ok());
    }
}

}  // namespace
}  // namespace lumenta
