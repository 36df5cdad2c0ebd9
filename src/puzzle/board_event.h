#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumenta {

// What a board tells its listener.
enum class BoardEventPhase { kFoundWord, kPuzzleComplete };

// The record given to the board's listener: "foundWord" with the word as listed, once for
// every word found; "puzzleComplete", with no word, once the last listed word was found.
struct BoardEvent {
    static constexpr std::string_view kFoundWord = "foundWord";
    static constexpr std::string_view kPuzzleComplete = "puzzleComplete";

    BoardEventPhase phase = BoardEventPhase::kFoundWord;
    std::string word;

    std::string_view phase_name() const {
        return phase == BoardEventPhase::kFoundWord ? kFoundWord : kPuzzleComplete;
    }
    bool operator==(const BoardEvent&) const = default;
};

using BoardListener = std::function<void(const BoardEvent&)>;

}  // namespace lumenta
