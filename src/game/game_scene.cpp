#include "game/game_scene.h"

#include <cmath>
#include <nlohmann/json.hpp>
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
constexpr float kPointsTextSize = 30;
constexpr double kPointsShownMs = 500;
constexpr double kPointsFadeMs = 400;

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

GameScene::~GameScene() {
    board_.destroyPuzzleViewer();
}

ColorSetOps GameScene::color_ops() {
    return ColorSetOps{
        [this](Node* node, int index) { utils_.setObjectColor(node, index); },
        [this](Node* node, int index) { utils_.setObjectStrokeColor(node, index); },
    };
}

void GameScene::create(Group& view, const SceneParams& /*params*/) {
    view_ = &view;
    // Drawing order: the board, the word buttons, the strip; the background goes behind all.
    board_layer_ = view.add(std::make_unique<Group>());
    word_buttons_ = std::make_unique<WordButtons>(
        view, WordButtons::Deps{screen_.text, color_ops(), utils_.random()});
    strip_layer_ = view.add(std::make_unique<Group>());
    build_strip();
}

void GameScene::build_strip() {
    strip_layer_->clear();
    strip_ = std::make_unique<TopStrip>(
        *strip_layer_, TopStrip::Deps{screen_.text, screen_.assets, screen_.content},
        session_.reveals(), [this] { utils_.changeScene(scene_names::kMenu); });
}

void GameScene::relayout() {
    if (view_ == nullptr) return;
    layout_ = GameLayout::for_screen(session_.kind(), screen_.content);
    board_.setTileSize(static_cast<double>(layout_.tile_size));
    place_background();
    build_strip();
    strip_->apply_colors(color_ops());
    if (Node* points = floating_points_.get()) points->remove_self();
    floating_points_ = {};
    if (board_frame_.get() != nullptr) draw_board_frame();
    // The board is the app's: it is laid out here only while it shows this scene's puzzle.
    const Group* board = board_.board_group();
    const Node* holder = board != nullptr ? board->parent() : nullptr;
    if (holder != nullptr && holder->parent() == board_layer_) {
        board_.relayout(layout_.board_left, layout_.board_top,
                        static_cast<double>(layout_.tile_size), layout_.letter_size,
                        layout_.line_width);
    }
    if (session_.kind() == GameKind::kWithList && !word_buttons_->buttons().empty()) {
        std::vector<std::string> labels;
        for (const WordButtons::Button& b : word_buttons_->buttons())
            labels.push_back(b.label->text());
        word_buttons_->clear();
        word_buttons_->build(wordList_, session_.starNumber(), list_placement(), &labels);
        for (const PuzzleProgress::Mark& mark : marks_) {
            if (!mark.word.empty()) word_buttons_->mark_found(mark.word);
        }
    }
    update_texts();
}

WordButtons::Placement GameScene::list_placement() const {
    WordButtons::Placement at;
    at.screen_width = layout_.list_width;
    at.base_line = layout_.list_base(static_cast<int>(wordList_.size()));
    at.dark = utils_.isDarkMode();
    at.left = layout_.list_left;
    at.columns = layout_.list_columns;
    at.row_spacing = layout_.row_spacing;
    at.button_height = layout_.button_height;
    at.label_size = layout_.label_size;
    return at;
}

void GameScene::show(ScenePhase phase, const SceneParams& params) {
    if (phase != ScenePhase::kWill) return;
    const auto* given = std::any_cast<GameParams>(&params);
    enter(given != nullptr ? *given
                           : GameParams{session_.language(), session_.gameType(),
                                        session_.starNumber(), std::nullopt});
}

void GameScene::enter(const GameParams& params) {
    const ContentArea& area = screen_.content;
    place_background();

    // The reveals and the definitions answer through these events.
    util_events_ = utils_.eventDispatcher().subscribe(AppEventName::kUtil, [](const AppEvent&) {});
    dictionary_events_ =
        utils_.eventDispatcher().subscribe(AppEventName::kDictionary, [](const AppEvent&) {});
    frame_ = screen_.scheduler.on_frame([this](double) { update_texts(); });

    session_.enter(params.language, params.type, params.starNumber);
    const Language language = language_or_english(session_.language());
    translatedWords_ = language == Language::kEn ? nullptr : &vocabulary_.translations(language);

    const auto sound = utils_.getValue(saved_keys::kSound);
    playSound_ = !sound || sound->whole_number() == 1;

    const auto color = utils_.getValue(saved_keys::kColor);
    board_.setColors(board_line_colors(color && color->is_text() ? color->text() : ""));
    strip_->apply_colors(color_ops());

    layout_ = GameLayout::for_screen(session_.kind(), area);
    board_.setTileSize(static_cast<double>(layout_.tile_size));
    const auto& type = session_.gameType();
    slot_ = ProgressSlots::slot_name(session_.language(),
                                     type ? game_type_name(*type) : std::string_view{},
                                     params.words.has_value());
    pool_ = params.words;
    if (!resume_puzzle()) new_puzzle(params.words);
    update_texts();
}

