/*
 * Runs the game screen from entry to the end of a puzzle. `create` builds the layers and controls
 * once; showing the scene then calls `enter`, which sets the session and layout and either takes
 * up a kept puzzle or makes a new one. Board events bring finds back here, where they are scored,
 * marked on the word buttons and saved; the end of the puzzle posts the score and opens a box
 * whose buttons return through `overlayAction`. The session, `info_`, `wordList_`, `marks_` and
 * `layout_` are shared by these steps, so the session must be entered before the layout is
 * computed, and the layout before a puzzle is drawn.
 */
#include "game/game_scene.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <span>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/scene/overlay_launcher.h"
#include "game/game_names.h"
#include "game/line_colors.h"
#include "helpers/texts/text_keys.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"
#include "puzzle/language.h"
#include "puzzle/puzzle_text.h"
#include "services/event_dispatcher.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

namespace n = game_names;

constexpr float kLevelCompleteBoxHeight = 150;
constexpr float kWordListErrorBoxHeight = 200;
constexpr float kPointsTextSize = 24;
// Room around the figure inside its pill.
constexpr float kPointsPadding = 8;
// The figure stands for 500 ms and then fades for 400, so it is gone about 900 ms after the find.
constexpr double kPointsShownMs = 500;
constexpr double kPointsFadeMs = 400;
// A selection that spelt nothing: its line shakes sideways, dying down, then fades.
constexpr double kMissShakeMs = 260;
// 260 / 65 gives four whole swings, so both the sine and the damping reach zero when the shake
// ends and the line does not jump.
constexpr double kMissShakePeriodMs = 65;
// The largest offset in content units, before damping.
constexpr double kMissShakeAmplitude = 5;
constexpr double kMissFadeMs = 160;
constexpr Color kMissColor{0.93F, 0.26F, 0.24F, 0.55F};
// The first-run hint: a dark pill with the text on it.
constexpr float kHintHeight = 40;
// Taken three times from the pill's width to get the text's wrap width, and added once to the
// text's height.
constexpr float kHintPadding = 10;
constexpr float kHintTextSize = 14;
constexpr double kHintFadeMs = 300;

// The colour a found word's line shows in.
Color line_fill(const BoardLine& line) {
    return {line.color.r, line.color.g, line.color.b, line.color.a};
}

}  // namespace

GameScene::GameScene(Deps deps)
    : utils_(deps.utils),
      screen_(deps.screen),
      board_(deps.board),
      generator_(deps.generator),
      vocabulary_(deps.vocabulary),
      slots_(deps.files, std::move(deps.documents)) {
    // Loaded once, when the scene is first made.
    word_found_sound_ = screen_.sound.load(std::string(n::kWordFoundSound));
    puzzle_finish_sound_ = screen_.sound.load(std::string(n::kPuzzleFinishSound));
}

// The board belongs to the app and holds callbacks that capture this scene, so its viewer is taken
// down before the scene goes.
GameScene::~GameScene() {
    board_.destroyPuzzleViewer();
}

// Both functions reach the hub through `this`, so whoever holds them must not outlive the scene.
ColorSetOps GameScene::color_ops() {
    return ColorSetOps{
        [this](Node* node, int index) { utils_.setObjectColor(node, index); },
        [this](Node* node, int index) { utils_.setObjectStrokeColor(node, index); },
    };
}

// Must run before `show`, since `enter` uses the strip, the look-up and the reveals without
// checking for them.
void GameScene::create(Group& view, const SceneParams& /*params*/) {
    view_ = &view;
    // Drawing order: the board, the word buttons, the strip; the background goes behind all.
    board_layer_ = view.add(std::make_unique<Group>());
    lookup_ = std::make_unique<WordLookup>(view, WordLookup::Deps{utils_, screen_});
    // A tap on a word button goes straight to the look-up, which is made first.
    word_buttons_ = std::make_unique<WordButtons>(
        view, WordButtons::Deps{screen_.text, color_ops(), utils_.random(),
                                [this](const std::string& word) { lookup_->touch(word); }});
    // The strip has a layer of its own, so `build_strip` can empty and refill it without changing
    // the drawing order of the rest.
    strip_layer_ = view.add(std::make_unique<Group>());
    build_strip();
}

void GameScene::build_strip() {
    strip_layer_->clear();
    // The reveal callback reads `reveals_` when the tap comes, which lets the strip be built
    // before the reveals that need it.
    strip_ = std::make_unique<TopStrip>(
        *strip_layer_, TopStrip::Deps{screen_.text, screen_.assets, screen_.content},
        session_.reveals(), [this] { utils_.changeScene(scene_names::kMenu); },
        [this] { reveals_->touch(); });
    // The reveals draw on the strip they are given and keep no state of their own, so they are
    // made again with it.
    reveals_ = std::make_unique<Reveals>(Reveals::Deps{
        utils_, screen_, board_, *strip_, utils_.random(), wordList_, [this] { on_revealed(); }});
}

