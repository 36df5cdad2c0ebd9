#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "puzzle/board_model.h"
#include "puzzle/board_params.h"
#include "puzzle/puzzle_progress.h"
#include "puzzle/puzzle_record.h"

namespace lumenta {

// The board on screen: a grid of letter tiles on which the player drags from the first letter
// of a word to its last, the lines over the words found and revealed, and the events that tell
// the game about them. It owns its BoardModel, which holds the rules.
//
// One BoardView serves the whole app and is owned by the composition root; each
// createPuzzleViewer replaces the board wholesale, while tile size, line width, colours and fonts
// (and the two colour cycles) carry on from board to board. The display nodes belong to the
// group the board was put in; the view holds only weak handles to them, so it is safe when that
// group goes first, and it removes its nodes when it goes first itself.
//
// Drawing order inside the board group: tiles, then lines (found words, reveals, drag lines),
// then letters, so every letter stays above every line. A line is one stroke with round ends of
// its own width; a finger that has not moved yet shows a disc ("images/circle.png", tinted) of
// that width on its tile.
class BoardView final {
  public:
    static constexpr std::string_view kCapImage = "images/circle.png";

    // `text` measures the letters; `default_parent` takes the board when no group is given.
    // REQUIRES: both outlive the view.
    BoardView(TextMeasurer& text, Group& default_parent)
        : text_(&text), default_parent_(&default_parent) {}
    ~BoardView();
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    // Destroys any current board, then builds a new running one on `loadData` with its grid's top
    // left corner at (x, y) in `group` (null: the whole screen) and starts it.
    void createPuzzleViewer(Group* group, float x, float y, const PuzzleRecord& loadData,
                            BoardParams params);
    // Removes the board with its tiles, letters and lines, empties its texts, sets its counters
    // and difficulty to 0 and stops it. A stopped board takes no touches.
    void destroyPuzzleViewer();

    // The editor's board, which shares this board's state with the game board: only one of the
    // two exists at a time, and creating either replaces the other.
    // Replaces any board by an editor board: no texts, no words to find, running, lines 20 wide.
    void open_editor_board();
    // The editor's grid and list texts (see BoardModel::set_editor_texts).
    void set_editor_texts(std::string rawPuzzle, std::string rawList);
    // Draws the editor's grid anew with the board's defaults (tile picture, the editor font in
    // black at the base letter size plus 4), its top left corner at (x, y) in `group` (null:
    // the whole screen). The tiles take no touches. Nothing when the board is not an editor
    // board.
    void draw_editor_board(Group* group, float x, float y);
    // Verifies the drawn editor board and draws a line over every word found.
    Verification solvePuzzle();

    // True when `word` equals a word still to find (exact text).
    bool wordAvailable(std::string_view word) const { return model_.wordAvailable(word); }
    // Draws again the marks of a puzzle left unfinished, on the board just created for its
    // record: a mark with a word must find that word with its line (and must not finish the
    // puzzle), one without is a reveal drawn in grey. No event is sent. False, with the board
    // left as far as it got, when a mark does not fit the board; the caller then starts anew.
    bool replay(std::span<const PuzzleProgress::Mark> marks);
    // Marks where `word` lies with a grey line; no event, and the word stays to be found.
    // Nothing when the word is not in the grid.
    void solveWord(std::string_view word);
    int wordsLeft() const { return model_.wordsLeft(); }
    // The share of the list already found, e.g. "29 %".
    std::string wordsLeftPercentage() const { return model_.wordsLeftPercentage(); }

    // Settings that outlive boards (see BoardModel).
    void setTileSize(double size) { model_.setTileSize(size); }
    void setLineWidth(float width) { model_.setLineWidth(width); }
    void setColors(std::span<const std::string> codes) { model_.setColors(codes); }
    // The editor font (none: the system font). The editor's text boxes take it at size 18.
    void setFont(const std::optional<std::string>& font) { model_.setFont(font); }
    // Lays the current board out again, on a screen that changed size: its grid's top left
    // corner at (x, y) in the group it is in, tiles of `tile_size`, letters of `letter_size`,
    // lines `line_width` wide. The tiles and letters are moved, not made again, so a finger
    // on the board keeps its drag; the lines, the drags in progress and the marked tile are
    // drawn again at the new size. Without a board only the settings change.
    void relayout(float x, float y, double tile_size, float letter_size, float line_width);
    // Colours every letter of the current board white when `dark`, else black.
    void changeColor(bool dark);

