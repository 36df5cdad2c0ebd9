/*
 * Turns a touch on a word into one request for its definition and at most one box that reports the
 * outcome. A touch puts up a spinner, plans the request and sends it. The answer, the timer and a
 * plan without a word all pass through the same ending, which clears the pending state and the
 * spinner before a box is considered. These paths share the pending flag, the word sent and the
 * spinner's handle, so a second outcome finds nothing left to end.
 */
#include "game/word_lookup.h"

#include <nlohmann/json.hpp>

#include "engine/display/shapes.h"
#include "engine/scene/overlay_launcher.h"
#include "engine/widgets/spinner.h"
#include "game/game_messages.h"
#include "game/game_names.h"
#include "overlays/overlay_names.h"
#include "protocol/backend_calls.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

constexpr float kSpinnerCornerRadius = 18;
// The ring of dots fills this share of the square.
constexpr float kDotsShare = 0.62F;
constexpr Color kSpinnerBackdrop = Color::grey(0.12F);

}  // namespace

WordLookup::WordLookup(Group& view, Deps deps)
    : view_(&view), utils_(deps.utils), screen_(deps.screen) {}

void WordLookup::set_game(std::string language, const TranslationTable* translatedWords) {
    language_ = std::move(language);
    // Only the pointer is kept, so the table must stay alive until another call here replaces it.
    translatedWords_ = translatedWords;
}

void WordLookup::touch(const std::string& word) {
    if (gettingDefinition_) return;
    if (!utils_.networkConnection()) {
        OverlayLauncher(screen_.scenes, screen_.scheduler)
            .show(overlay_names::kLevelEnd, GameMessages::no_connection(utils_));
        return;
    }
    // The dots spin on a dark rounded square of their own, so that they never mix with the
    // letters of the board under them.
    auto* holder = view_->add(std::make_unique<Group>());
    holder->id = std::string(game_names::kLookupSpinnerId);
    holder->x = screen_.content.visible_width / 2;
    holder->y = screen_.content.visible_height / 2;
    auto* backdrop =
        holder->add(std::make_unique<Rectangle>(kSpinnerSize, kSpinnerSize, kSpinnerCornerRadius));
    backdrop->fill = kSpinnerBackdrop;
    // The ring is given 62, which is 100 times 0.62, and so leaves a margin inside the square.
    auto* spinner = holder->add(
        std::make_unique<Spinner>(screen_.scheduler, kSpinnerSize * kDotsShare, Color{1, 1, 1, 1}));
    spinner->start();
    spinner_ = holder->handle();
    gettingDefinition_ = true;
    currentWord_ = word;

    const auto english_definitions = utils_.getValue(saved_keys::kEnglishDefinitions);
    // A missing setting counts as off, and so does a value other than 1.
    plan_ = plan_lookup(word, language_,
                        english_definitions && english_definitions->whole_number() == 1,
                        translatedWords_);
    asked_.reset();
    if (!plan_.word) {
        showDefinitionOverlay(std::nullopt);
        return;
    }
    // Set before the request goes out: on_answer() compares with it, and the answer can arrive
    // inside getDefinition().
    asked_ = backend_calls::cleanWord(*plan_.word);
    // The time-out belongs to this look-up: it goes with its spinner.
    screen_.scheduler.after(
        kTimeoutMs,
        [this] {
            if (gettingDefinition_) showDefinitionOverlay(std::nullopt);
        },
        spinner_);
    // Last: a Catalan request is answered before the call returns.
    utils_.getDefinition(*plan_.word, plan_.language);
}

void WordLookup::on_answer(const DictionaryEvent& event) {
    // After the timer has ended a look-up the flag is down and asked_ is empty; after a new touch
    // asked_ holds another word. A late answer stops here in both cases.
    if (!gettingDefinition_ || !asked_ || event.word != *asked_) return;
    switch (event.status) {
        case DictionaryEvent::Status::kNotFound:
            showDefinitionOverlay(std::nullopt);
            return;
        case DictionaryEvent::Status::kNotSupported:
            finish(GameMessages::catalan(utils_));
            return;
        case DictionaryEvent::Status::kFound:
            showDefinitionOverlay(event.definition);
            return;
    }
}

void WordLookup::showDefinitionOverlay(const std::optional<std::string>& definition) {
    if (!definition) {
        finish(GameMessages::no_definition(utils_, plan_.translation_mode));
        return;
    }
    // The box names the word as it was touched, not the cleaned form that was sent, and gets an
    // empty text when the plan has no English word.
    finish(GameMessages::definition(utils_, *definition, plan_.translation_mode, currentWord_,
                                    plan_.english.value_or("")));
}

void WordLookup::finish(const MessageBoxParams& box) {
    // Ended before the overlay is tested, so touches are accepted again even when no box is shown.
    end();
    if (screen_.scenes.overlay() != nullptr) return;
    OverlayLauncher(screen_.scenes, screen_.scheduler).show(overlay_names::kLevelEnd, box);
}

void WordLookup::cancel() {
    end();
}

// Also called when nothing is pending: the handle then gives null and the other fields are already
// clear.
void WordLookup::end() {
    gettingDefinition_ = false;
    asked_.reset();
    // The spinner stops as it goes.
    if (Node* holder = spinner_.get()) holder->remove_self();
    spinner_ = {};
}

nlohmann::json WordLookup::dump_state() const {
    return {
        {"pending", gettingDefinition_},
        {"currentWord", currentWord_},
        {"asked", asked_ ? nlohmann::json(*asked_) : nlohmann::json()},
        {"translationMode", plan_.translation_mode},
        {"spinner", spinner_.get() != nullptr},
    };
}

}  // namespace lumenta
