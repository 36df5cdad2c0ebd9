// The game session: what each find scores, when the score is due, the posted flag, and what
// carries over between puzzles, entries and levels.
#include "game/game_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumenta {
namespace {

TEST(GameSession, EachFindScoresByTheRulesAndTellsWhenTheScoreIsDue) {
    struct Find {
        const char* word;
        int points;
        // The count after the find, which is also the factor the points are reckoned with. It may
        // fall below zero in a game without a list.
        int words_left;
        bool must_post;
    };
    struct Case {
        const char* name;
        std::optional<GameType> type;
        int stars;
        int words_on_board;
        std::vector<Find> finds;
    };
    // With a list, points are (11 - letters) x words left, plus a tenth per star, rounded up: 63 x
    // 1.2 = 75.6 gives 76. For "casita" 5 x 10 x 1.1 lands just above 55 in floating point, hence
    // 56. "pájaro" has 6 letters in 7 bytes, so 5 x 1 = 5, where bytes would give 4. Without a
    // list the length itself counts: 10 letters x 1 = 10.
    const Case cases[] = {
        {"worked example: (11 - 4) x 9", GameType::kClassic, 0, 10, {{"gato", 63, 9, false}}},
        {"two stars: 63 x 1.2 rounds up", GameType::kClassic, 2, 10, {{"gato", 76, 9, false}}},
        {"one star on 5 x 10 is just above 55",
         GameType::kClassic,
         1,
         11,
         {{"casita", 56, 10, false}}},
        {"ten stars double", GameType::kClassic, 10, 11, {{"casita", 100, 10, false}}},
        {"stars below 0 count as none", GameType::kClassic, -3, 10, {{"gato", 63, 9, false}}},
        {"a game without a type has a list", std::nullopt, 0, 10, {{"gato", 63, 9, false}}},
        {"the badge's type has a list", GameType::kLastPlayed, 0, 10, {{"gato", 63, 9, false}}},
        {"letters are characters, not bytes", GameType::kClassic, 0, 2, {{"pájaro", 5, 1, false}}},
        {"8 x 1 x 1.3 rounds up; the last word of a list scores nothing, the board posts",
         GameType::kClassic,
         3,
         2,
         {{"sol", 11, 1, false}, {"luna", 0, 0, false}}},
        {"no list: long words are worth more, the count running out posts",
         GameType::kNoList,
         0,
         2,
         {{"murcielago", 10, 1, false}, {"sol", 0, 0, true}}},
        {"no list past the end of the count: nothing scored, still due",
         GameType::kNoList,
         2,
         1,
         {{"luna", 0, 0, true}, {"mesa", 0, -1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new session, because the score carries over from one puzzle to the
        // next.
        GameSession session;
        session.enter("es", c.type, c.stars);
        session.start_puzzle(c.words_on_board);
        int score = 0;
        for (const Find& f : c.finds) {
            SCOPED_TRACE(f.word);
            EXPECT_EQ(session.found(f.word), f.points);
            score += f.points;
            EXPECT_EQ(session.score(), score);
            EXPECT_EQ(session.wordsOnBoard(), f.words_left);
            // With a list this stays false even when no words are left, as there the board does
            // the posting.
            EXPECT_EQ(session.must_post_now(), f.must_post);
        }
    }
}

TEST(GameSession, TheScoreIsPostedOncePerPuzzle) {
    GameSession session;
    session.enter("fr", GameType::kNoList, 0);
    EXPECT_EQ(session.leaderboard(), "noWordList");
    session.start_puzzle(1);
    EXPECT_FALSE(session.scorePosted());
    // The only word is found, which takes the count from 1 to 0 and makes the score due.
    session.found("chat");
    ASSERT_TRUE(session.must_post_now());

    session.mark_posted();
    EXPECT_TRUE(session.scorePosted());
    EXPECT_FALSE(session.must_post_now()) << "posted: nothing more is due";
    // The count now goes to -1. The posted flag is what keeps the score from being due a second
    // time.
    session.found("chien");
    EXPECT_FALSE(session.must_post_now()) << "a second drop below 1 posts nothing more";
    EXPECT_TRUE(session.scorePosted());

    session.start_puzzle(3);
    EXPECT_FALSE(session.scorePosted()) << "a new puzzle opens posting again";
    EXPECT_FALSE(session.must_post_now());
}

TEST(GameSession, TheScoreCarriesOverUntilTheNextLevel) {
    GameSession session;
    // These are the values of a session that has not been entered yet.
    EXPECT_EQ(session.language(), "es");
    EXPECT_EQ(session.gameType(), GameType::kClassic);
    EXPECT_EQ(session.leaderboard(), "defaultLeaderboard");
    EXPECT_EQ(session.reveals(), 1);

    session.enter("en", GameType::kClassic, 2);
    session.start_puzzle(10);
    const int first = session.found("gato");
    ASSERT_GT(first, 0);

    // Left for the menu, then a game without a type: the score is held and grows.
    session.enter("en", std::nullopt, 0);
    // Starting a puzzle sets a new word count but leaves the score alone; only the next level
    // clears it.
    session.start_puzzle(10);
    EXPECT_EQ(session.score(), first);
    EXPECT_EQ(session.wordsOnBoard(), 10);
    EXPECT_FALSE(session.gameType().has_value());
    const int second = session.found("gato");
    EXPECT_EQ(session.score(), first + second);

    // The caller supplies the new level. Language and game type are kept, so no new entry is
    // needed.
    session.next_level(4);
    EXPECT_EQ(session.score(), 0);
    EXPECT_EQ(session.level(), 4);
    EXPECT_EQ(session.language(), "en") << "the game stays for the next level";
    // The stars are those of the latest entry, which had none, and not the two of the first.
    EXPECT_EQ(session.starNumber(), 0);

    session.enter("en", GameType::kNoList, 1);
    EXPECT_EQ(session.level(), 4) << "same language, same level";
    // A level belongs to a language, so changing the language clears it, while a change of game
    // type alone, as above, does not.
    session.enter("it", GameType::kNoList, 1);
    EXPECT_EQ(session.level(), std::nullopt) << "another language's level is not known yet";
}

}  // namespace
}  // namespace lumenta
