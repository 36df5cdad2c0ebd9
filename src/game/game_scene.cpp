#include "game/game_scene.h"

#include <cmath>

#include "base/utf8.h"
#include "engine/scene/overlay_launcher.h"
#include "game/word_label.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"
#include "puzzle/language.h"
#include "puzzle/puzzle_text.h"
#include "services/event_dispatcher.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

constexpr const char* kTileSheet = "images/tileSheet";
constexpr float kStripHeight = 40;

// Overlay action ids and text keys of this scene.
constexpr const char* kActionPlay = "play";
constexpr const char* kActionNextLevel = "nextLevel";
constexpr const char* kActionHome = "home";
constexpr const char* kKeyScore = "score";
constexpr const char* kKeyLevelComplete = "levelComplete";
constexpr const char* kKeyLevelCompleteSub = "levelCompleteSub";

// The board's line colours for each colour set.
const std::vector<std::string> kOriginalLines = {"#D46C42", "#FF824F", "#DEA087", "#FFB89C",
                                                 "#DEA087"};
const std::vector<std::string> kLlgg1Lines = {"#806065", "#FF738A", "#FFBFCA", "#803945",
                                              "#CC99A2"};
const std::vector<std::string> kAb1Lines = {"#1AFDCC", "#15E5FF", "#FF24CD", "#C822FF", "#0DFE41"};

Sprite* add_icon(AssetCatalog& assets, Group& into, const char* frame, float size) {
    const auto sheet = assets.sheet(kTileSheet);
    const auto number = sheet ? sheet->getFrameIndex(frame) : std::nullopt;
    if (!number) return nullptr;
    auto* sprite = into.add(std::make_unique<Sprite>(sheet, *number));
    sprite->size_w = size;
    sprite->size_h = size;
    return sprite;
}

}  // namespace

GameScene::GameScene(Deps deps)
    : utils_(deps.utils),
      screen_(deps.screen),
      board_(deps.board),
      generator_(deps.generator),
      vocabulary_(deps.vocabulary) {
    // Loaded once, when the scene is first made.
    wordFoundSound_ = screen_.sound.load(kWordFoundSound);
    puzzleFinishSound_ = screen_.sound.load(kPuzzleFinishSound);
}

GameScene::~GameScene() {
    board_.destroyPuzzleViewer();
}

void GameScene::create(Group& view, const SceneParams& /*params*/) {
    view_ = &view;
    boardLayer_ = view.add(std::make_unique<Group>());
    buttonLayer_ = view.add(std::make_unique<Group>());
    build_top_strip();
}

