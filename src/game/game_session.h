#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/game_type.h"
#include "game/scoring.h"

namespace lumenta {

// The state of the game scene as plain values, and the rules that change it: the game entered
// (language, type, stars), the running score, the words still to find on the current puzzle,
// whether its score was posted, the level reached and the reveal stock shown. It draws nothing
// and calls no service: the scene asks it what a find scored and whether the score is due,
// and does the posting itself. Copyable; the scene keeps one for the whole run, so the score
// survives leaving to the menu and coming back.
class GameSession final {
  public:
    // As the app starts: "es", classic, no stars, score 0, no puzzle, nothing posted.
    GameSession() = default;

    // Takes an entry's parameters; stars below 0 count as 0. The score is kept. The level
    // becomes unknown when the language changes.
    void enter(std::string language, std::optional<GameType> type, int stars);

    // A new puzzle with `words_left` words on the board: the count is set and the posted flag
    // cleared. The score, the game and the stars are kept.
    void start_puzzle(int words_left);

    // A word found on the board: the count drops by 1, then the word's points (`word_points`
    // with the count after the drop, the word's length in UTF-8 characters and the stars) are
    // added to the score. Returns those points. In a no-list game the count may go below 0
    // (the board accepts pool words beyond the hidden ones); such finds score 0.
    int found(std::string_view word);

    // True when the score must be posted now, straight after a find: a no-list game whose
    // count has dropped below 1 and whose score was not posted yet. A game with a list posts
    // when the board reports the puzzle complete instead.
    bool must_post_now() const;

    // Records that the current puzzle's score was posted; it stays so until the next puzzle.
    void mark_posted() { scorePosted_ = true; }

    // The next level: `raised_level` is the game language's level as saved after raising it.
    // The score returns to 0; the game and the stars stay. The caller builds the next puzzle.
    void next_level(int raised_level);

    // Takes up a puzzle left unfinished, after start_puzzle: the score and the count of words
    // still to find as they stood when it was left.
    void resume(int score, int words_on_board) {
        score_ = score;
        wordsOnBoard_ = words_on_board;
    }

    // The reveal stock as the top strip shows it.
    void set_reveals(int count) { reveals_ = count; }

    const std::string& language() const { return language_; }
    // The type entered with; none for a game started without one.
    const std::optional<GameType>& gameType() const { return gameType_; }
    GameKind kind() const { return game_kind(gameType_); }
    int starNumber() const { return starNumber_; }
    int score() const { return score_; }
    // Words still to find as the scene counts them.
    int wordsOnBoard() const { return wordsOnBoard_; }
    bool scorePosted() const { return scorePosted_; }
    // The game language's level as last raised in this run; none before the first next level
    // in this language (the saved level is not read, which would save a first 1).
    std::optional<int> level() const { return level_; }
    int reveals() const { return reveals_; }
    // The leaderboard this game's score goes to.
    std::string_view leaderboard() const { return leaderboard_for(kind()); }

  private:
    std::string language_ = "es";
    std::optional<GameType> gameType_ = GameType::kClassic;
    int starNumber_ = 0;
    int score_ = 0;
    int wordsOnBoard_ = 0;
    bool scorePosted_ = false;
    std::optional<int> level_;
    // The top strip reads "x 1" until the account tells otherwise.
    int reveals_ = 1;
};

}  // namespace lumenta
