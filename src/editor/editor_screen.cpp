/*
 * Lays out the puzzle editor and connects its boxes and buttons to session_, which holds the
 * puzzle's texts, results and notice. createEditor opens the session, works out the scale and
 * edges, builds the nodes and draws the board; destroyEditor takes it all down. Edits go from a
 * box to the session and come back as the text to show, while drawing, saving, loading and
 * printing act on the session and then rebuild the result card or the notice from it. Positions
 * are design units, turned into stage units by k_, left_ and top_, which must be set before
 * anything is added.
 */
#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "helpers/app_settings.h"
#include "puzzle/puzzle_text.h"

namespace lumenta {
namespace {

// Positions and sizes in design units (see Editor::kDesignWidth).
constexpr float kColumnX = 20;
constexpr float kColumnWidth = 250;
constexpr float kLabelSize = 20;
constexpr float kBoxTextSize = 18;
constexpr float kButtonTextSize = 15;
constexpr float kButtonWidth = 240;
constexpr float kButtonHeight = 30;
constexpr float kLabel1Y = 12;
constexpr float kGridBoxY = 40;
constexpr float kGridBoxSize = 250;
constexpr float kLabel2Y = 302;
constexpr float kListBoxY = 330;
constexpr float kListBoxHeight = 125;
constexpr float kDrawButtonY = 484;  // centre
constexpr float kLabel4Y = 513;
constexpr float kNameFieldY = 541;
constexpr float kNameFieldHeight = 30;
constexpr float kNoticeY = 578;
constexpr float kNoticeSize = 13;
constexpr float kBottomGap = 12;
constexpr float kButtonStep = 38;
constexpr float kBoardGap = 10;
constexpr float kBoardTop = 40;
constexpr float kMaxTile = 60;
// The drawn tile times this gives the line width before rounding and the cap: a tile of 27 gives
// 16.2, set as 16.
constexpr float kLineShare = 0.6F;
constexpr float kResultSize = 15;
constexpr float kResultLine = 20;
constexpr float kCardPadding = 12;
constexpr float kCardWidth = 300;

std::string tone_name(ResultTone tone) {
    return tone == ResultTone::kMissing ? "missing" : "success";
}

std::string notice_tone_name(NoticeTone tone) {
    switch (tone) {
        case NoticeTone::kNone:
            return "none";
        case NoticeTone::kDone:
            return "done";
        case NoticeTone::kProblem:
            return "problem";
    }
    return "none";
}

}  // namespace

// The colours of the screen in the current mode.
struct Editor::Look {
    bool dark = false;
    Color label;
    Color soft_label;
    Color box;
    Color box_text;
    Color box_border;
    Color card;
    Color card_border;
    Color missing;
    Color success;
};

// puzzles_ and session_ read deps_ after the argument has been moved into it, so the class must
// declare the three in this order, which is the order they are initialised in.
Editor::Editor(Deps deps)
    : deps_(std::move(deps)),
      puzzles_(deps_.files, deps_.documents, deps_.resources),
      session_(deps_.board, deps_.files, puzzles_) {}

Editor::~Editor() {
    // The buttons and boxes hold callbacks with this editor's pointer, so their nodes have to
    // leave the stage before it is gone.
    destroyEditor();
}

// Worked out anew at each call and not kept in the editor, so a change of mode reaches only what
// is built or recoloured afterwards.
Editor::Look Editor::look() const {
    Look l;
    l.dark = deps_.utils.isDarkMode();
    if (l.dark) {
        l.label = Color::grey(0.93F);
        l.soft_label = Color::grey(0.62F);
        l.box = Color::grey(0.17F);
        l.box_text = Color::grey(0.96F);
        l.box_border = Color::grey(0.34F);
        l.card = Color::grey(0.15F);
        l.card_border = Color::grey(0.28F);
        l.missing = Color::rgb255(255, 110, 110);
        l.success = Color::rgb255(110, 215, 130);
    } else {
        l.label = Color::grey(0.14F);
        l.soft_label = Color::grey(0.42F);
        l.box = Color{1, 1, 1, 1};
        l.box_text = Color::grey(0.1F);
        l.box_border = Color::grey(0.74F);
        l.card = Color{1, 1, 1, 1};
        l.card_border = Color::grey(0.8F);
        l.missing = Color::rgb255(196, 30, 30);
        l.success = Color::rgb255(22, 128, 58);
    }
    return l;
}

// The cast is unchecked: it holds because build sets this handle only from add_box, which makes a
// TextField. The result may be null, so callers test it.
TextField* Editor::grid_box() const {
    return static_cast<TextField*>(grid_box_.get());
}
TextField* Editor::list_box() const {
    return static_cast<TextField*>(list_box_.get());
}
TextField* Editor::name_field() const {
    return static_cast<TextField*>(name_field_.get());
}

void Editor::createEditor(Group* group) {
    destroyEditor();
    Group& parent = group != nullptr ? *group : deps_.screen.stage.root();
    auto* root = parent.add(std::make_unique<Group>());
    root_ = root->handle();
    // Opened before build, which fills the boxes from the session's texts.
    session_.open();

    const ContentArea& area = deps_.screen.content;
    // The tighter of width and height sets the scale, up to 1.5: ratios of 1.2 and 0.9 give 0.9,
    // ratios of 2 and 1.8 give 1.5.
    k_ = std::min({area.visible_width / kDesignWidth, area.visible_height / kDesignHeight, 1.5F});
    // left_ and top_ are the visible corner in stage units, added after scaling. right_ is a width
    // in design units: 1800 visible at a scale of 1.5 makes it 1200.
    left_ = -area.offset_x / area.scale;
    top_ = -area.offset_y / area.scale;
    right_ = area.visible_width / k_;
    deps_.screen.stage.background = deps_.utils.stage_color();
    build(*root);
    drawAndSolvePuzzle();
}

void Editor::destroyEditor() {
    if (!is_open()) return;
    deps_.screen.text_focus.blur();
    // The fields first: they let go of the keyboard focus as they go.
    for (NodeHandle* h : {&name_field_, &grid_box_, &list_box_}) {
        if (Node* n = h->get()) n->remove_self();
        *h = {};
    }
    // Closed while the board's group still stands, since removing the root takes that group with
    // it.
    session_.close();
    if (Node* root = root_.get()) root->remove_self();
    root_ = {};
    results_ = {};
    notice_ = {};
    // A plain pointer does not notice that its node has gone, so it is cleared by hand.
    board_parent_ = nullptr;
}

Text& Editor::add_label(Group& into, const std::string& text, float x, float y, float size,
                        bool bold) {
    TextStyle style;
    style.font = deps_.board.model().editorFont();
    style.size = size * k_;
    style.bold = bold;
    auto* label = into.add(std::make_unique<Text>(deps_.screen.text, text, style));
    // Anchored at the top left corner, so x and y are where the text starts: x = 20 at a scale of
    // 1.5 lies 30 right of left_.
    label->anchor_x = 0;
    label->anchor_y = 0;
    label->x = left_ + x * k_;
    label->y = top_ + y * k_;
    label->fill = look().label;
    return *label;
}

PushButton& Editor::add_button(Group& into, const char* id, const std::string& label, float x,
                               float y, void (Editor::*action)()) {
    PushButton::Look l;
    l.width = kButtonWidth * k_;
    l.height = kButtonHeight * k_;
    l.corner_radius = 6 * k_;
    l.face = Color::grey(0.25F);
    l.label_color = Color{1, 1, 1, 1};
    l.pressed_face = Color::grey(0.5F);
    l.pressed_label_color = Color::grey(0.125F);
    l.label_style = {deps_.board.model().editorFont(), kButtonTextSize * k_, true,
                     TextAlign::kCenter, 0};
    auto* button = into.add(std::make_unique<PushButton>(deps_.screen.text, id, label, l,
                                                         PushButton::Trigger::kOnRelease));
    // x and y are the button's centre, while a box takes them as its top left corner: the draw
    // button spans 469 to 499, between the list box's end at 455 and the next label at 513.
    button->x = left_ + x * k_;
    button->y = top_ + y * k_;
    button->on_press = [this, action](PushButton&) { (this->*action)(); };
    return *button;
}

TextField& Editor::add_box(Group& into, const char* id, TextEditModel::Lines lines, float x,
                           float y, float w, float h, const std::string& text, float size) {
    const Look l = look();
    TextField::Options o;
    o.lines = lines;
    o.width = w * k_;
    o.height = h * k_;
    o.initial_text = text;
    o.style.font = deps_.board.model().editorFont();
    o.style.size = size * k_;
    o.padding_x = 8 * k_;
    o.padding_y = 6 * k_;
    o.corner_radius = 6 * k_;
    o.text_color = l.box_text;
    // The editor's texts are the author's own, never a hint to be typed over.
    o.initial_text_color = l.box_text;
    o.background = l.box;
    o.border = l.box_border;
    auto* box = into.add(std::make_unique<TextField>(
        TextField::Services{deps_.screen.text, deps_.screen.scheduler, deps_.screen.text_focus},
        std::move(o)));
    box->x = left_ + x * k_;
    box->y = top_ + y * k_;
    box->id = id;
    return *box;
}

void Editor::build(Group& root) {
    add_label(root, "1. Paste Puzzle", kColumnX, kLabel1Y, kLabelSize, true);
    auto& grid = add_box(root, kGridBoxId, TextEditModel::Lines::kMulti, kColumnX, kGridBoxY,
                         kColumnWidth, kGridBoxSize, session_.grid_text(), kBoxTextSize);
    grid_box_ = grid.handle();
    add_label(root, "2. Paste List", kColumnX, kLabel2Y, kLabelSize, true);
    auto& list = add_box(root, kListBoxId, TextEditModel::Lines::kMulti, kColumnX, kListBoxY,
                         kColumnWidth, kListBoxHeight, session_.list_text(), kBoxTextSize);
    list_box_ = list.handle();
    add_button(root, kDrawId, "3. Draw & Verify Puzzle", kColumnX + kColumnWidth / 2, kDrawButtonY,
               &Editor::drawAndSolvePuzzle);
    add_label(root, "4. Name Puzzle", kColumnX, kLabel4Y, kLabelSize, true);
    auto& name = add_box(root, kNameFieldId, TextEditModel::Lines::kSingle, kColumnX, kNameFieldY,
                         kColumnWidth, kNameFieldHeight, std::string(PuzzleFiles::kDefaultName),
                         kBoxTextSize);
    name_field_ = name.handle();
    name.on_submit = [this] { savePuzzle(); };

    // Every change is upper-cased in the box at once; the texts are cleaned behind it.
    grid.on_change = [this] {
        // The box is looked up by its handle at each change, and what the session returns goes
        // back into it. Drawing later reads the session's text, not the box.
        if (TextField* box = grid_box()) box->rewrite_text(session_.grid_changed(box->text()));
    };
    list.on_change = [this] {
        if (TextField* box = list_box()) box->rewrite_text(session_.list_changed(box->text()));
    };

    auto* notice = root.add(std::make_unique<Group>());
    notice_ = notice->handle();

    const float bottom = design_bottom();
    const float centre = kColumnX + kColumnWidth / 2;
    // Stacked upwards from the bottom edge: with the bottom at 700 the centres are 673, 635 and
    // 597, and the step of 38 leaves 8 between buttons 30 high.
    const float last = bottom - kBottomGap - kButtonHeight / 2;
    add_button(root, kSaveId, "5. Save Puzzle", centre, last - 2 * kButtonStep,
               &Editor::savePuzzle);
    add_button(root, kLoadId, "Load Puzzle", centre, last - kButtonStep, &Editor::editorLoadPuzzle);
    add_button(root, kPrintId, "Print", centre, last, &Editor::print_puzzle);

    auto* board_parent = root.add(std::make_unique<Group>());
    board_parent_ = board_parent;
    auto* results = root.add(std::make_unique<Group>());
    results_ = results->handle();
}

float Editor::design_bottom() const {
    // When the width or the 1.5 limit has set the scale, the visible area can be taller than the
    // design, and the lower buttons move down with it. When the height has set it, the two values
    // agree and max only absorbs rounding.
    return std::max(kDesignHeight, deps_.screen.content.visible_height / k_);
}

Editor::BoardPlace Editor::place_board(int rows, int cols) const {
    // An empty grid counts as one row and one column, so nothing below divides by zero.
    const auto r = static_cast<float>(std::max(1, rows));
    const auto c = static_cast<float>(std::max(1, cols));
    const float board_x = kColumnX + kColumnWidth + kBoardGap;
    // The board starts at 280 and 20 stay free at the right, so right_ = 1000 leaves 700. Ten rows
    // and ten columns then give small = min(70, 27.6) = 27.6.
    const float room_w = right_ - board_x - kColumnX;
    // Above the list box, so that the verification's lines stand right of the list box.
    const float small =
        std::clamp(std::min(room_w / c, (kListBoxY - kBoardTop - 14) / r), 4.0F, kMaxTile);
    // On a wide screen the board may take the whole height, the lines then standing right of
    // the list box beyond the board.
    const float large = std::min({(room_w - kBoardGap - kCardWidth) / c,
                                  (design_bottom() - kBoardTop - kBottomGap) / r, kMaxTile});
    // The wide layout must gain more than a quarter. With that room of 700, a bottom of 700 and a
    // scale of 1, large is min(39, 64.8, 60) = 39, above 34.5, so it is taken; the card starts at
    // 280 + 390 + 10 = 680 and ends at 980. With right_ = 900, large is only 29 and the small
    // board stays.
    if (large > small * 1.25F) {
        const float tile = std::floor(large * k_) / k_;
        return {tile, board_x + tile * c + kBoardGap};
    }
    // Rounded down to whole stage units: 27.6 at a scale of 1.5 is 41.4, drawn as 41.
    const float tile = std::floor(small * k_) / k_;
    return {tile, board_x};
}

void Editor::drawAndSolvePuzzle() {
    if (!is_open()) return;
    // The box shows the grid text as it is searched: upper case, no spaces, no blank lines.
    if (TextField* box = grid_box()) box->set_text(session_.grid_text());
    const auto lines = puzzle_text::split_lines(session_.grid_text());
    int cols = 0;
    for (const std::string_view line : lines) {
        // Counts characters, not bytes, and takes the longest line, so lines of uneven length
        // still get a board wide enough.
        cols = std::max(cols, static_cast<int>(utf8::length(line)));
    }
    const BoardPlace place = place_board(static_cast<int>(lines.size()), cols);
    deps_.board.setTileSize(static_cast<double>(place.tile * k_));
    // Lines 20 wide suit the board's 60-unit tiles; on smaller tiles they keep that share of
    // the tile, and never grow past 20.
    deps_.board.setLineWidth(
        std::min(BoardModel::kDefaultLineWidth, std::round(place.tile * k_ * kLineShare)));
    results_x_ = place.results_x;
    // The x here must stay equal to board_x in place_board, from which the tile size and the
    // card's place are worked out.
    session_.draw_and_verify(board_parent_, left_ + (kColumnX + kColumnWidth + kBoardGap) * k_,
                             top_ + kBoardTop * k_);
    // The tiles let the stage show through: on a dark stage the letters are drawn white, as
    // the game draws them.
    deps_.board.changeColor(look().dark);
    show_results();
}

void Editor::show_results() {
    auto* results = static_cast<Group*>(results_.get());
    if (results == nullptr) return;
    while (!results->children().empty()) results->children().back()->remove_self();
    // The old card is already gone at this point, so an empty result leaves nothing on the screen.
    const std::vector<ResultLine> lines = session_.result_lines();
    if (lines.empty()) return;
    const Look l = look();

    const float x = results_x_;
    const float bottom = design_bottom() - kBottomGap;
    const float room = bottom - kListBoxY - 2 * kCardPadding - 24;
    // With a design bottom of 700, room is 688 - 330 - 24 - 24 = 310, so 15 rows fit. Sixteen
    // results then show 14 and the row "and 2 more missing".
    const auto fits = static_cast<std::size_t>(std::max(1.0F, std::floor(room / kResultLine)));
    std::size_t shown = std::min(lines.size(), fits);
    const bool cut = shown < lines.size();
    // The last row is given up for the count of the rest. Both lines.size() and fits are at least
    // 1 here, so the unsigned subtraction cannot wrap.
    if (cut) shown -= 1;
    // The 24 is the heading's share, as in room above and y below; the three must change together.
    const float height =
        2 * kCardPadding + 24 + static_cast<float>(shown + (cut ? 1 : 0)) * kResultLine;

    auto* card = results->add(std::make_unique<Rectangle>(kCardWidth * k_, height * k_, 8 * k_));
    card->anchor_x = card->anchor_y = 0;
    card->x = left_ + x * k_;
    card->y = top_ + kListBoxY * k_;
    card->fill = l.card;
    card->stroke = l.card_border;
    card->stroke_width = 1;

    TextStyle heading;
    heading.font = deps_.board.model().editorFont();
    heading.size = 13 * k_;
    heading.bold = true;
    auto* title = results->add(std::make_unique<Text>(deps_.screen.text, "VERIFICATION", heading));
    title->anchor_x = title->anchor_y = 0;
    title->x = left_ + (x + kCardPadding) * k_;
    title->y = top_ + (kListBoxY + kCardPadding) * k_;
    title->fill = l.soft_label;

    TextStyle style;
    style.font = deps_.board.model().editorFont();
    style.size = kResultSize * k_;
    style.bold = true;
    float y = kListBoxY + kCardPadding + 24;
    for (std::size_t i = 0; i < shown; ++i) {
        auto* t = results->add(std::make_unique<Text>(deps_.screen.text, lines[i].text, style));
        t->anchor_x = t->anchor_y = 0;
        t->x = left_ + (x + kCardPadding) * k_;
        t->y = top_ + y * k_;
        t->fill = lines[i].tone == ResultTone::kMissing ? l.missing : l.success;
        t->id = "result" + std::to_string(i + 1);
        y += kResultLine;
    }
    if (cut) {
        auto* more = results->add(std::make_unique<Text>(
            deps_.screen.text, "and " + std::to_string(lines.size() - shown) + " more missing",
            style));
        more->anchor_x = more->anchor_y = 0;
        more->x = left_ + (x + kCardPadding) * k_;
        more->y = top_ + y * k_;
        more->fill = l.missing;
    }
}

void Editor::show_notice() {
    auto* notice = static_cast<Group*>(notice_.get());
    if (notice == nullptr) return;
    while (!notice->children().empty()) notice->children().back()->remove_self();
    const EditorNotice& n = session_.notice();
    if (n.tone == NoticeTone::kNone) return;
    const Look l = look();
    TextStyle style;
    style.font = deps_.board.model().editorFont();
    style.size = kNoticeSize * k_;
    // Long messages wrap within the column, which ends at 270, before the board at 280.
    style.wrap_width = kColumnWidth * k_;
    auto* t = notice->add(std::make_unique<Text>(deps_.screen.text, n.text, style));
    t->anchor_x = t->anchor_y = 0;
    t->x = left_ + kColumnX * k_;
    t->y = top_ + kNoticeY * k_;
    t->fill = n.tone == NoticeTone::kProblem ? l.missing : l.success;
    t->id = kNoticeId;
}

void Editor::savePuzzle() {
    if (!is_open()) return;
    TextField* name = name_field();
    (void)session_.save(name != nullptr ? name->text() : "");
    // Shown whether or not the save worked, since the session's notice carries the outcome.
    show_notice();
}

void Editor::editorLoadPuzzle() {
    if (!is_open()) return;
    TextField* name = name_field();
    // Only a successful load redraws the boxes and the board; after a failed one just the notice
    // is renewed.
    if (session_.load(name != nullptr ? name->text() : "").ok()) {
        // The grid box needs no such line, as drawAndSolvePuzzle sets it from the session.
        if (TextField* box = list_box()) box->set_text(session_.list_text());
        drawAndSolvePuzzle();
    }
    show_notice();
}

void Editor::print_puzzle() {
    if (!is_open()) return;
    TextField* name = name_field();
    PrintOptions options;
    options.page =
        parse_page_size(deps_.utils.settings().get("printPageSize")).value_or(PageSize::kA4);
    options.grid_font = deps_.resources / "fonts" / "board.ttf";
    options.text_font = deps_.resources / "fonts" / "ui-regular.ttf";
    options.key = true;
    (void)session_.print(name != nullptr ? name->text() : "",
                         [this, &options](const PuzzleRecord& r) -> std::optional<std::string> {
                             // The callback borrows `options` and the record, so session_.print
                             // has to call it before returning and must not keep it. When there is
                             // no print function, or the function sets no pdf, the session gets an
                             // empty result.
                             const PrintPuzzlesPdfFn print = print_entry();
                             if (print == nullptr) return std::nullopt;
                             std::optional<std::string> pdf;
                             print(kPrintModuleAbi, std::span<const PuzzleRecord>(&r, 1), options,
                                   pdf);
                             return pdf;
                         });
    show_notice();
}

PrintPuzzlesPdfFn Editor::print_entry() {
    // The module is loaded at the first print, not with the editor; while it is not open, each
    // further print tries again.
    if (!print_module_.is_open()) {
        if (const Status s = LoadableModule::open(kPrintModule, print_module_); !s.ok()) {
            deps_.utils.log() << "editor: printing is not available: " << s.message() << '\n';
            return nullptr;
        }
    }
    return print_module_.function<PrintPuzzlesPdfFn>(kPrintModuleEntry);
}

nlohmann::json Editor::dump_state() const {
    nlohmann::json results = nlohmann::json::array();
    for (const ResultLine& line : session_.result_lines()) {
        results.push_back({{"text", line.text}, {"tone", tone_name(line.tone)}});
    }
    const SearchCounters c = deps_.board.model().counters();
    // gridText and listText below are the session's texts, gridBox and listBox what the boxes
    // show, so a dump can reveal a difference. With the editor closed, the boxes and the name come
    // out empty.
    const TextField* grid = grid_box();
    const TextField* list = list_box();
    const TextField* name = name_field();
    return {
        {"open", is_open()},
        {"gridText", session_.grid_text()},
        {"listText", session_.list_text()},
        {"gridBox", grid != nullptr ? grid->text() : ""},
        {"listBox", list != nullptr ? list->text() : ""},
        {"name", name != nullptr ? name->text() : ""},
        {"results", std::move(results)},
        {"difficulty", deps_.board.model().difficulty()},
        {"counters", {{"inRows", c.inRows}, {"inCols", c.inCols}, {"inDiagonals", c.inDiagonals}}},
        {"notice",
         {{"text", session_.notice().text}, {"tone", notice_tone_name(session_.notice().tone)}}},
        {"board", deps_.board.dump_state()}};
}

}  // namespace lumenta