void GameScene::build_top_strip() {
    const ScreenContext& screen = screen_;
    const float w = screen.content.visible_width;
    const float top = utils_.safePixels();
    const float mid = top + kStripHeight / 2;
    auto* strip = view_->add(std::make_unique<Group>());

    auto* bar = strip->add(std::make_unique<Rectangle>(w, kStripHeight));
    bar->anchor_x = bar->anchor_y = 0;
    bar->x = 0;
    bar->y = top;
    bar->fill = Color::grey(0.13F, 0.94F);

    backButton_ = strip->add(std::make_unique<Rectangle>(30, 30, 7));
    backButton_->x = 22;
    backButton_->y = mid;
    if (Sprite* back = add_icon(screen.assets, *strip, "back", 22)) {
        back->x = 22;
        back->y = mid;
        back->id = "back";
        back->on_touch = [this](Node&, const TouchEvent& e) {
            if (e.phase != TouchPhase::kBegan) return true;
            utils_.changeScene(scene_names::kMenu);
            return true;
        };
    }

    TextStyle score_style;
    score_style.size = 16;
    score_style.bold = true;
    scoreText_ = strip->add(std::make_unique<Text>(screen.text, "0", score_style));
    scoreText_->anchor_x = 0;
    scoreText_->x = 46;
    scoreText_->y = mid;
    scoreText_->fill = Color{1, 1, 1, 1};
    scoreText_->id = "scoreText";

    // The progress panel covers the right end; the reveal panel lies over its last part.
    constexpr float kProgressWidth = 124;
    constexpr float kRevealWidth = 64;
    auto* progress_panel = strip->add(std::make_unique<Rectangle>(kProgressWidth, kStripHeight));
    progress_panel->anchor_x = progress_panel->anchor_y = 0;
    progress_panel->x = w - kProgressWidth;
    progress_panel->y = top;
    progress_panel->fill = Color::grey(0.22F, 0.96F);
    TextStyle progress_style;
    progress_style.size = 14;
    progress_style.bold = true;
    progressText_ = strip->add(std::make_unique<Text>(screen.text, "100 %", progress_style));
    progressText_->x = w - kProgressWidth + (kProgressWidth - kRevealWidth) / 2;
    progressText_->y = mid;
    progressText_->fill = Color{1, 1, 1, 1};
    progressText_->id = "progressText";

    auto* reveal_panel = strip->add(std::make_unique<Rectangle>(kRevealWidth, kStripHeight));
    reveal_panel->anchor_x = reveal_panel->anchor_y = 0;
    reveal_panel->x = w - kRevealWidth;
    reveal_panel->y = top;
    reveal_panel->fill = Color::grey(0.32F, 0.96F);
    revealIcon_ = add_icon(screen.assets, *strip, "zoom", 24);
    if (revealIcon_ != nullptr) {
        revealIcon_->x = w - kRevealWidth + 18;
        revealIcon_->y = mid;
        revealIcon_->id = "solveWord";
    }
    TextStyle count_style;
    count_style.size = 13;
    count_style.bold = true;
    revealCount_ = strip->add(std::make_unique<Text>(screen.text, "x 1", count_style));
    revealCount_->anchor_x = 0;
    revealCount_->x = w - kRevealWidth + 33;
    revealCount_->y = mid;
    revealCount_->fill = Color{1, 1, 1, 1};
    revealCount_->id = "solveWord";
    videoIcon_ = add_icon(screen.assets, *strip, "movie", 22);
    if (videoIcon_ != nullptr) {
        videoIcon_->x = w - kRevealWidth + 45;
        videoIcon_->y = mid;
        videoIcon_->id = "solveWord";
        videoIcon_->visible = false;
    }
}

std::vector<std::string> GameScene::lineColors() const {
    const auto saved = utils_.getValue(saved_keys::kColor);
    const std::string color = saved && saved->is_text() ? saved->text() : "";
    if (color == "original") return kOriginalLines;
    if (color == "llgg1") return kLlgg1Lines;
    return kAb1Lines;
}

void GameScene::show(ScenePhase phase, const SceneParams& params) {
    if (phase != ScenePhase::kWill) return;
    const auto* given = std::any_cast<GameParams>(&params);
    enter(given != nullptr ? *given : GameParams{language_, gameType_, starNumber_, std::nullopt});
}

void GameScene::enter(const GameParams& params) {
    const ScreenContext& screen = screen_;
    const ContentArea& area = screen.content;

    if (Node* old = background_.get()) old->remove_self();
    if (Sprite* picture = utils_.returnBackgroundImage(*view_)) {
        picture->x = area.visible_width / 2;
        picture->y = area.visible_height / 2;
        picture->to_back();
        background_ = picture->handle();
    }

    // The reveals and the definitions answer through these events.
    utilEvents_ = utils_.eventDispatcher().subscribe(AppEventName::kUtil, [](const AppEvent&) {});
    dictionaryEvents_ =
        utils_.eventDispatcher().subscribe(AppEventName::kDictionary, [](const AppEvent&) {});
    frame_ = screen.scheduler.on_frame([this](double) { updateTexts(); });

    starNumber_ = std::max(0, params.starNumber);
    language_ = params.language;
    gameType_ = params.type;
    const Language language = languageOrEnglish(language_);
    translatedWords_ = language == Language::kEn ? nullptr : &vocabulary_.translations(language);

    const auto sound = utils_.getValue(saved_keys::kSound);
    playSound_ = !sound ? 1 : (sound->whole_number() == 1 ? 1 : 0);

    const std::vector<std::string> colors = lineColors();
    board_.setColors(colors);
    utils_.setObjectColor(backButton_, 1);
    utils_.setObjectColor(revealIcon_, 1);

    layout_ =
        GameLayout::compute(kind(), area.visible_width, area.visible_height, utils_.safePixels());
    board_.setTileSize(static_cast<double>(layout_.tile_size));
    newPuzzle(params.words);
    updateTexts();
}

