/*
 * Runs a board from its two texts through selections, reveals and verification. drawPuzzle derives
 * the grid, layout, search and words from those texts, so it has to follow a change of them.
 * select, solveWord and solvePuzzle record their hits through markWord, which appends to lines_
 * and moves the marking cycle. Completing the list clears gameIsRunning_, after which select
 * refuses further drags.
 */
#include "puzzle/board_model.h"

#include <cmath>
#include <utility>

namespace lumenta {
namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

BoardModel::BoardModel() = default;

void BoardModel::setTileSize(double size) {
    // Written as a negation so that NaN, which compares false with everything, is rejected too.
    if (!(size > 0)) return;
    tileWidth_ = static_cast<int>(std::ceil(size));
    tileHeight_ = tileWidth_;
    // Uses the unrounded size: 50.5 gives tiles of 51 and letters of 17, from 16.83.
    letterFontSize_ = static_cast<int>(std::ceil(size / 3));
}

void BoardModel::resize_tiles(double size) {
    setTileSize(size);
    layout_ = BoardLayout(layout_.rows(), layout_.cols(), tileWidth_, tileHeight_);
}

void BoardModel::start(const PuzzleRecord& loadData, WordListMode mode,
                       std::vector<std::string> allWords) {
    isEditing_ = false;
    gameIsRunning_ = true;
    curRawPuzzle_ = loadData.rawPuzzle;
    curRawList_ = loadData.rawList;
    words_.set_mode(
        mode, mode == WordListMode::kNoList ? std::move(allWords) : std::vector<std::string>{});
    drawPuzzle();
}

void BoardModel::start_editor() {
    // Must come first, since destroy clears the texts and also stops the board.
    destroy();
    isEditing_ = true;
    gameIsRunning_ = true;
    lineWidth_ = kDefaultLineWidth;
}

void BoardModel::set_editor_texts(std::string rawPuzzle, std::string rawList) {
    curRawPuzzle_ = std::move(rawPuzzle);
    curRawList_ = std::move(rawList);
}

Verification BoardModel::solvePuzzle() {
    // An existing search is reused even if the texts were replaced since, so it still reflects the
    // last drawing.
    if (!search_) search_.emplace(curRawPuzzle_);
    Verification result = lumenta::solvePuzzle(*search_, curRawList_);
    for (const WordMark& mark : result.marks) markWord(mark.start, mark.end, mark.color);
    difficulty_ = result.difficulty;
    return result;
}

void BoardModel::drawPuzzle() {
    words_.clear();
    if (!isEditing_) words_.load(curRawList_);
    grid_ = BoardGrid(curRawPuzzle_);
    layout_ = BoardLayout(grid_.rows(), grid_.cols(), tileWidth_, tileHeight_);
    search_.emplace(curRawPuzzle_);
    lines_.clear();
}

void BoardModel::destroy() {
    curRawPuzzle_.clear();
    curRawList_.clear();
    words_.clear();
    words_.set_mode(WordListMode::kList, {});
    grid_ = BoardGrid(std::string_view{});
    layout_ = BoardLayout();
    search_.reset();
    lines_.clear();
    difficulty_ = 0;
    gameIsRunning_ = false;
}

SearchCounters BoardModel::counters() const {
    return search_ ? search_->counters() : SearchCounters{};
}

std::string BoardModel::getWord(Cell start, Cell end) const {
    const int dr = sign(end.row - start.row);
    const int dc = sign(end.col - start.col);
    std::string word;
    // The loop ends only by landing exactly on `end`. From (1,1) to (3,3) it visits three cells;
    // from (1,1) to (2,3) it would step diagonally past the target and never stop, hence the
    // lined-up precondition.
    for (Cell c = start;; c = {c.row + dr, c.col + dc}) {
        word += letter(c);
        if (c == end) break;
    }
    return word;
}

std::optional<FoundWord> BoardModel::select(Cell start, Cell end, const LineColor& drag_color) {
    if (!gameIsRunning_ || start == end || !BoardLayout::lines_up(start, end)) return std::nullopt;
    auto match = words_.checkList(getWord(start, end));
    if (!match) return std::nullopt;
    // The reference points into lines_ and is copied into the FoundWord before another push_back
    // could invalidate it.
    const BoardLine& line = markWord(start, end, MarkColor::kNext, drag_color);
    if (match->complete) gameIsRunning_ = false;
    return FoundWord{std::move(match->word), match->complete, line};
}

const BoardLine& BoardModel::markWord(Cell start, Cell end, MarkColor option,
                                      std::optional<LineColor> color) {
    // Advancing before the colour is chosen keeps the cycle moving even when grey or a drag colour
    // replaces the result.
    const std::size_t position = palette_.advance(BoardPalette::Cycle::kMarking);
    LineColor chosen = palette_.color(position);
    if (option == MarkColor::kGrey) {
        chosen = BoardPalette::kRevealGrey;
    } else if (color) {
        chosen = *color;
    }
    lines_.push_back({start, end, chosen});
    return lines_.back();
}

std::optional<BoardLine> BoardModel::solveWord(std::string_view word) {
    if (!search_) return std::nullopt;
    const auto mark = search_->solveWord(word);
    if (!mark) return std::nullopt;
    return markWord(mark->start, mark->end, MarkColor::kGrey);
}

}  // namespace lumenta
