/*
 * Tracks the score and words left: start_puzzle sets the count, found lowers it and adds points,
 * and must_post_now reads the result.
 */
#include "game/game_session.h"

#include <algorithm>
#include <utility>

#include "base/utf8.h"

namespace lumenta {

void GameSession::enter(std::string language, std::optional<GameType> type, int stars) {
    // Must run before the move overwrites language_.
    if (language != language_) level_.reset();
    language_ = std::move(language);
    gameType_ = type;
    starNumber_ = std::max(0, stars);
}

void GameSession::start_puzzle(int words_left) {
    wordsOnBoard_ = words_left;
    scorePosted_ = false;
}

int GameSession::found(std::string_view word) {
    // Dropped first, so the last hidden word is scored with 0 left.
    --wordsOnBoard_;
    const int points =
        word_points(kind(), static_cast<int>(utf8::length(word)), wordsOnBoard_, starNumber_);
    score_ += points;
    return points;
}

bool GameSession::must_post_now() const {
    // Extra finds can take the count to -1, hence < 1.
    return kind() == GameKind::kNoList && wordsOnBoard_ < 1 && !scorePosted_;
}

void GameSession::next_level(int raised_level) {
    level_ = raised_level;
    // wordsOnBoard_ and scorePosted_ keep the old puzzle's values until start_puzzle.
    score_ = 0;
}

}  // namespace lumenta