void GameScene::hide(ScenePhase phase) {
    if (phase != ScenePhase::kWill) return;
    utilEvents_.reset();
    dictionaryEvents_.reset();
    frame_.reset();
}

void GameScene::newPuzzle(const std::optional<std::vector<std::string>>& words) {
    wordsOnBoard_ = 0;
    scorePosted_ = false;
    buttonLayer_->clear();
    wordButtonArray_.clear();

    std::optional<std::span<const std::string>> pool;
    if (words) pool = std::span<const std::string>(*words);
    info_ = generator_.createPuzzle(language_, pool, layout_.rows);
    wordList_.clear();
    for (const std::string_view line : puzzle_text::splitLines(info_.rawList)) {
        if (!line.empty()) wordList_.emplace_back(line);
    }

    drawBoardFrame();
    BoardParams board_params;
    board_params.tileImg = std::string(BoardParams::kDefaultTileImage);
    board_params.letterColor = utils_.isDarkMode() ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    board_params.letterSize = kLetterSize;
    board_params.letterFont = std::string(kLetterFont);
    board_params.listener = [this](const BoardEvent& e) { onBoardEvent(e); };
    board_params.allWords = generator_._allWords();
    board_params.gameType = gameType_;
    board_.createPuzzleViewer(boardLayer_, layout_.board_left, layout_.board_top, info_,
                              std::move(board_params));
    wordsOnBoard_ = board_.wordsLeft();
    if (kind() == GameKind::kWithList) buildWordButtons();
}

void GameScene::drawBoardFrame() {
    if (Node* old = boardFrame_.get()) old->remove_self();
    const float w = screen_.content.visible_width;
    const float ts = layout_.tile_size;
    const bool no_list = kind() == GameKind::kNoList;
    auto* frame = boardLayer_->add(
        std::make_unique<Rectangle>(10 * ts + 10, no_list ? 15 * ts : 10 * ts + 10, 6));
    frame->anchor_y = 0;
    frame->x = std::floor(w / 2);
    frame->y = layout_.board_top;
    frame->alpha = 0.6F;
    frame->fill = Color::grey(utils_.isDarkMode() ? 0.1F : 0.9F);
    frame->to_back();
    boardFrame_ = frame->handle();
}

void GameScene::buildWordButtons() {
    const ScreenContext& screen = screen_;
    const float w = screen.content.visible_width;
    const bool dark = utils_.isDarkMode();
    TextStyle label_style;
    label_style.size = 13;
    label_style.bold = true;
    for (std::size_t i = 0; i < wordList_.size(); ++i) {
        const std::string& word = wordList_[i];
        const auto column = static_cast<float>(i % 3);
        const auto row = static_cast<float>(i / 3 + 1);
        const float cx = w * (1 + 2 * column) / 6;
        const float cy = layout_.button_base + 25 * row;

        auto* box = buttonLayer_->add(std::make_unique<Rectangle>(w / 3 - 5, 20, 10));
        box->x = cx;
        box->y = cy;
        box->fill = dark ? Color::grey(0.4F) : Color{1, 1, 1, 0.92F};
        box->stroke_width = 1.5F;
        utils_.setObjectStrokeColor(box, 2);
        box->id = word;

        auto* label = buttonLayer_->add(std::make_unique<Text>(
            screen.text, masked_label(word, starNumber_, utils_.random()), label_style));
        label->x = cx;
        label->y = cy;
        label->fill = dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        wordButtonArray_.push_back(WordButton{word, box->handle(), label, false});
    }
}

