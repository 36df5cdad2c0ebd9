#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/board_grid.h"
#include "puzzle/board_layout.h"
#include "puzzle/board_palette.h"
#include "puzzle/board_word_list.h"
#include "puzzle/cell.h"
#include "puzzle/puzzle_record.h"
#include "puzzle/verification.h"
#include "puzzle/word_search.h"

namespace lumenta {

// A line the board drew over a word: from the centre of one tile to the centre of another.
struct BoardLine {
    Cell from;
    Cell to;
    LineColor color;

    bool operator==(const BoardLine&) const = default;
};

// A selection that found a word: the word as listed, whether it completed the puzzle, and the
// line that now marks it.
struct FoundWord {
    std::string word;
    bool complete = false;
    BoardLine line;
};

// The board's rules without any drawing: the settings that outlive boards (tile size, line
// width, colours, font), the current puzzle (grid, words still to find, counters), the lines
// drawn, and whether selections are accepted. One instance serves the whole app; each start
// replaces the puzzle wholesale while the settings and the colour cycles carry on.
class BoardModel final {
  public:
    static constexpr int kDefaultTileSize = 60;
    static constexpr int kDefaultLetterFontSize = 30;
    static constexpr float kDefaultLineWidth = 20;

    BoardModel();

    // Settings.
    // Tiles become `size` rounded up to a whole number; the base letter size `size` / 3 rounded
    // up. Takes effect when the next board is drawn. Sizes that are not positive are ignored.
    void setTileSize(double size);
    // setTileSize, and the current board's layout made again at the new size: the puzzle, the
    // words, the lines and the counters stay as they are (a screen that changed size).
    void resize_tiles(double size);
    // Stroke width and cap diameter of the lines drawn from now on.
    void setLineWidth(float width) { lineWidth_ = width; }
    void setColors(std::span<const std::string> codes) { palette_.setColors(codes); }
    // The editor's font and the default letter font; none is the system font (empty name).
    void setFont(std::optional<std::string> font) { editorFont_ = std::move(font).value_or(""); }

    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    int letterFontSize() const { return letterFontSize_; }
    float lineWidth() const { return lineWidth_; }
    const std::string& editorFont() const { return editorFont_; }
    const BoardPalette& palette() const { return palette_; }

    // Starts a game board on `loadData`: not an editor board, running, in `mode` with the full
    // list `allWords`, drawn anew. The record's counters are not taken: drawing resets them.
    void start(const PuzzleRecord& loadData, WordListMode mode, std::vector<std::string> allWords);
    // Makes this the editor's board: an editor board (no words to find, no selections) that
    // runs, with no texts yet, and lines 20 wide. The settings and colour cycles carry on.
    void start_editor();
    // The editor's two texts, as the next drawPuzzle and solvePuzzle take them.
    void set_editor_texts(std::string rawPuzzle, std::string rawList);
    // Verifies the drawn grid against the list text (see solvePuzzle of the verification):
    // every word found is marked in the next colour of the marking cycle and counted, and
    // `difficulty` becomes the verification's. REQUIRES: drawPuzzle ran since the last change
    // of the grid text, and no search has counted on this drawing yet.
    Verification solvePuzzle();
    // Draws the current texts anew: words to find (none on an editor board), grid, layout at the
    // current tile size, counters at 0, no lines.
    void drawPuzzle();
    // Removes the board: no texts, no grid, no words, no lines, counters and difficulty at 0,
    // stopped.
    void destroy();

    bool gameIsRunning() const { return gameIsRunning_; }
    bool isEditing() const { return isEditing_; }
    bool isNoWordList() const { return words_.mode() == WordListMode::kNoList; }

    const std::string& curRawPuzzle() const { return curRawPuzzle_; }
    const std::string& curRawList() const { return curRawList_; }
    const std::vector<std::string>& curList() const { return words_.curList(); }
    int numberOfWords() const { return words_.numberOfWords(); }
    int rows() const { return layout_.rows(); }
    int cols() const { return layout_.cols(); }
    const BoardLayout& layout() const { return layout_; }
    // The letter of a cell, "#" for a cell past the end of a shorter line.
    // REQUIRES: the cell lies on the board.
    std::string_view letter(Cell cell) const { return grid_.letter(cell.row, cell.col); }

    bool wordAvailable(std::string_view word) const { return words_.wordAvailable(word); }
    int wordsLeft() const { return words_.wordsLeft(); }
    std::string wordsLeftPercentage() const { return words_.wordsLeftPercentage(); }

    SearchCounters counters() const;
    double difficulty() const { return difficulty_; }
    void set_difficulty(double difficulty) { difficulty_ = difficulty; }

    // Selecting.
    // Moves the drag colour one step along its cycle and returns the colour there.
    LineColor next_drag_color() {
        return palette_.color(palette_.advance(BoardPalette::Cycle::kDrag));
    }
    // The letters from `start` to `end`, both included, stepping one cell at a time towards
    // `end`. REQUIRES: both on the board and lined up (BoardLayout::lines_up).
    std::string getWord(Cell start, Cell end) const;
    // A drag from `start` that ended on `end`, in `drag_color`. When the board
    // runs, the cells line up and their letters match a word (BoardWordList::checkList), the
    // word is marked in the drag colour; when it was the last listed word the board stops.
    // Otherwise nothing changes. REQUIRES: both cells on the board.
    std::optional<FoundWord> select(Cell start, Cell end, const LineColor& drag_color);

    // Marks a word from `start` to `end`: the marking colour moves one step whatever `option`
    // says; the line is grey for kGrey, else `colour` when given, else the marking colour.
    // REQUIRES: both cells on the board.
    const BoardLine& markWord(Cell start, Cell end, MarkColor option,
                              std::optional<LineColor> color = std::nullopt);
    // Reveals `word`: the first of the eight searches that finds it (see WordSearch::solveWord)
    // adds to its counter and the word is marked in grey. The word stays to be found. Nothing
    // when the word is not in the grid.
    std::optional<BoardLine> solveWord(std::string_view word);

    // Every line drawn since the board was drawn, oldest first.
    const std::vector<BoardLine>& lines() const { return lines_; }

  private:
    int tileWidth_ = kDefaultTileSize;
    int tileHeight_ = kDefaultTileSize;
    int letterFontSize_ = kDefaultLetterFontSize;
    float lineWidth_ = kDefaultLineWidth;
    std::string editorFont_;
    BoardPalette palette_;

    std::string curRawPuzzle_;
    std::string curRawList_;
    BoardGrid grid_{std::string_view{}};
    BoardLayout layout_;
    BoardWordList words_;
    std::optional<WordSearch> search_;
    std::vector<BoardLine> lines_;
    double difficulty_ = 0;
    bool isEditing_ = true;
    bool gameIsRunning_ = false;
};

}  // namespace lumenta
