#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/subscription.h"
#include "engine/app/screen_context.h"
#include "engine/display/group.h"
#include "engine/scene/overlay_parent.h"
#include "engine/scene/scene.h"
#include "game/game_layout.h"
#include "game/game_params.h"
#include "game/game_session.h"
#include "game/progress_slots.h"
#include "game/reveals.h"
#include "game/top_strip.h"
#include "game/word_buttons.h"
#include "game/word_lookup.h"
#include "helpers/globals.h"
#include "puzzle/board_view.h"
#include "puzzle/generator.h"
#include "puzzle/puzzle_record.h"
#include "puzzle/translation_table.h"
#include "puzzle/vocabulary.h"

namespace lumenta {

// The screen the player plays on: one puzzle after another in one game language. It wires
// its parts: the session (the rules and the score), the top strip with its reveal controls,
// the board in its frame and, in a game with a list, the word buttons under it, which look
// their word up when touched. Found words score points; a finished puzzle shows the
// level-complete box, from which the next level or the menu is reached.
//
// Created once and kept: the session, and so the score, survives leaving to the menu and
// coming back.
class GameScene final : public Scene, public OverlayParent {
  public:
    static constexpr float kLetterSize = 25;

    // Everything here is owned by the composition root and outlives the scene.
    struct Deps {
        Globals& utils;
        ScreenContext screen;
        BoardView& board;
        Generator& generator;
        Vocabulary& vocabulary;
        // Where the puzzle in progress is kept.
        FileSystem& files;
        std::filesystem::path documents;
    };
    explicit GameScene(Deps deps);
    ~GameScene() override;

    void create(Group& view, const SceneParams& params) override;
    // On "will": enters with the GameParams given (the last ones when none are given).
    void show(ScenePhase phase, const SceneParams& params) override;
    void hide(ScenePhase phase) override;
    // Keyboard play: the arrows move the board's cursor, Enter or Space takes its tile, Escape
    // takes a marked tile away (and is left to the back key when none is marked).
    bool key(const KeyEvent& event) override;
    // Lays the strip, the board with its lines and drags, and the list out anew for the new
    // screen; the puzzle, the finds, the labels and the score stay.
    void relayout() override;
    // {"language", "gameType" (name or null), "starNumber", "score", "scoreText",
    //  "progressText", "rawPuzzle", "rawList", "rows", "tileSize", "boardLeft", "boardTop",
    //  "layout" ("portrait", "tablet" or "landscape"), "listColumns",
    //  "wordsOnBoard", "scorePosted", "resumed", "floatingPoints" (the "+N" shown or null),
    //  "wordButtons": [{id, label, found, struck, color}], "level", "levelText",
    //  "wordCounter" (the no-list game's "found / hidden", else null), "firstRunHint" (shown),
    //  "missFlash" (a selection's line that spelt nothing is shaking), "daily" (the puzzle is
    //  the daily challenge's), "cursor" and "markedTile" (the board's, each a cell or null),
    //  "lookup" (see WordLookup::dump_state), "revealCount" (the count's text, or null while
    //  the video icon stands in its place), "videoIcon", "board"}.
    nlohmann::json dump_state() const override;

    void overlayAction(const std::string& id, const std::optional<std::string>& subId,
                       const OverlayEntry& entry) override;
    void cancelAction(const std::string& cancelActionId) override;
    void removeOverlayBackground() override;

    // Raises the level, builds a puzzle from the language's own list and sets the score to 0.
    void nextLevel();
    int score() const { return session_.score(); }

  private:
    // Asks for the store review once the scene is shown.
    void ask_for_review();
    void enter(const GameParams& params);
    // The top strip, built anew into its layer for the screen as it is now.
    void build_strip();
    // Where the word buttons go in the current layout.
    WordButtons::Placement list_placement() const;
    void place_background();
    void new_puzzle(const std::optional<std::vector<std::string>>& words);
    // Builds the board, the frame and the buttons for info_; false when it holds no word.
    bool show_puzzle(const std::vector<std::string>* labels = nullptr);
    // Opens the puzzle left unfinished in this game's slot, when there is one that belongs to
    // this game; false (and nothing shown) otherwise.
    bool resume_puzzle();
    // Keeps the puzzle as it stands now in its slot, or empties the slot once it is finished.
    void keep_progress();
    void forget_progress();
    void draw_board_frame();
    void on_board_event(const BoardEvent& event);
    void on_found_word(const std::string& word);
    // A "+N" over the found word's line for the points it gave; nothing for 0 points.
    void show_points(int points, const BoardLine& line);
    void levelEnd();
    // The line of a selection that spelt nothing: it shakes for a moment and fades.
    void shake_miss(const NodeHandle& line);
    // The hint over the first puzzle ever played, once; it goes at the first find.
    void show_first_run_hint();
    void hide_first_run_hint();
    void update_level_text();
    // A puzzle without a word (the language's list is empty or could not be read): says so in
    // a box whose button, like the back key, leads back to the menu.
    void show_word_list_error();
    void endGame();
    void update_texts();
    // A reveal marked a word: its grey line is kept with the puzzle in progress.
    void on_revealed();
    ColorSetOps color_ops();

    Globals& utils_;
    ScreenContext screen_;
    BoardView& board_;
    Generator& generator_;
    Vocabulary& vocabulary_;
    Group* view_ = nullptr;

    // State kept for the whole run.
    GameSession session_;
    bool playSound_ = true;
    const TranslationTable* translatedWords_ = nullptr;
    PuzzleRecord info_;
    std::vector<std::string> wordList_;
    GameLayout layout_;

    // The puzzle in progress: its slot (none for a game that is not kept), the daily
    // challenge's words, the marks drawn so far, and whether it was taken up from its slot.
    ProgressSlots slots_;
    std::optional<std::string> slot_;
    std::optional<std::vector<std::string>> pool_;
    std::vector<PuzzleProgress::Mark> marks_;
    bool resumed_ = false;

    // The parts of the view, made when the scene is created.
    NodeHandle background_;
    NodeHandle board_frame_;
    NodeHandle list_panel_;
    Group* board_layer_ = nullptr;
    std::unique_ptr<WordButtons> word_buttons_;
    Group* strip_layer_ = nullptr;
    std::unique_ptr<TopStrip> strip_;
    std::unique_ptr<WordLookup> lookup_;
    std::unique_ptr<Reveals> reveals_;
    NodeHandle floating_points_;
    NodeHandle floating_points_text_;
    NodeHandle first_run_hint_;
    NodeHandle miss_line_;
    Subscription miss_shake_;
    // The current puzzle was drawn from the daily challenge's words.
    bool daily_ = false;

    int word_found_sound_ = -1;
    int puzzle_finish_sound_ = -1;
    Subscription util_events_;
    Subscription dictionary_events_;
    Subscription frame_;
};

}  // namespace lumenta