void GameScene::place_background() {
    if (Node* old = background_.get()) old->remove_self();
    if (Sprite* picture = utils_.returnBackgroundImage(*view_)) {
        picture->x = screen_.content.visible_width / 2;
        picture->y = screen_.content.visible_height / 2;
        picture->to_back();
        background_ = picture->handle();
    }
}

void GameScene::hide(ScenePhase phase) {
    if (phase != ScenePhase::kWill) return;
    util_events_.reset();
    dictionary_events_.reset();
    frame_.reset();
}

void GameScene::new_puzzle(const std::optional<std::vector<std::string>>& words) {
    std::optional<std::span<const std::string>> pool;
    if (words) pool = std::span<const std::string>(*words);
    info_ = generator_.createPuzzle(session_.language(), pool, layout_.rows);
    marks_.clear();
    resumed_ = false;
    if (!show_puzzle()) {
        // Nothing to find would read "100 %" and never end.
        board_.destroyPuzzleViewer();
        session_.start_puzzle(0);
        show_word_list_error();
        return;
    }
    // The count and the posted flag start afresh; the score carries on.
    session_.start_puzzle(board_.wordsLeft());
}

bool GameScene::show_puzzle(const std::vector<std::string>* labels) {
    word_buttons_->clear();
    wordList_.clear();
    for (const std::string_view line : puzzle_text::split_lines(info_.rawList)) {
        if (!line.empty()) wordList_.emplace_back(line);
    }
    draw_board_frame();
    if (wordList_.empty()) return false;
    const bool dark = utils_.isDarkMode();
    BoardParams board_params;
    board_params.tileImg = std::string(BoardParams::kDefaultTileImage);
    board_params.letterColor = dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    board_params.letterSize = layout_.letter_size;
    board_params.letterFont = std::string(n::kLetterFont);
    board_params.listener = [this](const BoardEvent& e) { on_board_event(e); };
    if (const auto& type = session_.gameType())
        board_params.gameType = std::string(game_type_name(*type));
    // Only a board without a word list looks words up in the whole source.
    if (board_params.gameType == BoardParams::kNoListGameType) {
        const std::span<const std::string> all = generator_._allWords();
        board_params.allWords.assign(all.begin(), all.end());
    }
    board_.createPuzzleViewer(board_layer_, layout_.board_left, layout_.board_top, info_,
                              std::move(board_params));
    board_.setLineWidth(layout_.line_width);
    if (session_.kind() == GameKind::kWithList) {
        word_buttons_->build(wordList_, session_.starNumber(), list_placement(), labels);
    }
    return true;
}

bool GameScene::resume_puzzle() {
    if (!slot_) return false;
    std::string note;
    std::optional<PuzzleProgress> kept = slots_.load(*slot_, note);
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
    session_.start_puzzle(board_.wordsLeft());
    if (!board_.replay(kept->marks)) {
        utils_.logError("game: the puzzle in " + *slot_ + " does not fit its marks; a new one");
        forget_progress();
        return false;
    }
    marks_ = kept->marks;
    session_.resume(kept->score, kept->wordsOnBoard);
    if (session_.kind() == GameKind::kWithList) {
        for (const PuzzleProgress::Mark& mark : marks_) {
            if (!mark.word.empty()) word_buttons_->mark_found(mark.word);
        }
    }
    resumed_ = true;
    return true;
}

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
    for (const WordButtons::Button& b : word_buttons_->buttons())
        progress.labels.push_back(b.label->text());
    progress.score = session_.score();
    progress.wordsOnBoard = session_.wordsOnBoard();
    if (const Status s = slots_.save(*slot_, progress); !s.ok())
        utils_.logError("game: cannot keep the puzzle in progress: " + s.message());
}

void GameScene::forget_progress() {
    if (!slot_) return;
    if (const Status s = slots_.forget(*slot_); !s.ok())
        utils_.logError("game: cannot empty " + *slot_ + ": " + s.message());
}

