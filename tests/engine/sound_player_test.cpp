/*
 * Puts the recording player through repeated loads, unknown handles and a long run of plays, to
 * show that handles stay the same and that the list of played paths stays bounded while the count
 * goes on.
 */
#include "engine/audio/sound_player.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(RecordingSoundPlayerTest, KeepsTheLatestPlaysAndOnePathPerSound) {
    RecordingSoundPlayer player;
    const int found = player.load("sounds/wordFound.mp3");
    const int finish = player.load("sounds/puzzleFinish.mp3");
    // Loading again, as every new game does, gives the same handle.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(player.load("sounds/wordFound.mp3"), found);
    player.play(-1);
    player.play(99);
    EXPECT_TRUE(player.played.empty()) << "unknown handles play nothing";

    const std::size_t plays = 100000;
    // Every tenth play is the finish sound. The last index, 99999, ends in 9, and so does 99989,
    // ten entries earlier.
    for (std::size_t i = 0; i < plays; ++i) player.play(i % 10 == 9 ? finish : found);
    EXPECT_EQ(player.played_count, plays);
    // The range leaves the player free to drop old entries in batches.
    EXPECT_GE(player.played.size(), RecordingSoundPlayer::kKeep);
    EXPECT_LE(player.played.size(), 2 * RecordingSoundPlayer::kKeep);
    // The newest last, in the order played.
    EXPECT_EQ(player.played.back(), "sounds/puzzleFinish.mp3");
    EXPECT_EQ(player.played[player.played.size() - 2], "sounds/wordFound.mp3");
    EXPECT_EQ(player.played[player.played.size() - 11], "sounds/puzzleFinish.mp3");
}

}  // namespace
}  // namespace lumenta
