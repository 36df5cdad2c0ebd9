#pragma once

#include <string>

#include "helpers/globals.h"
#include "overlays/message_box_params.h"

namespace lumenta {

// The message boxes of the game scene's look-ups and reveals, as parameters of the overlay
// `levelEnd`. Texts come from the hub in the interface language; the button labels too.
struct GameMessages {
    // The answer boxes start at the height of the smallest box and grow to fit the text, so a
    // short definition does not float in an empty card.
    static constexpr float kAnswerBoxHeight = 150;
    static constexpr float kCatalanBoxHeight = 150;
    static constexpr float kSmallBoxHeight = 200;
    // Tile-sheet frames of the answer boxes.
    static constexpr const char* kTranslateIcon = "translate";
    // The one answer in Catalan, whatever the interface language: no service gives
    // definitions in that language.
    static constexpr const char* kCatalanNotice =
        "Actualment no disposem d\u2019un servei que ofereixi definicions en catal\u00e0. Si en "
        "coneixeu, feu-nos-ho saber.";

    // "info" over "noConnection", closed with "Ok".
    static MessageBoxParams no_connection(const Globals& utils);
    // The answer box without a definition: no header, "noTranslation" in translation mode
    // and "noDefinition" otherwise, the icon "info".
    static MessageBoxParams no_definition(const Globals& utils, bool translation_mode);
    // The answer box with `definition`. In translation mode the header is the word looked up
    // (unmasked) and the body gives its English word, then the English definition, under the
    // icon "translate"; otherwise the header is "definition" over the definition alone.
    static MessageBoxParams definition(const Globals& utils, const std::string& definition,
                                       bool translation_mode, const std::string& currentWord,
                                       const std::string& english);
    // The fixed Catalan notice under the header "definition".
    static MessageBoxParams catalan(const Globals& utils);
    // No reveal left but a video ready: "rewarded2" over "noreveal", with the action button
    // "yes" (action "showRewarded_reveal") and "no".
    static MessageBoxParams reveal_offer(const Globals& utils);
    // No reveal left and no video: "info" over "norevealReward", closed with "Ok".
    static MessageBoxParams no_reveal(const Globals& utils);
};

}  // namespace lumenta
