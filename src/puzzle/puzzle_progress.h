#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "puzzle/board_model.h"
#include "puzzle/puzzle_record.h"

namespace lumenta {

// A puzzle left unfinished, as the documents directory keeps it so that the next game of the
// same kind opens it where it was left: the game it belongs to (language, type name, stars, the
// daily challenge's word pool), the puzzle itself, every line drawn on it with the word it
// marks (empty for a reveal), the score as it stood and the words still to find.
struct PuzzleProgress {
    // The version written by this program; files of any other version are set aside.
    static constexpr int kVersion = 1;

    struct Mark {
        std::string word;
        BoardLine line;

        bool operator==(const Mark&) const = default;
    };

    std::string language;
    // The game type's name; empty for a game entered without one.
    std::string gameType;
    int starNumber = 0;
    // The daily challenge's words; none for an ordinary game.
    std::optional<std::vector<std::string>> pool;
    PuzzleRecord record;
    std::vector<Mark> marks;
    // The labels of the word list as shown, some letters hidden; empty for a game without one.
    std::vector<std::string> labels;
    int score = 0;
    int wordsOnBoard = 0;

    bool operator==(const PuzzleProgress&) const = default;
};

namespace puzzle_progress {

// The progress as compact JSON.
std::string to_json(const PuzzleProgress& progress);

// The text that stands for "no puzzle in progress" in a slot (an empty object).
inline constexpr std::string_view kEmptySlot = "{}";

// Reads a progress written by to_json. Success with none for an empty slot; Corruption, naming
// the fault, for text that is not JSON, passes the size or depth bounds, has another version,
// a member of the wrong type, or a cell outside the grid it stores. Never throws.
Status from_json(std::string_view text, std::optional<PuzzleProgress>& out);

}  // namespace puzzle_progress
}  // namespace lumenta