// Fits the running scene to a changed screen. The puzzle, score and marks stay as they are; the
// strip, frame and word buttons are built again from them, and the board is moved and resized.
void GameScene::relayout() {
    // Without a view `create` has not run and there is nothing to lay out.
    if (view_ == nullptr) return;
    layout_ = GameLayout::for_screen(session_.kind(), screen_.content);
    board_.setTileSize(static_cast<double>(layout_.tile_size));
    place_background();
    // The new strip shows what the old one did: the reveal count or the video icon, the level.
    const std::optional<std::string> count = strip_->reveal_count_shown();
    // Both states are read before `build_strip` replaces the strip that holds them.
    const bool video = strip_->video_shown();
    build_strip();
    strip_->apply_colors(color_ops());
    strip_->show_video(video);
    if (count) strip_->set_reveal_count(*count);
    update_level_text();
    // The floating figure was placed with the old tile size and board position, so it is dropped
    // rather than moved.
    if (Node* points = floating_points_.get()) points->remove_self();
    floating_points_ = {};
    if (board_frame_.get() != nullptr) draw_board_frame();
    // The board is the app's: it is laid out here only while it shows this scene's puzzle.
    const Group* board = board_.board_group();
    // The board group sits in a holder, and the holder in the layer of the scene that made it, so
    // the test looks two levels up.
    const Node* holder = board != nullptr ? board->parent() : nullptr;
    if (holder != nullptr && holder->parent() == board_layer_) {
        board_.relayout(layout_.board_left, layout_.board_top,
                        static_cast<double>(layout_.tile_size), layout_.letter_size,
                        layout_.line_width);
    }
    // The label texts are copied before `clear` takes the buttons away and are handed to `build`,
    // so that the new buttons read as the old ones did.
    if (session_.kind() == GameKind::kWithList && !word_buttons_->buttons().empty()) {
        std::vector<std::string> labels;
        for (const WordButtons::Button& b : word_buttons_->buttons())
            labels.push_back(b.label->text());
        word_buttons_->clear();
        word_buttons_->build(wordList_, session_.starNumber(), list_placement(), &labels);
        // New buttons start without finds, so each mark that has a word is applied again in its
        // line's colour.
        for (const PuzzleProgress::Mark& mark : marks_) {
            if (!mark.word.empty()) word_buttons_->mark_found(mark.word, line_fill(mark.line));
        }
    }
    // The new strip has no score, progress or counter yet.
    update_texts();
}

WordButtons::Placement GameScene::list_placement() const {
    WordButtons::Placement at;
    at.screen_width = layout_.list_width;
    // The base line depends on the number of words, so `wordList_` must be filled first. Beside
    // the board, 10 words in 3 columns make 4 rows; with a spacing of 25 and a centre of 300 the
    // base is 300 - 37.5 - 25 = 237.5, which puts the rows from 262.5 to 337.5, evenly about 300.
    at.base_line = layout_.list_base(static_cast<int>(wordList_.size()));
    at.dark = utils_.isDarkMode();
    at.left = layout_.list_left;
    at.columns = layout_.list_columns;
    at.row_spacing = layout_.row_spacing;
    at.button_height = layout_.button_height;
    at.label_size = layout_.label_size;
    return at;
}

// The game is set up in the phase before `kDid`, so the puzzle is in place by then; `kDid` only
// considers the review request.
void GameScene::show(ScenePhase phase, const SceneParams& params) {
    if (phase == ScenePhase::kDid) {
        ask_for_review();
        return;
    }
    // The pointer form of `any_cast` gives null when the parameters hold something else. The scene
    // is then entered again with the session's language, type and stars, and without a word pool.
    const auto* given = std::any_cast<GameParams>(&params);
    enter(given != nullptr ? *given
                           : GameParams{session_.language(), session_.gameType(),
                                        session_.starNumber(), std::nullopt});
}

