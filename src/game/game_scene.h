#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/subscription.h"
#include "engine/app/screen_context.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/scene/overlay_parent.h"
#include "engine/scene/scene.h"
#include "game/game_layout.h"
#include "game/game_params.h"
#include "game/scoring.h"
#include "helpers/globals.h"
#include "puzzle/board_view.h"
#include "puzzle/generator.h"
#include "puzzle/puzzle_record.h"
#include "puzzle/translation_table.h"
#include "puzzle/vocabulary.h"

namespace lumenta {

// The screen the player plays on: one puzzle after another in one game language. A top strip
// (back, score, progress, reveal), the board in its frame, and, in a game with a list, the
// words to find as buttons under it. Found words score points; a finished puzzle shows the
// level-complete box, from which the next level or the menu is reached.
//
// Created once and kept: the score survives leaving to the menu and coming back.
class GameScene final : public Scene, public OverlayParent {
  public:
    static constexpr const char* kWordFoundSound = "sounds/wordFound.mp3";
    static constexpr const char* kPuzzleFinishSound = "sounds/puzzleFinish.mp3";
    static constexpr const char* kLetterFont = "fonts/board.ttf";
    static constexpr float kLetterSize = 25;

    struct Deps {
        Globals& utils;
        ScreenContext screen;
        BoardView& board;
        Generator& generator;
        Vocabulary& vocabulary;
    };
    explicit GameScene(Deps deps);
    ~GameScene() override;

    void create(Group& view, const SceneParams& params) override;
    void show(ScenePhase phase, const SceneParams& params) override;
    void hide(ScenePhase phase) override;
    nlohmann::json dump_state() const override;

    void overlayAction(const std::string& id, const std::optional<std::string>& subId,
                       const OverlayEntry& entry) override;
    void cancelAction(const std::string& cancelActionId) override;
    void removeOverlayBackground() override;

    // Raises the level, builds a puzzle from the language's own list and sets the score to 0.
    void nextLevel();
    int score() const { return score_; }

  private:
    struct WordButton {
        std::string id;
        NodeHandle box;
        Text* buttonText = nullptr;
        bool found = false;
    };

    void build_top_strip();
    void enter(const GameParams& params);
    void newPuzzle(const std::optional<std::vector<std::string>>& words);
    void drawBoardFrame();
    void buildWordButtons();
    void onBoardEvent(const BoardEvent& event);
    void onFoundWord(const std::string& word);
    void levelEnd();
    void endGame();
    void updateTexts();
    std::vector<std::string> lineColors() const;
    GameKind kind() const { return game_kind(gameType_.value_or("")); }

    Globals& utils_;
    ScreenContext screen_;
    BoardView& board_;
    Generator& generator_;
    Vocabulary& vocabulary_;
    Group* view_ = nullptr;

    // Scene state, kept for the whole run.
    std::string language_ = "es";
    std::optional<std::string> gameType_ = std::string("classic");
    int starNumber_ = 0;
    int score_ = 0;
    int wordsOnBoard_ = 0;
    bool scorePosted_ = false;
    int playSound_ = 1;
    const TranslationTable* translatedWords_ = nullptr;
    PuzzleRecord info_;
    std::vector<std::string> wordList_;
    std::vector<WordButton> wordButtonArray_;
    GameLayout layout_;

    // Display objects that live as long as the scene's view.
    NodeHandle background_;
    NodeHandle boardFrame_;
    Group* boardLayer_ = nullptr;
    Group* buttonLayer_ = nullptr;
    Rectangle* backButton_ = nullptr;
    Text* scoreText_ = nullptr;
    Text* progressText_ = nullptr;
    Sprite* revealIcon_ = nullptr;
    Text* revealCount_ = nullptr;
    Sprite* videoIcon_ = nullptr;

    int wordFoundSound_ = -1;
    int puzzleFinishSound_ = -1;
    Subscription utilEvents_;
    Subscription dictionaryEvents_;
    Subscription frame_;
};

}  // namespace lumenta
