/*
 * Puts a letter grid on the display tree and turns touches and keys into selections. A tile's
 * touch handler leads to a drag or a tap, both end in one selection step that asks the model, and
 * a find comes back as a line to draw plus events for the listener. The model holds grid, words
 * and lines; the view keeps only what is in progress: drags by touch id, the marked tile and the
 * cursor. Raw layer pointers count only while the viewer handle resolves, so the layers must be
 * made before tiles, lines, mark or cursor.
 */
#include "puzzle/board_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/display/text.h"

namespace lumenta {
namespace {

Color to_color(const LineColor& c) {
    return {c.r, c.g, c.b, c.a};
}

nlohmann::json cell_json(Cell cell) {
    return {{"row", cell.row}, {"col", cell.col}};
}

Point to_point(BoardPoint p) {
    return {p.x, p.y};
}

}  // namespace

// The tiles' touch handlers capture this view, so its nodes must not outlive it. The handle gives
// null when the parent group took the viewer down first, and then there is nothing to remove.
BoardView::~BoardView() {
    if (Node* viewer = viewer_.get()) viewer->remove_self();
}

// The pointers in layers_ are not cleared when the parent group goes, so they may dangle. The
// viewer handle decides whether they may be used; code that can run without a board should come
// through here and test for null.
const BoardView::Layers* BoardView::layers() const {
    return viewer_ ? &layers_ : nullptr;
}

const Group* BoardView::board_group() const {
    const Layers* l = layers();
    return l != nullptr ? l->board : nullptr;
}

// The order of the adds inside the board group is the drawing order, so moving one changes what
// covers what. Only the board group is offset; the viewer group above it keeps its default
// position, which lets relayout move everything by setting one x and y.
void BoardView::make_viewer(Group* group, float x, float y) {
    Group& parent = group != nullptr ? *group : *default_parent_;
    auto* viewer = parent.add(std::make_unique<Group>());
    viewer_ = viewer->handle();
    layers_ = {};
    layers_.board = viewer->add(std::make_unique<Group>());
    layers_.board->x = x;
    layers_.board->y = y;
    layers_.tiles = layers_.board->add(std::make_unique<Group>());
    layers_.lines = layers_.board->add(std::make_unique<Group>());
    layers_.letters = layers_.board->add(std::make_unique<Group>());
    layers_.cursor = layers_.board->add(std::make_unique<Group>());
    x_ = x;
    y_ = y;
}

// The old board goes first because destroyPuzzleViewer also resets the model and x_ and y_, which
// would undo a board already started. The model must be started before build_tiles, which reads
// grid size, letters and tile sizes from it.
void BoardView::createPuzzleViewer(Group* group, float x, float y, const PuzzleRecord& loadData,
                                   BoardParams params) {
    destroyPuzzleViewer();
    make_viewer(group, x, y);

    params_ = std::move(params);
    const bool no_list = params_.gameType == BoardParams::kNoListGameType;
    model_.start(loadData, no_list ? WordListMode::kNoList : WordListMode::kList,
                 no_list ? std::move(params_.allWords) : std::vector<std::string>{});
    // A moved-from vector has no specified content, and in list mode the words were never handed
    // over. Clearing leaves params_ without a word list in both cases.
    params_.allWords.clear();
    build_tiles();
}

// Makes no nodes: until draw_editor_board runs, layers() is null and the drawing methods do
// nothing.
void BoardView::open_editor_board() {
    destroyPuzzleViewer();
    params_ = BoardParams{};
    model_.start_editor();
}

void BoardView::set_editor_texts(std::string rawPuzzle, std::string rawList) {
    model_.set_editor_texts(std::move(rawPuzzle), std::move(rawList));
}

// Removes the old viewer directly instead of calling destroyPuzzleViewer, because that would also
// destroy the model and with it the texts about to be drawn. Drags go first, as their groups and
// raw pointers belong to the old viewer.
void BoardView::draw_editor_board(Group* group, float x, float y) {
    if (!model_.isEditing() || !model_.gameIsRunning()) return;
    drags_.clear();
    if (Node* viewer = viewer_.get()) viewer->remove_self();
    make_viewer(group, x, y);
    params_ = BoardParams{};
    model_.drawPuzzle();
    build_tiles();
}

Verification BoardView::solvePuzzle() {
    // The lines before this index are taken as drawn already, so only those the model appends are
    // added. With 2 lines before and 5 after, indexes 2, 3 and 4 are drawn.
    const std::size_t before = model_.lines().size();
    Verification result = model_.solvePuzzle();
    if (layers() != nullptr) {
        const auto& lines = model_.lines();
        for (std::size_t i = before; i < lines.size(); ++i) draw_line(lines[i]);
    }
    return result;
}

// Adds one tile and one letter per cell in the same step, so both layers hold a cell at the same
// index: (col - 1) * rows + (row - 1). With 4 rows, cell (2, 3) is child 9 of each. relayout walks
// the children by this order, so a change of loop order, or an extra child in either layer, must
// be matched there.
void BoardView::build_tiles() {
    const BoardLayout& layout = model_.layout();
    const auto w = static_cast<float>(layout.tileWidth());
    const auto h = static_cast<float>(layout.tileHeight());
    TextStyle style;
    style.font = params_.letterFont.value_or(model_.editorFont());
    style.size = params_.letterSize.value_or(static_cast<float>(model_.letterFontSize() + 4));
    style.align = TextAlign::kCenter;
    const Color letter_color{params_.letterColor.r, params_.letterColor.g, params_.letterColor.b,
                             1};
    // Column by column from the left, each from the top.
    for (int col = 1; col <= layout.cols(); ++col) {
        for (int row = 1; row <= layout.rows(); ++row) {
            const Cell cell{row, col};
            const BoardPoint centre = layout.centre(cell);
            auto* tile = layers_.tiles->add(std::make_unique<Image>(params_.tileImg, w, h));
            tile->x = centre.x;
            tile->y = centre.y;
            tile->fill = Color{1, 1, 1, 1};
            // Editor tiles get no handler and so start no drags. The others hold their cell by
            // value, since the loop's variable is gone when a touch arrives.
            if (!model_.isEditing()) {
                tile->on_touch = [this, cell](Node&, const TouchEvent& e) {
                    return on_tile_touch(cell, e);
                };
            }
            auto* letter = layers_.letters->add(
                std::make_unique<Text>(*text_, std::string(model_.letter(cell)), style));
            letter->x = centre.x;
            letter->y = centre.y;
            letter->fill = letter_color;
        }
    }
}

// Can be called with no board shown: the handle then gives null and the rest only resets fields.
// The mark and cursor nodes lie under the viewer, so they go with it and only their handles need
// clearing here. params_ is left as it was, for the callers to replace.
void BoardView::destroyPuzzleViewer() {
    drags_.clear();
    marked_.reset();
    mark_node_ = {};
    cursor_node_ = {};
    // A new board starts with the cursor hidden but where it was, so a keyboard player
    // carries on from there.
    cursor_shown_ = false;
    if (Node* viewer = viewer_.get()) viewer->remove_self();
    viewer_ = {};
    layers_ = {};
    x_ = 0;
    y_ = 0;
    model_.destroy();
}

void BoardView::solveWord(std::string_view word) {
    if (const auto line = model_.solveWord(word)) draw_line(*line);
}

// Both ends of a mark are checked against the grid before the model sees them, as saved marks may
// belong to another grid. Marks are taken in their saved order and the first misfit stops the
// walk.
bool BoardView::replay(std::span<const PuzzleProgress::Mark> marks) {
    const auto on_board = [this](Cell c) {
        return c.row >= 1 && c.row <= model_.rows() && c.col >= 1 && c.col <= model_.cols();
    };
    for (const PuzzleProgress::Mark& mark : marks) {
        if (!on_board(mark.line.from) || !on_board(mark.line.to)) return false;
        if (mark.word.empty()) {
            draw_line(model_.markWord(mark.line.from, mark.line.to, MarkColor::kGrey));
            continue;
        }
        const auto found = model_.select(mark.line.from, mark.line.to, mark.line.color);
        // A find that spells another word than the saved one, or that finishes the puzzle, is
        // refused and not drawn. These tests can only follow the select, so on false the caller
        // should not go on with this board.
        if (!found || found->word != mark.word || found->complete) return false;
        draw_line(found->line);
    }
    return true;
}

void BoardView::relayout(float x, float y, double tile_size, float letter_size, float line_width) {
    // Read before resize_tiles overwrites it, since the ratio of new to old width is needed below.
    // The floor of 1 keeps that division defined when no tile size has been laid out yet.
    const float old_width = static_cast<float>(std::max(1, model_.layout().tileWidth()));
    model_.resize_tiles(tile_size);
    model_.setLineWidth(line_width);
    params_.letterSize = letter_size;
    x_ = x;
    y_ = y;
    const Layers* l = layers();
    if (l == nullptr) return;
    l->board->x = x;
    l->board->y = y;
    const BoardLayout& layout = model_.layout();
    const auto w = static_cast<float>(layout.tileWidth());
    const auto h = static_cast<float>(layout.tileHeight());
    // The tiles and letters stand in the order build_tiles made them: column by column.
    const auto& tiles = l->tiles->children();
    const auto& letters = l->letters->children();
    std::size_t i = 0;
    for (int col = 1; col <= layout.cols(); ++col) {
        for (int row = 1; row <= layout.rows(); ++row, ++i) {
            const BoardPoint centre = layout.centre({row, col});
            // The count and the kind are checked before each cast, so a layer with fewer children
            // or another kind of node is passed over instead of being read as the wrong type.
            if (i < tiles.size() && tiles[i]->kind() == NodeKind::kImage) {
                auto& tile = static_cast<Image&>(*tiles[i]);
                tile.x = centre.x;
                tile.y = centre.y;
                tile.size_w = w;
                tile.size_h = h;
            }
            if (i < letters.size() && letters[i]->kind() == NodeKind::kText) {
                auto& letter = static_cast<Text&>(*letters[i]);
                TextStyle style = letter.style();
                style.size = letter_size;
                letter.set_style(style);
                letter.x = centre.x;
                letter.y = centre.y;
            }
        }
    }
    // The lines are few: drawn again, then the drags over them, then the mark. A drag's moving
    // end keeps its place on the grid until the finger next moves.
    const float stretch = w / old_width;
    // The moving ends are saved before the lines layer is cleared, because the strokes that hold
    // them go with it. Widening tiles from 40 to 60 gives a stretch of 1.5, so an end at (100, 80)
    // is drawn again at (150, 120).
    std::map<std::int64_t, Point> drag_ends;
    for (const auto& [id, drag] : drags_) {
        if (drag.stroke != nullptr) {
            const Point end = drag.stroke->points.back();
            drag_ends[id] = {end.x * stretch, end.y * stretch};
        }
    }
    l->lines->clear();
    mark_node_ = {};
    for (const BoardLine& line : model_.lines()) draw_line(line);
    for (auto& [id, drag] : drags_) {
        auto* group = l->lines->add(std::make_unique<Group>());
        const BoardPoint start = layout.centre(drag.start);
        // Both pointers refer to nodes the clear removed. Just one of them is set again: the
        // stroke if the finger had moved, else the start cap, which is the state move_drag
        // expects.
        drag.stroke = nullptr;
        drag.start_cap = nullptr;
        if (const auto end = drag_ends.find(id); end != drag_ends.end()) {
            drag.stroke = &add_stroke(*group, to_point(start), end->second, drag.color);
        } else {
            drag.start_cap = &add_cap(*group, start, drag.color);
        }
        drag.group = group->handle();
    }
    // The ring was in the cleared layer, so it is made anew from the same cell. The cursor has its
    // own layer, and draw_cursor takes the old ring away itself.
    set_mark(marked_);
    draw_cursor();
}

// Sets the fill of the letters now on the board. relayout changes their style and position but not
// their fill, so the colour lasts through a resize.
void BoardView::changeColor(bool dark) {
    const Layers* l = layers();
    if (l == nullptr) return;
    const Color color = dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    for (const auto& letter : l->letters->children()) letter->fill = color;
}

// The result tells whether the board used the touch. The cell matters only when a touch begins;
// later phases find their drag by the touch id, so several fingers can draw at once, and a move or
// end without a known drag is passed on as unused.
bool BoardView::on_tile_touch(Cell cell, const TouchEvent& event) {
    const bool last = event.phase == TouchPhase::kEnded || event.phase == TouchPhase::kCancelled;
    if (!model_.gameIsRunning()) {
        // A drag that outlived the end of the puzzle still loses its line.
        if (last) drop_drag(event.id);
        return false;
    }
    const auto drag = drags_.find(event.id);
    switch (event.phase) {
        case TouchPhase::kBegan:
            // A finger on the board puts the keyboard's cursor away.
            if (cursor_shown_) {
                cursor_shown_ = false;
                draw_cursor();
            }
            begin_drag(cell, event);
            return true;
        case TouchPhase::kMoved:
            if (drag == drags_.end()) return false;
            move_drag(drag->second, event);
            return true;
        case TouchPhase::kEnded:
        case TouchPhase::kCancelled:
            if (drag == drags_.end()) return false;
            end_drag(event.id, event);
            return true;
    }
    return false;
}

// A touch id that begins again first loses its former drag; otherwise the old group would stay in
// the lines layer with no entry left to remove it. The colour picked here stays with the drag, so
// the finger's line, the found line and a miss all show the same one.
void BoardView::begin_drag(Cell cell, const TouchEvent& event) {
    drop_drag(event.id);
    Drag drag{cell, model_.next_drag_color(), {}, nullptr, nullptr};
    auto* group = layers_.lines->add(std::make_unique<Group>());
    drag.start_cap = &add_cap(*group, model_.layout().centre(cell), drag.color);
    drag.group = group->handle();
    drags_[event.id] = drag;
}

void BoardView::move_drag(Drag& drag, const TouchEvent& event) {
    // The cap and stroke pointers are good only while the drag's group lives, so the handle is
    // tested before either is used.
    auto* group = static_cast<Group*>(drag.group.get());
    if (group == nullptr) return;
    const Point to = to_point(to_board(event));
    if (drag.stroke == nullptr) {
        // From the first move the line's own round ends take the place of the start cap.
        drag.start_cap->remove_self();
        drag.start_cap = nullptr;
        drag.stroke =
            &add_stroke(*group, to_point(model_.layout().centre(drag.start)), to, drag.color);
    }
    // Only the moving end changes: a move costs one assignment and no allocation.
    drag.stroke->points.back() = to;
}

void BoardView::end_drag(std::int64_t id, const TouchEvent& event) {
    // A copy, because drop_drag erases the map entry. The drag leaves the map before anything is
    // selected, so a listener that replaces the board finds no trace of this finger. The id must
    // be present, which on_tile_touch has checked; at() would throw otherwise.
    const Drag drag = drags_.at(id);
    drop_drag(id);
    const BoardPoint at = to_board(event);
    const BoardLayout& l = model_.layout();
    const auto end = l.end_tile(at, drag.start);
    const BoardPoint c = l.centre(drag.start);
    if (!end) {
        // With no end tile, a release within half a tile of the start's centre is a tap. For a 40
        // wide tile centred at x = 60 that is 40 to 80, edges included. Further away it is a miss,
        // drawn to where the finger was and not to a tile.
        if (std::abs(at.x - c.x) <= static_cast<float>(l.tileWidth()) / 2 &&
            std::abs(at.y - c.y) <= static_cast<float>(l.tileHeight()) / 2) {
            on_tap(drag.start);
        } else {
            flash_miss(c, at, drag.color);
        }
        return;
    }
    // A drag to another tile takes the place of a half-made tap selection.
    set_mark(std::nullopt);
    // A false result means no listener was called, so the layout reference still describes the
    // same board when the miss is drawn.
    if (!select_and_report(drag.start, *end, drag.color)) flash_miss(c, l.centre(*end), drag.color);
}

// With an on_miss callback the group stays in the lines layer, and whoever receives the handle
// decides when it goes. Without one it is removed at once, so a miss leaves nothing on screen.
void BoardView::flash_miss(BoardPoint from, BoardPoint to, const LineColor& color) {
    const Layers* l = layers();
    if (l == nullptr) return;
    auto* group = l->lines->add(std::make_unique<Group>());
    add_stroke(*group, to_point(from), to_point(to), color);
    if (params_.on_miss) {
        params_.on_miss(group->handle());
    } else {
        group->remove_self();
    }
}

// Serves both a finger's tap and the cursor's key. With (2, 3) marked, a tap on (4, 5) is two rows
// and two columns off, so the pair is on a diagonal and is tried as a selection; a tap on (4, 4)
// lines up with nothing and becomes the new mark.
void BoardView::on_tap(Cell cell) {
    if (!marked_ || *marked_ == cell) {
        // The first tap marks its tile; a second tap on it takes the mark away.
        set_mark(marked_ ? std::nullopt : std::optional<Cell>(cell));
        return;
    }
    if (!BoardLayout::lines_up(*marked_, cell)) {
        // Not a row, column or diagonal: the mark moves to the new tile.
        set_mark(cell);
        return;
    }
    // Copied first, because clearing the mark empties marked_. The mark is cleared before the
    // selection, since the listener may put up a new board whose mark must not be touched
    // afterwards.
    const Cell start = *marked_;
    set_mark(std::nullopt);
    const LineColor color = model_.next_drag_color();
    if (!select_and_report(start, cell, color)) {
        flash_miss(model_.layout().centre(start), model_.layout().centre(cell), color);
    }
}

// The one place that draws the mark, so node and marked_ change together. The cell comes by value,
// which lets relayout pass marked_ itself. Without a board the cell is still stored, but no ring
// is made.
void BoardView::set_mark(std::optional<Cell> cell) {
    if (Node* old = mark_node_.get()) old->remove_self();
    mark_node_ = {};
    marked_ = cell;
    const Layers* l = layers();
    if (!cell || l == nullptr) return;
    // A ring of the tile's size: an outline, so the letter stays readable and the mark does
    // not rest on colour alone.
    const BoardLayout& layout = model_.layout();
    auto* ring =
        l->lines->add(std::make_unique<Rectangle>(static_cast<float>(layout.tileWidth()) - 4,
                                                  static_cast<float>(layout.tileHeight()) - 4, 6));
    const BoardPoint c = layout.centre(*cell);
    ring->x = c.x;
    ring->y = c.y;
    // In the letters' colour, which reads on the tiles in either mode, over a faint wash of it
    // so the marked tile stands apart from the keyboard's cursor (an outline only).
    const Color ink{params_.letterColor.r, params_.letterColor.g, params_.letterColor.b, 1};
    ring->fill = Color{ink.r, ink.g, ink.b, 0.16F};
    ring->stroke = ink;
    ring->stroke_width = 3;
    mark_node_ = ring->handle();
}

bool BoardView::move_cursor(int rows, int cols) {
    if (!model_.gameIsRunning() || model_.isEditing() || layers() == nullptr) return false;
    // The first key ignores its direction and only shows the cursor, so the player sees where it
    // is before it moves.
    if (!cursor_shown_) {
        cursor_shown_ = true;
        if (marked_) cursor_ = *marked_;
    } else {
        cursor_.row = std::clamp(cursor_.row + rows, 1, model_.rows());
        cursor_.col = std::clamp(cursor_.col + cols, 1, model_.cols());
    }
    // Needed when the cursor is only shown: its place is kept from an earlier board that may have
    // been larger. A cursor left at (12, 3) appears at (10, 3) on a board of 10 rows.
    cursor_.row = std::clamp(cursor_.row, 1, model_.rows());
    cursor_.col = std::clamp(cursor_.col, 1, model_.cols());
    draw_cursor();
    return true;
}

bool BoardView::press_cursor() {
    if (!model_.gameIsRunning() || model_.isEditing() || layers() == nullptr) return false;
    if (!cursor_shown_) return move_cursor(0, 0);
    // May end in the listener replacing this board, so nothing of the board is read after it.
    on_tap(cursor_);
    return true;
}

bool BoardView::cancel_mark() {
    if (!marked_) return false;
    set_mark(std::nullopt);
    return true;
}

// Removes the old rings before drawing, so calling it again after a move, a resize or a hide never
// leaves two cursors.
void BoardView::draw_cursor() {
    if (Node* old = cursor_node_.get()) old->remove_self();
    cursor_node_ = {};
    const Layers* l = layers();
    if (!cursor_shown_ || l == nullptr) return;
    // A strong blue ring inside a white one, a little larger than the tile, so the cursor reads
    // on light tiles and dark ones and over any line, whatever the colour set.
    const BoardLayout& layout = model_.layout();
    const BoardPoint c = layout.centre(cursor_);
    const auto w = static_cast<float>(layout.tileWidth());
    const auto h = static_cast<float>(layout.tileHeight());
    auto* group = l->cursor->add(std::make_unique<Group>());
    group->x = c.x;
    group->y = c.y;
    // A negative inset makes the ring larger than the tile: -2 on a 40 wide tile gives 42. Both
    // rings have the same outline, so the wider white one must be added first; the other way round
    // it would cover the blue.
    const auto ring = [&](float inset, float width, Color color) {
        auto* r = group->add(std::make_unique<Rectangle>(w - inset, h - inset, w / 4));
        r->fill = Color{0, 0, 0, 0};
        r->stroke = color;
        r->stroke_width = width;
    };
    ring(-2, 6, Color{1, 1, 1, 0.95F});
    ring(-2, 3, Color{0.1F, 0.42F, 0.95F, 1});
    cursor_node_ = group->handle();
}

// The shared last step of drags and taps. The line is drawn before any event goes out, while the
// board is surely still this one. `found` is a local value, so `complete` can be read even after
// the first event has replaced the board. True means a find, with or without a listener.
bool BoardView::select_and_report(Cell start, Cell end, const LineColor& color) {
    auto found = model_.select(start, end, color);
    if (!found) return false;
    draw_line(found->line);
    // The listener may replace the board, and its parameters with it: both events go to the
    // listener of this board, and nothing of this board is touched after the first.
    const BoardListener listener = params_.listener;
    if (!listener) return true;
    listener({BoardEventPhase::kFoundWord, found->word});
    if (found->complete) listener({BoardEventPhase::kPuzzleComplete, {}});
    return true;
}

// An unknown id is ignored, so begin_drag can call this without checking. The group may already
// have gone with its board, in which case only the entry is erased.
void BoardView::drop_drag(std::int64_t id) {
    const auto it = drags_.find(id);
    if (it == drags_.end()) return;
    if (Node* group = it->second.group.get()) group->remove_self();
    drags_.erase(it);
}

void BoardView::draw_line(const BoardLine& line) {
    const Layers* l = layers();
    if (l == nullptr) return;
    const BoardLayout& layout = model_.layout();
    add_stroke(*l->lines, to_point(layout.centre(line.from)), to_point(layout.centre(line.to)),
               line.color);
    // Drag lines stay above the words already marked.
    for (const auto& [id, drag] : drags_) {
        if (Node* g = drag.group.get()) g->to_front();
    }
}

// The disc's diameter is the line width, so nothing jumps when the stroke's round end replaces it
// on the first move. The node belongs to `into`, and the returned reference is good only until it
// is removed there.
Image& BoardView::add_cap(Group& into, BoardPoint at, const LineColor& color) const {
    const float d = model_.lineWidth();
    auto* cap = into.add(std::make_unique<Image>(std::string(kCapImage), d, d));
    cap->x = at.x;
    cap->y = at.y;
    cap->fill = to_color(color);
    return *cap;
}

// `to` becomes the last of the line's points, the one move_drag rewrites and relayout saves.
Line& BoardView::add_stroke(Group& into, Point from, Point to, const LineColor& color) const {
    auto* stroke = into.add(std::make_unique<Line>(from, to));
    stroke->stroke = to_color(color);
    stroke->stroke_width = model_.lineWidth();
    stroke->round_caps = true;
    return *stroke;
}

// Without a board there is no space to convert into, and the result is (0, 0).
BoardPoint BoardView::to_board(const TouchEvent& event) const {
    const Layers* l = layers();
    if (l == nullptr) return {};
    // The tiles layer lies at the board group's origin, so its parent space is the board's.
    const Point p = l->tiles->to_parent_space({event.x, event.y});
    return {p.x, p.y};
}

nlohmann::json BoardView::dump_state() const {
    nlohmann::json lines = nlohmann::json::array();
    for (const BoardLine& line : model_.lines()) {
        lines.push_back({{"from", cell_json(line.from)},
                         {"to", cell_json(line.to)},
                         {"color", to_hex(to_color(line.color))},
                         {"alpha", line.color.a}});
    }
    // The board group's origin in content units, through every parent group.
    Point origin{x_, y_};
    if (const Layers* l = layers()) {
        origin = {0, 0};
        for (const Node* n = l->board; n != nullptr; n = n->parent()) {
            origin = {n->x + origin.x * n->scale_x, n->y + origin.y * n->scale_y};
        }
    }
    return {{"rows", model_.rows()},
            {"cols", model_.cols()},
            {"tileWidth", model_.layout().tileWidth()},
            {"tileHeight", model_.layout().tileHeight()},
            {"left", origin.x},
            {"top", origin.y},
            {"wordsToFind", model_.curList()},
            {"lines", std::move(lines)},
            {"running", model_.gameIsRunning()},
            {"noList", model_.isNoWordList()},
            {"wordsLeft", model_.wordsLeft()},
            {"wordsLeftPercentage", model_.wordsLeftPercentage()},
            {"drags", drags_.size()},
            {"markedTile", marked_ ? cell_json(*marked_) : nlohmann::json()},
            {"cursor", cursor_shown_ ? cell_json(cursor_) : nlohmann::json()}};
}

}  // namespace lumenta