// Starts a visit to the scene. The order matters: the session decides the kind of game, the kind
// decides the layout, and the puzzle and hint are drawn from the layout.
void GameScene::enter(const GameParams& params) {
    utils_.leaveBreadcrumb(std::string(n::kGameInBreadcrumb) + params.language);
    const ContentArea& area = screen_.content;
    place_background();

    // The reveals and the definitions answer through these events.
    util_events_ = utils_.eventDispatcher().subscribe(
        AppEventName::kUtil, [this](const AppEvent& e) { reveals_->on_util(e); });
    dictionary_events_ =
        utils_.eventDispatcher().subscribe(AppEventName::kDictionary, [this](const AppEvent& e) {
            if (const auto* answer = std::get_if<DictionaryEvent>(&e)) lookup_->on_answer(*answer);
        });
    // The strip's texts are refreshed on every frame until `hide` drops this handle, so code that
    // changes the score or the word count need not update them.
    frame_ = screen_.scheduler.on_frame([this](double) { update_texts(); });

    // From here on language, type and stars are read back from the session, so it has to be
    // entered before the look-up, the layout and the slot name.
    session_.enter(params.language, params.type, params.starNumber);
    const auto& entered_type = session_.gameType();
    utils_.logEvent(n::kGameEvent, {{"type", entered_type ? std::optional<std::string>(std::string(
                                                                game_type_name(*entered_type)))
                                                          : std::nullopt}});
    const Language language = language_or_english(session_.language());
    // An English game has no translations to offer, and a null table says so to the look-up.
    translatedWords_ = language == Language::kEn ? nullptr : &vocabulary_.translations(language);
    lookup_->set_game(session_.language(), translatedWords_);

    const auto sound = utils_.getValue(saved_keys::kSound);
    // Sound is on when nothing has been saved and when the saved number is 1; another number turns
    // it off.
    playSound_ = !sound || sound->whole_number() == 1;

    const auto color = utils_.getValue(saved_keys::kColor);
    board_.setColors(board_line_colors(color && color->is_text() ? color->text() : ""));
    strip_->apply_colors(color_ops());
    reveals_->enter();

    // The layout also fixes the row count the generator is given: 15 without a list, 10 with one.
    layout_ = GameLayout::for_screen(session_.kind(), area);
    board_.setTileSize(static_cast<double>(layout_.tile_size));
    const auto& type = session_.gameType();
    // Language, type and whether words were given make up the slot name, so a daily challenge is
    // not mixed with the ordinary game. Without a slot nothing is kept or resumed.
    slot_ = ProgressSlots::slot_name(session_.language(),
                                     type ? game_type_name(*type) : std::string_view{},
                                     params.words.has_value());
    // Set before `resume_puzzle`, which compares it with the kept pool.
    pool_ = params.words;
    if (!resume_puzzle()) new_puzzle(params.words);
    update_level_text();
    // Comes after the puzzle, because the hint is skipped when no game is running and is placed by
    // the length of the word list.
    show_first_run_hint();
    update_texts();
}

// Replaces the background instead of adding another, so it can be called on every entry and every
// relayout.
void GameScene::place_background() {
    if (Node* old = background_.get()) old->remove_self();
    if (Sprite* picture = utils_.returnBackgroundImage(*view_)) {
        picture->x = screen_.content.visible_width / 2;
        picture->y = screen_.content.visible_height / 2;
        // Added last, the picture would cover the board and strip if it were not sent behind them.
        picture->to_back();
        background_ = picture->handle();
    }
}

// Stops what `enter` started. Nothing is saved here, because each find and each reveal has already
// saved the puzzle.
void GameScene::hide(ScenePhase phase) {
    if (phase != ScenePhase::kWill) return;
    // With the subscriptions gone, a late answer no longer reaches the reveals or the look-up of a
    // hidden scene; `enter` subscribes again.
    util_events_.reset();
    dictionary_events_.reset();
    frame_.reset();
    // A look-up left pending would show its box over the next screen.
    lookup_->cancel();
    hide_first_run_hint();
    utils_.leaveBreadcrumb(n::kGameOutBreadcrumb);
}

void GameScene::ask_for_review() {
    // A player past the first level of the language may be asked for a review.
    if (utils_.reviewPopupReady() && utils_.getUserLevel(session_.language()) > 1) {
        utils_.reviewPopUpShow();
    }
}

// Returns whether the key was used. The cursor step is given as row, then column, so "up" is (-1,
// 0) and "right" is (0, 1).
bool GameScene::key(const KeyEvent& event) {
    const std::string& k = event.key;
    if (k == "left") return board_.move_cursor(0, -1);
    if (k == "right") return board_.move_cursor(0, 1);
    if (k == "up") return board_.move_cursor(-1, 0);
    if (k == "down") return board_.move_cursor(1, 0);
    // A held Enter or Space takes its tile once.
    if (k == "enter" || k == "space") return event.repeat || board_.press_cursor();
    if (k == "escape") return board_.cancel_mark();
    return false;
}

// Makes a fresh puzzle from `words`, or from the language's own list when there are none, and
// drops the marks of the previous one.
void GameScene::new_puzzle(const std::optional<std::vector<std::string>>& words) {
    // The span only borrows the words, so `words` has to live until `createPuzzle` returns.
    std::optional<std::span<const std::string>> pool;
    if (words) pool = std::span<const std::string>(*words);
    info_ = generator_.createPuzzle(session_.language(), pool, layout_.rows);
    daily_ = words.has_value();
    marks_.clear();
    resumed_ = false;
    if (!show_puzzle()) {
        // Nothing to find would read "100 %" and never end.
        board_.destroyPuzzleViewer();
        // With zero words the session has no count left over from an earlier puzzle while the
        // error box is up.
        session_.start_puzzle(0);
        show_word_list_error();
        return;
    }
    // The count and the posted flag start afresh; the score carries on.
    session_.start_puzzle(board_.wordsLeft());
}