void GameScene::draw_board_frame() {
    if (Node* old = board_frame_.get()) old->remove_self();
    auto* frame = board_layer_->add(
        std::make_unique<Rectangle>(layout_.frame_width, layout_.frame_height, 6));
    frame->anchor_y = 0;
    frame->x = layout_.frame_centre_x;
    frame->y = layout_.frame_top;
    frame->alpha = 0.6F;
    frame->fill = Color::grey(utils_.isDarkMode() ? 0.1F : 0.9F);
    frame->to_back();
    board_frame_ = frame->handle();
    // A list beside the board stands on a panel of the same look.
    if (Node* old_panel = list_panel_.get()) old_panel->remove_self();
    list_panel_ = {};
    const Rect& p = layout_.list_panel;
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

void GameScene::on_board_event(const BoardEvent& event) {
    if (event.phase == BoardEventPhase::kFoundWord) {
        if (!event.word.empty()) on_found_word(event.word);
        return;
    }
    if (playSound_) screen_.sound.play(puzzle_finish_sound_);
    levelEnd();
}

void GameScene::on_found_word(const std::string& word) {
    if (session_.kind() == GameKind::kWithList) word_buttons_->mark_found(word);
    if (playSound_) screen_.sound.play(word_found_sound_);
    const int points = session_.found(word);
    const auto& lines = board_.model().lines();
    if (!lines.empty()) {
        marks_.push_back({word, lines.back()});
        show_points(points, lines.back());
    }
    if (session_.must_post_now()) endGame();
    keep_progress();
}

void GameScene::show_points(int points, const BoardLine& line) {
    if (Node* old = floating_points_.get()) old->remove_self();
    floating_points_ = {};
    if (points <= 0) return;
    const BoardLayout& layout = board_.model().layout();
    const BoardPoint a = layout.centre(line.from);
    const BoardPoint b = layout.centre(line.to);
    TextStyle style;
    style.size = kPointsTextSize;
    style.bold = true;
    style.align = TextAlign::kCenter;
    auto* text =
        view_->add(std::make_unique<Text>(screen_.text, "+" + std::to_string(points), style));
    text->x = layout_.board_left + (a.x + b.x) / 2;
    // Just above the line, so the word stays readable under it.
    text->y = layout_.board_top + (a.y + b.y) / 2 - layout_.tile_size * 0.8F;
    text->fill = utils_.isDarkMode() ? Color{1, 1, 1, 1} : Color{0.05F, 0.05F, 0.05F, 1};
    text->stroke = utils_.isDarkMode() ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
    text->stroke_width = 2;
    floating_points_ = text->handle();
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

void GameScene::levelEnd() {
    MessageBoxParams box;
    box.header = utils_.returnLocalString(text_keys::kLevelComplete);
    box.subHeader = utils_.returnLocalString(text_keys::kLevelCompleteSub);
    box.icon = std::string(n::kBaloonsFrame);
    box.actionId = std::string(n::kNextLevelAction);
    box.showActionButton = false;
    box.showCancelButton = false;
    box.boxHeight = kLevelCompleteBoxHeight;
    box.actionButtons = {std::string(n::kHomeAction), std::string(n::kPlayAction)};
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
    box.cancelActionId = std::string(n::kWordListErrorAction);
    box.boxHeight = kWordListErrorBoxHeight;
    utils_.logError("game: no words to play in \"" + session_.language() + "\"");
    OverlayLauncher(screen_.scenes, screen_.scheduler).show(overlay_names::kLevelEnd, box);
}

void GameScene::endGame() {
    if (session_.scorePosted()) return;
    utils_.postScore(session_.score(), session_.leaderboard());
    utils_.setLastPlayedLanguage(session_.language());
    session_.mark_posted();
    forget_progress();
}

void GameScene::nextLevel() {
    session_.next_level(utils_.putUserLevel(session_.language()));
    new_puzzle(std::nullopt);
    update_texts();
}

void GameScene::overlayAction(const std::string& id, const std::optional<std::string>& /*subId*/,
                              const OverlayEntry& /*entry*/) {
    removeOverlayBackground();
    if (id == n::kPlayAction || id == n::kNextLevelAction) {
        nextLevel();
    } else if (id == n::kHomeAction) {
        utils_.changeScene(scene_names::kMenu);
    }
}

void GameScene::cancelAction(const std::string& cancelActionId) {
    if (cancelActionId == n::kWordListErrorAction) utils_.changeScene(scene_names::kMenu);
}

void GameScene::removeOverlayBackground() {}

void GameScene::update_texts() {
    strip_->set_progress_text(board_.wordsLeftPercentage());
    strip_->set_score_text(utils_.returnLocalString(text_keys::kScore) +
                           std::to_string(session_.score()));
}

nlohmann::json GameScene::dump_state() const {
    nlohmann::json buttons = nlohmann::json::array();
    if (word_buttons_) {
        for (const WordButtons::Button& b : word_buttons_->buttons()) {
            buttons.push_back({{"id", b.id},
                               {"label", b.label->text()},
                               {"found", b.found},
                               {"struck", b.strike.get() != nullptr}});
        }
    }
    const auto& type = session_.gameType();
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
             ? nlohmann::json(static_cast<const Text*>(floating_points_.get())->text())
             : nlohmann::json()},
        {"wordButtons", std::move(buttons)},
        {"board", board_.dump_state()},
    };
}

}  // namespace lumenta
