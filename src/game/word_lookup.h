#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/app/screen_context.h"
#include "engine/display/group.h"
#include "game/lookup_plan.h"
#include "helpers/globals.h"
#include "overlays/message_box_params.h"
#include "puzzle/translation_table.h"
#include "services/app_events.h"

namespace lumenta {

// Looking up the word of a word button: the definition (or the English word and its
// definition) asked of the backend, a spinner while the answer is awaited, and the answer box.
//
// A look-up is idle or pending. A touch with a network connection makes it pending: the
// spinner (100 x 100, at the centre of the screen, above the scene) spins, the request goes
// out and a 3000 ms timer starts. The first of the answer, the timer or an answer known at
// once (no English word) ends it with its box; while it is pending further touches are
// ignored. Each look-up has its own timer and its own answer: a timer of an earlier look-up,
// or an answer to a word asked earlier that comes late, ends nothing. An answer that comes
// while another box is up (the level-complete box, say) ends the look-up without a box of its
// own, so that it never replaces one the player has to answer.
//
// Event thread only. REQUIRES: the view and everything in `Deps` outlive the look-up.
class WordLookup final {
  public:
    static constexpr double kTimeoutMs = 3000;
    static constexpr float kSpinnerSize = 100;

    struct Deps {
        Globals& utils;
        ScreenContext screen;
    };

    // The spinner goes into `view` (the scene's view) while a look-up is pending.
    WordLookup(Group& view, Deps deps);
    WordLookup(const WordLookup&) = delete;
    WordLookup& operator=(const WordLookup&) = delete;

    // The game being played: its language and translation table (null for "en").
    void set_game(std::string language, const TranslationTable* translatedWords);

    // A finger went down on the button of `word` (the listed word, unmasked).
    void touch(const std::string& word);
    // A "dictionary" event.
    void on_answer(const DictionaryEvent& event);
    // Ends a pending look-up without a box (the scene is being left).
    void cancel();

    bool gettingDefinition() const { return gettingDefinition_; }
    const std::string& currentWord() const { return currentWord_; }
    // {"pending", "currentWord", "asked" (the word sent, or null), "translationMode",
    //  "spinner" (shown or not)}.
    nlohmann::json dump_state() const;

  private:
    // The answer box, with the definition or without one.
    void showDefinitionOverlay(const std::optional<std::string>& definition);
    // Ends the pending look-up and shows `box` unless another box is up.
    void finish(const MessageBoxParams& box);
    void end();

    Group* view_;
    Globals& utils_;
    ScreenContext screen_;
    std::string language_ = "es";
    const TranslationTable* translatedWords_ = nullptr;

    bool gettingDefinition_ = false;
    std::string currentWord_;
    LookupPlan plan_;
    // The word as `getDefinition` sent it, which its answer names.
    std::optional<std::string> asked_;
    // The spinner of the pending look-up; its timer does nothing once it is gone.
    NodeHandle spinner_;
};

}  // namespace lumenta