// Draws the puzzle held in `info_` and refills `wordList_` from it. Returns false, before the
// board is touched, when the list is empty; the caller then has to take down whatever board is
// still there. `labels` carries the kept button texts of a resumed puzzle and is null for a new
// one.
bool GameScene::show_puzzle(const std::vector<std::string>* labels) {
    word_buttons_->clear();
    wordList_.clear();
    for (const std::string_view line : puzzle_text::split_lines(info_.rawList)) {
        // Blank lines, such as one after a final line break, would otherwise count as words and
        // get buttons.
        if (!line.empty()) wordList_.emplace_back(line);
    }
    draw_board_frame();
    // Tested after the old buttons are cleared and the frame is drawn, so even an empty puzzle
    // leaves no stale list on screen.
    if (wordList_.empty()) return false;
    const bool dark = utils_.isDarkMode();
    BoardParams board_params;
    board_params.tileImg = std::string(BoardParams::kDefaultTileImage);
    board_params.letterColor = dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    board_params.letterSize = layout_.letter_size;
    board_params.letterFont = std::string(n::kLetterFont);
    // This callback and the next capture the scene, which is why the destructor takes the viewer
    // down.
    board_params.listener = [this](const BoardEvent& e) { on_board_event(e); };
    board_params.on_miss = [this](const NodeHandle& line) { shake_miss(line); };
    if (const auto& type = session_.gameType())
        board_params.gameType = std::string(game_type_name(*type));
    // Only a board without a word list looks words up in the whole source.
    if (board_params.gameType == BoardParams::kNoListGameType) {
        const std::span<const std::string> all = generator_._allWords();
        // The words are copied, so the board's list does not depend on the generator's storage.
        board_params.allWords.assign(all.begin(), all.end());
    }
    // `board_params` is moved away here and must not be read afterwards.
    board_.createPuzzleViewer(board_layer_, layout_.board_left, layout_.board_top, info_,
                              std::move(board_params));
    board_.setLineWidth(layout_.line_width);
    if (session_.kind() == GameKind::kWithList) {
        word_buttons_->build(wordList_, session_.starNumber(), list_placement(), labels);
    }
    return true;
}

// Takes up the kept puzzle of this slot. Each step that fails returns false, and `enter` then
// makes a new puzzle; state such as `marks_` and the score is restored only after the board has
// accepted the marks.
bool GameScene::resume_puzzle() {
    if (!slot_) return false;
    std::string note;
    std::optional<PuzzleProgress> kept = slots_.load(*slot_, note);
    // A note can come with or without a puzzle, so it is logged before the result is tested.
    if (!note.empty()) utils_.logError("game: " + note);
    if (!kept) return false;
    const auto& type = session_.gameType();
    const std::string type_name(type ? game_type_name(*type) : std::string_view{});
    // A slot holds one game's puzzle; the daily slot yesterday's challenge until today's
    // first find replaces it.
    if (kept->language != session_.language() || kept->gameType != type_name ||
        kept->starNumber != session_.starNumber() || kept->pool != pool_)
        return false;
    info_ = kept->record;
    if (!show_puzzle(&kept->labels)) {
        board_.destroyPuzzleViewer();
        return false;
    }
    // Called before the replay, while no word has been found yet, so the session starts from the
    // full count; `resume` below then puts back the kept score and count.
    session_.start_puzzle(board_.wordsLeft());
    if (!board_.replay(kept->marks)) {
        utils_.logError("game: the puzzle in " + *slot_ + " does not fit its marks; a new one");
        // Emptying the slot keeps the same unusable puzzle from being tried again on the next
        // entry.
        forget_progress();
        return false;
    }
    marks_ = kept->marks;
    daily_ = kept->pool.has_value();
    session_.resume(kept->score, kept->wordsOnBoard);
    if (session_.kind() == GameKind::kWithList) {
        // The replay restores the board's lines; the word buttons are separate and have to be
        // marked on their own. Reveals carry no word and are passed over.
        for (const PuzzleProgress::Mark& mark : marks_) {
            if (!mark.word.empty()) word_buttons_->mark_found(mark.word, line_fill(mark.line));
        }
    }
    resumed_ = true;
    return true;
}

// Saves the puzzle after each find and reveal. Once the score is posted or no game is running, the
// slot is emptied instead, so a finished puzzle cannot be resumed and scored twice.
void GameScene::keep_progress() {
    if (!slot_) return;
    if (session_.scorePosted() || !board_.model().gameIsRunning()) {
        forget_progress();
        return;
    }
    PuzzleProgress progress;
    progress.language = session_.language();
    if (const auto& type = session_.gameType()) progress.gameType = game_type_name(*type);
    progress.starNumber = session_.starNumber();
    progress.pool = pool_;
    progress.record = info_;
    progress.marks = marks_;
    // Labels are saved in button order and passed back to `build` on resuming; a game without a
    // list has no buttons and saves none.
    for (const WordButtons::Button& b : word_buttons_->buttons())
        progress.labels.push_back(b.label->text());
    progress.score = session_.score();
    progress.wordsOnBoard = session_.wordsOnBoard();
    // A failed save is logged and play goes on; only the chance to resume is lost.
    if (const Status s = slots_.save(*slot_, progress); !s.ok())
        utils_.logError("game: cannot keep the puzzle in progress: " + s.message());
}

