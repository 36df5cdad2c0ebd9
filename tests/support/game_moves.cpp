/*
 * Plays the word search for tests through the state dump and script lines. A word is looked up in
 * the dumped puzzle with WordSearch, which gives its first and last cell, and is then dragged
 * across on the screen. The board has to be in the scene state first, since the helpers read
 * fields such as "rawPuzzle" and "tileSize" from it.
 */
#include "support/game_moves.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "base/utf8.h"
#include "puzzle/word_search.h"

namespace lumenta::testing {

nlohmann::json state(AppHarness& h) {
    return h.dump()["state"];
}

nlohmann::json cell(Cell c) {
    return {{"row", c.row}, {"col", c.col}};
}

WordMark place_of(const nlohmann::json& state, const std::string& word) {
    if (const std::optional<WordMark> m = place_of_word(state, word)) return *m;
    // Marks the test as failed but lets it go on, with an empty mark.
    ADD_FAILURE() << word << " is not on the board";
    return {};
}

void start_in_game(AppHarness& h, GameParams params) {
    // Set before `start`, which launches the start-up that uses it.
    h.app().startup().set_first_scene("game", std::move(params));
    h.start();
    h.run("wait 100");
}

std::optional<WordMark> place_of_word(const nlohmann::json& state, const std::string& word) {
    WordSearch search(state["rawPuzzle"].get<std::string>());
    // The second pass looks for the word written backwards. The directions are tried in turn and
    // the first hit wins.
    for (const std::string& spelling : {word, utf8::reverse(word)}) {
        WordRecord rec{spelling, false};
        std::optional<WordMark> mark = search.searchRows(spelling, rec);
        if (!mark) mark = search.searchColumns(spelling, rec);
        if (!mark) mark = search.searchDiagonalsLeft(spelling, rec);
        if (!mark) mark = search.searchDiagonalsRight(spelling, rec);
        if (mark) {
            // A hit on the reversed spelling starts at the word's last letter: "sol" found as
            // "los" begins at the l. Swapping the ends makes the mark run from the s again.
            if (spelling != word) std::swap(mark->start, mark->end);
            return mark;
        }
    }
    return std::nullopt;
}

// False means that the word is not on the board. True says only that the drag was made, not that
// the game accepted it.
bool find_word(AppHarness& h, const std::string& word) {
    const auto s = h.dump()["state"];
    const std::optional<WordMark> mark = place_of_word(s, word);
    if (!mark) return false;
    const double ts = s["tileSize"].get<double>();
    const double left = s["boardLeft"].get<double>(), top = s["boardTop"].get<double>();
    const auto at = [&](Cell c) {
        // Rows and columns count from 1, so taking off 0.5 gives the middle of the tile: with left
        // 10 and tiles of 30, column 3 is at 10 + 2.5 * 30 = 85.
        return std::to_string(left + (c.col - 0.5) * ts) + " " +
               std::to_string(top + (c.row - 0.5) * ts);
    };
    h.run("drag " + at(mark->start) + " " + at(mark->end) + " 200");
    return true;
}

std::vector<std::string> words_of(const nlohmann::json& state) {
    std::vector<std::string> out;
    std::istringstream list(state["rawList"].get<std::string>());
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

}  // namespace lumenta::testing