    const BoardModel& model() const { return model_; }
    // The group that holds the current board's tiles, lines and letters; null when none is shown.
    const Group* board_group() const;
    // The tile the first of two taps marked (tap the first letter, then the last); none when
    // no tile is marked.
    const std::optional<Cell>& marked_tile() const { return marked_; }
    // Drag lines shown now, one per finger.
    std::size_t drags_in_progress() const { return drags_.size(); }

    // Play on a keyboard. A cursor ring lies over one tile; it shows from the first key on and
    // goes when a finger touches the board. Each returns true when the board used the key.
    // Moves the cursor one tile (it stops at the edges); the first key only shows it, on the
    // marked tile when there is one, else where it was last (the top left tile at first).
    bool move_cursor(int rows, int cols);
    // Enter or Space: the cursor's tile is taken as a tap would take it (marks the start;
    // then a tile in line selects, any other moves the mark). Only shows a hidden cursor.
    bool press_cursor();
    // Escape: takes the mark away; false when no tile is marked.
    bool cancel_mark();
    // The cursor's tile while it shows.
    std::optional<Cell> cursor() const {
        return cursor_shown_ ? std::optional<Cell>(cursor_) : std::nullopt;
    }

    // The board as the screen dump shows it: `rows`, `cols`, `tileWidth`, `tileHeight`, the
    // grid's top left corner (`left`, `top`, content units), `wordsToFind`, `lines` (each `from`
    // and `to` cell, `color` "#rrggbb" and `alpha`), `running`, `noList`, `wordsLeft`,
    // `wordsLeftPercentage`, `drags`, `markedTile` and `cursor` (each a cell or null).
    nlohmann::json dump_state() const;

  private:
    // The layers of the board group, valid while the viewer group lives.
    struct Layers {
        Group* board = nullptr;
        Group* tiles = nullptr;
        Group* lines = nullptr;
        Group* letters = nullptr;
        // Above the letters: the keyboard cursor.
        Group* cursor = nullptr;
    };
    // One finger's drag: where it began, its colour, and its line (a group inside the lines
    // layer holding the start cap until the first move, the stroke from then on).
    struct Drag {
        Cell start;
        LineColor color;
        NodeHandle group;
        Image* start_cap = nullptr;
        Line* stroke = nullptr;
    };

    const Layers* layers() const;
    // A new viewer group in `group` (null: the whole screen) with the board's layers, the board
    // group's origin at (x, y).
    void make_viewer(Group* group, float x, float y);
    void build_tiles();
    bool on_tile_touch(Cell cell, const TouchEvent& event);
    void begin_drag(Cell cell, const TouchEvent& event);
    void move_drag(Drag& drag, const TouchEvent& event);
    void end_drag(std::int64_t id, const TouchEvent& event);
    void drop_drag(std::int64_t id);
    // A touch that began and ended on one tile: marks it, or with a tile marked already ends
    // the selection there (see end_drag).
    void on_tap(Cell cell);
    void set_mark(std::optional<Cell> cell);
    // Draws the cursor ring where it is now, or takes it away when it is hidden.
    void draw_cursor();
    // Selects from `start` to `end` and tells the listener about a find; false when nothing
    // was found.
    bool select_and_report(Cell start, Cell end, const LineColor& color);
    void draw_line(const BoardLine& line);
    // The line of a selection that spelt nothing, handed to the `on_miss` of the parameters.
    void flash_miss(BoardPoint from, BoardPoint to, const LineColor& color);
    Image& add_cap(Group& into, BoardPoint at, const LineColor& color) const;
    Line& add_stroke(Group& into, Point from, Point to, const LineColor& color) const;
    BoardPoint to_board(const TouchEvent& event) const;

    TextMeasurer* text_;
    Group* default_parent_;
    BoardModel model_;
    BoardParams params_;
    NodeHandle viewer_;
    Layers layers_;
    float x_ = 0;
    float y_ = 0;
    std::map<std::int64_t, Drag> drags_;
    std::optional<Cell> marked_;
    NodeHandle mark_node_;
    Cell cursor_{1, 1};
    bool cursor_shown_ = false;
    NodeHandle cursor_node_;
};

}  // namespace lumenta