void GameScene::forget_progress() {
    if (!slot_) return;
    if (const Status s = slots_.forget(*slot_); !s.ok())
        utils_.logError("game: cannot empty " + *slot_ + ": " + s.message());
}

// Draws the frame, and the list panel when the layout has one, replacing those drawn before.
void GameScene::draw_board_frame() {
    if (Node* old = board_frame_.get()) old->remove_self();
    auto* frame = board_layer_->add(
        std::make_unique<Rectangle>(layout_.frame_width, layout_.frame_height, 6));
    // With the vertical anchor at 0, `y` is the frame's top edge while `x` remains its middle,
    // matching `frame_top` and `frame_centre_x`.
    frame->anchor_y = 0;
    frame->x = layout_.frame_centre_x;
    frame->y = layout_.frame_top;
    frame->alpha = 0.6F;
    frame->fill = Color::grey(utils_.isDarkMode() ? 0.1F : 0.9F);
    // The frame is often drawn after the board is already in the layer, as on a relayout, and
    // would cover it if left in front.
    frame->to_back();
    board_frame_ = frame->handle();
    // A list beside the board stands on a panel of the same look.
    if (Node* old_panel = list_panel_.get()) old_panel->remove_self();
    // Cleared on its own, because a layout without a panel draws nothing to replace the old
    // handle.
    list_panel_ = {};
    const Rect& p = layout_.list_panel;
    // An empty rectangle means no panel, as on an upright phone or tablet.
    if (p.width > 0 && session_.kind() == GameKind::kWithList) {
        auto* panel = board_layer_->add(std::make_unique<Rectangle>(p.width, p.height, 6));
        panel->anchor_x = panel->anchor_y = 0;
        panel->x = p.x;
        panel->y = p.y;
        panel->alpha = frame->alpha;
        panel->fill = frame->fill;
        panel->to_back();
        list_panel_ = panel->handle();
    }
}

// A found-word event without a word scores nothing and leaves no mark. An event of another phase
// is taken as the end of the puzzle.
void GameScene::on_board_event(const BoardEvent& event) {
    if (event.phase == BoardEventPhase::kFoundWord) {
        if (!event.word.empty()) on_found_word(event.word);
        return;
    }
    if (playSound_) screen_.sound.play(puzzle_finish_sound_);
    levelEnd();
}

// Relies on the board having added the find's line before it sends the event: the last line in the
// model gives the button's colour, the mark to save and the place of the points.
void GameScene::on_found_word(const std::string& word) {
    const auto& lines = board_.model().lines();
    if (session_.kind() == GameKind::kWithList) {
        word_buttons_->mark_found(
            word, lines.empty() ? std::nullopt : std::optional<Color>(line_fill(lines.back())));
    }
    hide_first_run_hint();
    if (playSound_) screen_.sound.play(word_found_sound_);
    const int points = session_.found(word);
    if (!lines.empty()) {
        // The mark is added before `keep_progress` below, so the saved puzzle includes this find.
        marks_.push_back({word, lines.back()});
        show_points(points, lines.back());
    }
    // When this posts the score, `keep_progress` sees the posted flag and empties the slot instead
    // of saving.
    if (session_.must_post_now()) endGame();
    keep_progress();
}

void GameScene::show_points(int points, const BoardLine& line) {
    if (Node* old = floating_points_.get()) old->remove_self();
    floating_points_ = {};
    // A find worth nothing shows no figure, but the previous one has already been removed.
    if (points <= 0) return;
    const BoardLayout& layout = board_.model().layout();
    const BoardPoint a = layout.centre(line.from);
    const BoardPoint b = layout.centre(line.to);
    TextStyle style;
    style.size = kPointsTextSize;
    style.bold = true;
    style.align = TextAlign::kCenter;
    // A pill in the line's colour under the figure, so it reads over the letters it crosses.
    auto* badge = view_->add(std::make_unique<Group>());
    // The centres are measured from the board's corner, so the board's offset is added. With the
    // board at (10, 40), tiles of 30 and a line from (15, 15) to (75, 15), the badge stands at x =
    // 10 + 45 = 55 and y = 40 + 15 - 24 = 31.
    badge->x = layout_.board_left + (a.x + b.x) / 2;
    // Just above the line, so the word stays readable under it.
    badge->y = layout_.board_top + (a.y + b.y) / 2 - layout_.tile_size * 0.8F;
    const Color fill = line_fill(line);
    // Added before the text so that it is drawn beneath it, and without a size, because that
    // depends on the text's measured width and height.
    auto* pill = badge->add(std::make_unique<Rectangle>(0, 0, 0));
    auto* text =
        badge->add(std::make_unique<Text>(screen_.text, "+" + std::to_string(points), style));
    text->fill = readable_on(fill);
    const float height = text->height() + kPointsPadding;
    pill->size_w = text->width() + 2 * kPointsPadding;
    pill->size_h = height;
    // Half the height as radius makes the ends fully round.
    pill->corner_radius = height / 2;
    // The line's own opacity is replaced by 1, so the letters do not show through behind the
    // figure.
    pill->fill = Color{fill.r, fill.g, fill.b, 1};
    pill->stroke = utils_.isDarkMode() ? Color{0, 0, 0, 0.6F} : Color{1, 1, 1, 0.9F};
    pill->stroke_width = 2;
    floating_points_ = badge->handle();
    floating_points_text_ = text->handle();
    // Shown for a moment, then it fades out and goes.
    const NodeHandle handle = floating_points_;
    screen_.scheduler.after(
        kPointsShownMs,
        [this, handle] {
            screen_.scheduler.fade(handle, 0, kPointsFadeMs, [handle] {
                if (Node* n = handle.get()) n->remove_self();
            });
        },
        handle);
}