void GameScene::onBoardEvent(const BoardEvent& event) {
    if (event.phase == BoardEventPhase::kFoundWord) {
        if (!event.word.empty()) onFoundWord(event.word);
        return;
    }
    if (playSound_ == 1) screen_.sound.play(puzzleFinishSound_);
    levelEnd();
}

void GameScene::onFoundWord(const std::string& word) {
    if (kind() == GameKind::kWithList) {
        for (WordButton& button : wordButtonArray_) {
            if (button.found || button.id != word) continue;
            utils_.setObjectColor(button.box.get(), 1);
            button.found = true;
            break;
        }
    }
    if (playSound_ == 1) screen_.sound.play(wordFoundSound_);
    --wordsOnBoard_;
    score_ += word_points(kind(), static_cast<int>(utf8::length(word)), wordsOnBoard_, starNumber_);
    if (kind() == GameKind::kNoList && wordsOnBoard_ < 1) endGame();
}

void GameScene::levelEnd() {
    MessageBoxParams box;
    box.header = utils_.returnLocalString(kKeyLevelComplete);
    box.subHeader = utils_.returnLocalString(kKeyLevelCompleteSub);
    box.icon = "baloons";
    box.actionId = kActionNextLevel;
    box.showActionButton = false;
    box.showCancelButton = false;
    box.boxHeight = 150;
    box.actionButtons = {kActionHome, kActionPlay};
    OverlayLauncher(screen_.scenes, screen_.scheduler).show(overlay_names::kDefaultV2, box);
    endGame();
}

void GameScene::endGame() {
    if (scorePosted_) return;
    utils_.postScore(score_, leaderboard_for(kind()));
    utils_.setLastPlayedLanguage(language_);
    scorePosted_ = true;
}

void GameScene::nextLevel() {
    utils_.putUserLevel(language_);
    newPuzzle(std::nullopt);
    score_ = 0;
    updateTexts();
}

void GameScene::overlayAction(const std::string& id, const std::optional<std::string>& /*subId*/,
                              const OverlayEntry& /*entry*/) {
    removeOverlayBackground();
    if (id == kActionPlay || id == kActionNextLevel) {
        nextLevel();
    } else if (id == kActionHome) {
        utils_.changeScene(scene_names::kMenu);
    }
}

void GameScene::cancelAction(const std::string& /*cancelActionId*/) {}

void GameScene::removeOverlayBackground() {}

void GameScene::updateTexts() {
    progressText_->set_text(board_.wordsLeftPercentage());
    scoreText_->set_text(utils_.returnLocalString(kKeyScore) + std::to_string(score_));
}

nlohmann::json GameScene::dump_state() const {
    nlohmann::json buttons = nlohmann::json::array();
    for (const WordButton& b : wordButtonArray_) {
        buttons.push_back({{"id", b.id}, {"label", b.buttonText->text()}, {"found", b.found}});
    }
    return {
        {"language", language_},
        {"gameType", gameType_ ? nlohmann::json(*gameType_) : nlohmann::json()},
        {"starNumber", starNumber_},
        {"score", score_},
        {"scoreText", scoreText_ != nullptr ? scoreText_->text() : ""},
        {"progressText", progressText_ != nullptr ? progressText_->text() : ""},
        {"rawPuzzle", info_.rawPuzzle},
        {"rawList", info_.rawList},
        {"rows", info_.rows},
        {"tileSize", layout_.tile_size},
        {"boardLeft", layout_.board_left},
        {"boardTop", layout_.board_top},
        {"wordsOnBoard", wordsOnBoard_},
        {"scorePosted", scorePosted_},
        {"wordButtons", std::move(buttons)},
        {"board", board_.dump_state()},
    };
}

}  // namespace lumenta
