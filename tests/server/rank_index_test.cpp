// The in-memory leaderboards against a plain sorted list, under random scores large enough to
// split and empty many blocks.
#include "server/rank_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/store_suite.h"

namespace lumenta::server::testing {
namespace {

// The expected ranking: higher value first, then the earlier time, then the smaller player id. Ids
// are unique in the map, so no two rows compare equal and the order is fully determined even
// though std::sort is not stable.
std::vector<Score> reference_order(const std::map<PlayerId, Score>& best) {
    std::vector<Score> all;
    for (const auto& [player, s] : best) all.push_back(s);
    std::sort(all.begin(), all.end(), [](const Score& a, const Score& b) {
        if (a.value != b.value) return a.value > b.value;
        if (a.reached_at != b.reached_at) return a.reached_at < b.reached_at;
        return a.player < b.player;
    });
    return all;
}

TEST(RankIndex, MatchesASortedListUnderRandomScores) {
    RankIndex index({"board"});
    std::map<PlayerId, Score> best;
    // A fixed seed, so that a failure can be repeated.
    std::mt19937_64 random(7);
    // Goes up at every step, so no two scores share a time and equal values are always settled by
    // it.
    Micros clock = 0;
    for (int step = 0; step < 20000; ++step) {
        // Ids run from 1 to 3000. That leaves 0 to mark an empty entry below and 999999 as a
        // player without a score.
        const PlayerId player = static_cast<PlayerId>(random() % 3000) + 1;
        // Few distinct values, so that ties are common.
        const Score s{player, static_cast<std::int64_t>(random() % 200), ++clock};
        auto& held = best[player];
        // Only a strictly higher value replaces the held one: 150 at time 7 followed by 150 at
        // time 9 keeps time 7. The index is given every score, also the worse ones, and has to
        // reach the same result by itself.
        if (held.player == 0 || s.value > held.value) held = s;
        index.apply_score("board", s);
    }
    const auto expected = reference_order(best);
    ASSERT_EQ(index.size("board"), expected.size());
    // Checks every 97th place, a sample spread over the whole board; places count from 0.
    for (std::size_t i = 0; i < expected.size(); i += 97) {
        EXPECT_EQ(index.position("board", expected[i].player), static_cast<std::int64_t>(i));
    }
    for (const std::size_t count : {1u, 2u, 7u, 20u, 100u}) {
        // Both ends, their neighbours and the middle, where the window has to shift or can be
        // centred.
        for (const std::size_t at : {std::size_t{0}, std::size_t{1}, expected.size() / 2,
                                     expected.size() - 2, expected.size() - 1}) {
            const auto rows = index.around("board", expected[at].player, count);
            ASSERT_EQ(rows.size(), std::min(count, expected.size()));
            const auto first = static_cast<std::size_t>(rows.front().position);
            EXPECT_LE(first, at);
            EXPECT_GT(first + rows.size(), at) << "the player is in the window";
            // Centred unless an end of the board is near.
            if (at >= count / 2 && at + count / 2 < expected.size()) {
                // With an odd count of 7 and `at` 1500, the window starts at 1497 and has three
                // rows on each side. With an even count of 20 there are 9 rows above and 10 below.
                EXPECT_EQ(first, at - (count - 1) / 2);
            }
            for (std::size_t k = 0; k < rows.size(); ++k) {
                EXPECT_EQ(rows[k].score, expected[first + k]);
                EXPECT_EQ(rows[k].position, static_cast<std::int64_t>(first + k));
            }
        }
    }
    // A player without a score sees the top; an unknown board is empty.
    const auto top = index.around("board", 999999, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].score, expected[0]);
    EXPECT_EQ(index.position("board", 999999), -1);
    EXPECT_TRUE(index.around("other", expected[0].player, 3).empty());
    EXPECT_FALSE(index.knows("other"));
}

// The index of one process follows another process's writes through the store's change feed.
class RankIndexFeed : public StoreTest {};

// Loads an index from a store that already holds data, changes the store behind the index's back,
// and checks that sync() brings it level.
TEST_P(RankIndexFeed, LoadsFromTheStoreAndFollowsItsChanges) {
    std::vector<PlayerId> players;
    for (int i = 0; i < 5; ++i) {
        LoginResult r;
        ASSERT_TRUE(
            store_->login(LoginKind::kCustomId, "f" + std::to_string(i), true, {}, 1, r).ok());
        players.push_back(r.account.id);
    }
    ScoreUpdate u;
    ASSERT_TRUE(store_->submit_score(players[0], "board", 10, 100, u).ok());
    ASSERT_TRUE(store_->submit_score(players[1], "board", 20, 101, u).ok());
    // This board is not in the list given to the index, and the player has no score on "board", so
    // the first window must hold two rows, not three.
    ASSERT_TRUE(store_->submit_score(players[2], "ignored", 99, 102, u).ok());
    ASSERT_TRUE(store_->set_display_name(players[1], "Second").ok());

    RankIndex index({"board"});
    ASSERT_TRUE(index.load(*store_).ok());
    // Ten is more than the board holds, so the window is the whole board.
    auto rows = index.around("board", players[0], 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score.player, players[1]);
    EXPECT_EQ(rows[0].display_name, "Second");

    // Writes of "another process": straight to the store.
    ASSERT_TRUE(store_->submit_score(players[0], "board", 30, 103, u).ok());
    ASSERT_TRUE(store_->submit_score(players[3], "board", 5, 104, u).ok());
    ASSERT_TRUE(store_->set_display_name(players[0], "First").ok());
    // One call has to bring in all three writes: a better score that moves a player from second to
    // first, a player new to the board, and a changed name.
    ASSERT_TRUE(index.sync(*store_).ok());
    rows = index.around("board", players[0], 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].score, (Score{players[0], 30, 103}));
    EXPECT_EQ(rows[0].display_name, "First");
    EXPECT_EQ(rows[2].score.player, players[3]);

    std::vector<RankedScore> top;
    ASSERT_TRUE(store_->top_scores("board", 10, top).ok());
    // Compares the rows whole, so more than the order of the players must match.
    EXPECT_EQ(rows, top) << "the index and the store's own ranking agree";
}

INSTANTIATE_TEST_SUITE_P(Stores, RankIndexFeed, ::testing::ValuesIn(all_store_factories()),
                         factory_name);

}  // namespace
}  // namespace lumenta::server::testing