// Takes over the line of a failed selection: colours it, shakes it, fades it and removes it. A new
// miss first removes the line of the previous one and stops its shake.
void GameScene::shake_miss(const NodeHandle& line) {
    if (Node* old = miss_line_.get()) old->remove_self();
    miss_shake_.reset();
    miss_line_ = line;
    Node* node = line.get();
    if (node == nullptr) return;
    // In a soft red, so that it never reads as a find.
    if (node->kind() == NodeKind::kGroup) {
        // The colour goes on the parts because a line that is a group has its strokes on its
        // children.
        for (const auto& part : static_cast<Group*>(node)->children()) part->stroke = kMissColor;
    }
    const double start = screen_.scheduler.now();
    // Each offset is added to this starting place rather than to the last position, so rounding
    // cannot make the line drift.
    const float home = node->x;
    miss_shake_ = screen_.scheduler.on_frame([this, line, start, home](double now) {
        Node* n = line.get();
        if (n == nullptr) {
            miss_shake_.reset();
            return;
        }
        const double t = now - start;
        if (t < kMissShakeMs) {
            // The swing shrinks evenly to nothing. At 16.25 ms the sine is 1 and the offset is 5 x
            // 0.9375, about 4.7; one period later, at 81.25 ms, it is 5 x 0.6875, about 3.4.
            const double damp = 1 - t / kMissShakeMs;
            n->x =
                home + static_cast<float>(kMissShakeAmplitude * damp *
                                          std::sin(2 * std::numbers::pi * t / kMissShakePeriodMs));
            return;
        }
        // The last frame before the limit may have left the line off its place, so it is put back
        // exactly before fading.
        n->x = home;
        screen_.scheduler.fade(line, 0, kMissFadeMs, [line] {
            if (Node* gone = line.get()) gone->remove_self();
        });
        miss_shake_.reset();
    });
}

// Shows the hint once. The mere presence of the saved value counts, not what it holds.
void GameScene::show_first_run_hint() {
    if (first_run_hint_.get() != nullptr || utils_.getValue(saved_keys::kFirstRunHintShown)) return;
    // Returns before the value is saved, so when there is no puzzle to play the hint stays due for
    // the next entry.
    if (!board_.model().gameIsRunning()) return;
    utils_.setValue(saved_keys::kFirstRunHintShown, SavedValue(1), true);
    const float ts = layout_.tile_size;
    // Eight units short of the board on either side: with tiles of 30 the pill is 284 wide and the
    // text wraps at 254.
    const float width = 10 * ts - 16;
    TextStyle style;
    style.size = kHintTextSize;
    style.bold = true;
    style.align = TextAlign::kCenter;
    style.wrap_width = width - 3 * kHintPadding;
    auto text = std::make_unique<Text>(screen_.text,
                                       utils_.returnLocalString(text_keys::kFirstRunHint), style);
    text->fill = Color{1, 1, 1, 1};
    const float height = std::max(kHintHeight, text->height() + kHintPadding);
    // In the free space under the board and the list when there is room, so that it hides no
    // letter and no word; else over the lower rows of the board.
    const float board_bottom = layout_.board_top + static_cast<float>(layout_.rows) * ts + 10;
    const std::size_t list_rows = (wordList_.size() + 2) / 3;
    const float list_bottom = session_.kind() == GameKind::kWithList
                                  ? layout_.button_base + 25 * static_cast<float>(list_rows) + 12
                                  : board_bottom;
    const float free_top = std::max(board_bottom, list_bottom);
    const float screen_bottom = screen_.content.visible_height;
    auto* hint = view_->add(std::make_unique<Group>());
    hint->id = std::string(n::kFirstRunHintId);
    hint->x = screen_.content.visible_width / 2;
    // The free space must hold the pill and 6 units more. With 500 to 568 free and a height of 40,
    // 68 is at least 46 and the pill is centred at 534. Without that room, a board at 40 with 10
    // rows of 30 gets it at 40 + 240 = 280.
    hint->y = screen_bottom - free_top >= height + 6
                  ? (free_top + screen_bottom) / 2
                  : layout_.board_top + static_cast<float>(layout_.rows) * ts * 0.8F;
    // Up to a height of 40 the ends are fully round; a taller pill, with more lines of text, keeps
    // a radius of 20.
    auto* pill = hint->add(std::make_unique<Rectangle>(width, height, std::min(height / 2, 20.0F)));
    pill->fill = Color{0.07F, 0.08F, 0.12F, 0.92F};
    pill->stroke = Color{1, 1, 1, 0.35F};
    pill->stroke_width = 1;
    // Added after the pill to be drawn over it; its height was read above, before the pointer is
    // moved away here.
    hint->add(std::move(text));
    first_run_hint_ = hint->handle();
}

// The member is cleared before the fade starts, so the hint counts as gone at once and a second
// call does nothing, while the fade works on its own copy of the handle.
void GameScene::hide_first_run_hint() {
    const NodeHandle hint = first_run_hint_;
    first_run_hint_ = {};
    if (hint.get() == nullptr) return;
    screen_.scheduler.fade(hint, 0, kHintFadeMs, [hint] {
        if (Node* n = hint.get()) n->remove_self();
    });
}

// Reads the level anew from the hub, so it has to be called after a level change and after the
// strip is rebuilt.
void GameScene::update_level_text() {
    strip_->set_level_text(utils_.returnLocalString(
        text_keys::kLevelNumber, TextValues{{"level", utils_.getUserLevel(session_.language())}}));
}

// Opens the level-complete box and then closes the puzzle's books through `endGame`.
void GameScene::levelEnd() {
    MessageBoxParams box;
    box.header = utils_.returnLocalString(text_keys::kLevelComplete);
    box.subHeader = utils_.returnLocalString(text_keys::kLevelCompleteSub);
    box.icon = std::string(n::kBaloonsFrame);
    box.actionId = std::string(n::kNextLevelAction);
    box.showActionButton = false;
    // Neither standard button is shown: the choice is made with the two icon buttons, whose ids
    // come back to `overlayAction`.
    box.showCancelButton = false;
    box.boxHeight = kLevelCompleteBoxHeight;
    box.actionButtons = {std::string(n::kHomeAction), std::string(n::kPlayAction)};
    // Under the texts: what the puzzle scored, and the leaderboard's best with it counted.
    const int before = utils_.best_score(session_.leaderboard());
    const bool new_best = session_.score() > before;
    box.stats = {
        {utils_.returnLocalString(text_keys::kPuzzlePoints), std::to_string(session_.score())},
        {utils_.returnLocalString(new_best ? text_keys::kNewBest : text_keys::kBestScore),
         std::to_string(std::max(before, session_.score())), new_best}};
    if (daily_) {
        // The day itself is saved, not a yes or no, so the value can be told apart from another
        // day's.
        utils_.setValue(saved_keys::kDailyChallengeDone, SavedValue(utils_.today()), true);
    }
    OverlayLauncher(screen_.scenes, screen_.scheduler).show(overlay_names::kDefaultV2, box);
    endGame();
}

void GameScene::show_word_list_error() {
    MessageBoxParams box;
    box.header = utils_.returnLocalString(text_keys::kInfo);
    box.subHeader = utils_.returnLocalString(text_keys::kWordListError);
    box.icon = std::string(overlay_icons::kInfo);
    box.showActionButton = false;
    box.cancelText = utils_.returnLocalString(text_keys::kOk);
    // The box's one button returns this id to `cancelAction`, which leads to the menu, since there
    // is no board to go back to.
    box.cancelActionId = std::string(n::kWordListErrorAction);
    box.boxHeight = kWordListErrorBoxHeight;
    utils_.logError("game: no words to play in \"" + session_.language() + "\"");
    OverlayLauncher(screen_.scenes, screen_.scheduler).show(overlay_names::kLevelEnd, box);
}

// Reached both from a find and from the end of the level. The posted flag lets the first call
// through and makes the later ones do nothing, so a puzzle's score is posted once.
void GameScene::endGame() {
    if (session_.scorePosted()) return;
    utils_.postScore(session_.score(), session_.leaderboard());
    utils_.setLastPlayedLanguage(session_.language());
    session_.mark_posted();
    // A puzzle whose score is posted must not be taken up again.
    forget_progress();
}

// The next puzzle comes from the language's own list even after a daily challenge, and `daily_`
// turns false with it. The hub's level is changed first, so that the level text shows the new one.
void GameScene::nextLevel() {
    session_.next_level(utils_.putUserLevel(session_.language()));
    new_puzzle(std::nullopt);
    update_level_text();
    update_texts();
}

// Answers the buttons of the boxes this scene opens; an id that is not listed here has no effect.
void GameScene::overlayAction(const std::string& id, const std::optional<std::string>& /*subId*/,
                              const OverlayEntry& /*entry*/) {
    removeOverlayBackground();
    if (id == n::kPlayAction || id == n::kNextLevelAction) {
        nextLevel();
    } else if (id == n::kHomeAction) {
        utils_.changeScene(scene_names::kMenu);
    } else if (id == n::kShowRewardedRevealAction) {
        reveals_->showRewarded();
    }
}

void GameScene::cancelAction(const std::string& cancelActionId) {
    if (cancelActionId == n::kWordListErrorAction) utils_.changeScene(scene_names::kMenu);
}

void GameScene::removeOverlayBackground() {}

// Called by the reveals after a word is revealed. Unlike a find it adds no points, but it is saved
// at once, so leaving the scene does not undo it.
void GameScene::on_revealed() {
    const auto& lines = board_.model().lines();
    if (lines.empty()) return;
    // A mark without a word is a reveal; taking the puzzle up again draws it in grey.
    marks_.push_back({"", lines.back()});
    keep_progress();
}

// Runs on every frame and also right after changes that must show without waiting for the next
// one.
void GameScene::update_texts() {
    strip_->set_progress_text(board_.wordsLeftPercentage());
    if (session_.kind() == GameKind::kNoList) {
        const BoardModel& board = board_.model();
        // Counts up the words found: with 12 on the board and 5 left it reads "7 / 12".
        strip_->set_counter_text(std::to_string(board.numberOfWords() - board.wordsLeft()) + " / " +
                                 std::to_string(board.numberOfWords()));
    } else {
        // A game with a list shows its finds on the word buttons, so the counter is taken away.
        strip_->set_counter_text(std::nullopt);
    }
    strip_->set_score_text(utils_.returnLocalString(text_keys::kScore) +
                           std::to_string(session_.score()));
}

// Describes the scene as JSON. The strip, the buttons and the look-up are tested for null, so it
// can be asked before `create` has run.
nlohmann::json GameScene::dump_state() const {
    nlohmann::json buttons = nlohmann::json::array();
    if (word_buttons_) {
        for (const WordButtons::Button& b : word_buttons_->buttons()) {
            buttons.push_back(
                {{"id", b.id},
                 {"label", b.label->text()},
                 {"found", b.found},
                 {"struck", b.strike.get() != nullptr},
                 {"color", b.box.get() != nullptr ? nlohmann::json(to_hex(b.box.get()->fill))
                                                  : nlohmann::json()}});
        }
    }
    const auto& type = session_.gameType();
    const auto counter = strip_ ? strip_->counter_text() : std::nullopt;
    // Kept as a non-const copy, on which reading a missing "cursor" or "markedTile" by key gives
    // null.
    nlohmann::json board = board_.dump_state();
    const std::optional<std::string> count = strip_ ? strip_->reveal_count_shown() : std::nullopt;
    return {
        {"language", session_.language()},
        {"gameType", type ? nlohmann::json(std::string(game_type_name(*type))) : nlohmann::json()},
        {"starNumber", session_.starNumber()},
        {"score", session_.score()},
        {"scoreText", strip_ ? strip_->score_text() : ""},
        {"progressText", strip_ ? strip_->progress_text() : ""},
        {"rawPuzzle", info_.rawPuzzle},
        {"rawList", info_.rawList},
        {"rows", info_.rows},
        {"layout", to_string(layout_.form)},
        {"listColumns", layout_.list_columns},
        {"tileSize", layout_.tile_size},
        {"boardLeft", layout_.board_left},
        {"boardTop", layout_.board_top},
        {"wordsOnBoard", session_.wordsOnBoard()},
        {"scorePosted", session_.scorePosted()},
        {"resumed", resumed_},
        {"floatingPoints",
         floating_points_.get() != nullptr
             ? nlohmann::json(static_cast<const Text*>(floating_points_text_.get())->text())
             : nlohmann::json()},
        {"wordButtons", std::move(buttons)},
        {"level", utils_.getUserLevel(session_.language())},
        {"levelText", strip_ ? strip_->level_text() : ""},
        {"wordCounter", counter ? nlohmann::json(*counter) : nlohmann::json()},
        {"firstRunHint", first_run_hint_.get() != nullptr},
        {"missFlash", miss_line_.get() != nullptr},
        {"daily", daily_},
        {"cursor", board["cursor"]},
        {"markedTile", board["markedTile"]},
        {"lookup", lookup_ ? lookup_->dump_state() : nlohmann::json()},
        {"revealCount", count ? nlohmann::json(*count) : nlohmann::json()},
        {"videoIcon", strip_ && strip_->video_shown()},
        {"board", board},
    };
}

}  // namespace lumenta
