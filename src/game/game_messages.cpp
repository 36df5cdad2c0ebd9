/*
 * Builds the parameters of the message boxes the game scene opens for look-ups and reveals;
 * showing them is left to the caller. Each builder fetches its texts through the hub passed in and
 * keeps nothing between calls. The boxes that only inform go through one shared helper, which
 * turns the action button off, while the reveal offer fills in its own parameters because it needs
 * a second button and an action id.
 */
#include "game/game_messages.h"

#include "game/game_names.h"
#include "helpers/texts/text_keys.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

namespace keys = text_keys;

// A box closed with one button and no action.
MessageBoxParams closed_with(const Globals& utils, std::string header, std::string body,
                             std::string icon, float height, std::string_view label_key) {
    MessageBoxParams p;
    p.header = std::move(header);
    p.subHeader = std::move(body);
    p.icon = std::move(icon);
    p.showActionButton = false;
    // The button label arrives as a text key and is looked up here, whereas header and body arrive
    // as finished strings.
    p.cancelText = utils.returnLocalString(label_key);
    p.boxHeight = height;
    return p;
}

}  // namespace

MessageBoxParams GameMessages::no_connection(const Globals& utils) {
    return closed_with(utils, utils.returnLocalString(keys::kInfo),
                       utils.returnLocalString(keys::kNoConnection), overlay_icons::kInfo,
                       kSmallBoxHeight, keys::kOk);
}

MessageBoxParams GameMessages::no_definition(const Globals& utils, bool translation_mode) {
    return closed_with(
        utils, "",
        utils.returnLocalString(translation_mode ? keys::kNoTranslation : keys::kNoDefinition),
        overlay_icons::kInfo, kAnswerBoxHeight, keys::kOk);
}

MessageBoxParams GameMessages::definition(const Globals& utils, const std::string& definition,
                                          bool translation_mode, const std::string& currentWord,
                                          const std::string& english) {
    // Outside translation mode `currentWord` and `english` are not used.
    if (!translation_mode) {
        return closed_with(utils, utils.returnLocalString(keys::kDefinition), definition,
                           overlay_icons::kInfo, kAnswerBoxHeight, keys::kOk);
    }
    // The English word, then its definition, each under its own label; the carriage return
    // after the English word sets the definition apart as a paragraph of its own.
    std::string body = "\n" + utils.returnLocalString(keys::kTranslation) + ": \n" + english +
                       "\n\r" + utils.returnLocalString(keys::kDefinition) + ": \n" + definition;
    // The header is the looked-up word itself, not a text key, so it is passed on as it is.
    return closed_with(utils, currentWord, std::move(body), kTranslateIcon, kAnswerBoxHeight,
                       keys::kOk);
}

MessageBoxParams GameMessages::catalan(const Globals& utils) {
    // Only the header and the button go through the hub; the notice is a fixed text.
    return closed_with(utils, utils.returnLocalString(keys::kDefinition), kCatalanNotice,
                       overlay_icons::kInfo, kCatalanBoxHeight, keys::kOk);
}

MessageBoxParams GameMessages::reveal_offer(const Globals& utils) {
    MessageBoxParams p;
    p.header = utils.returnLocalString(keys::kRewarded2);
    p.subHeader = utils.returnLocalString(keys::kNoReveal);
    p.icon = std::string(game_names::kMovieFrame);
    p.showActionButton = true;
    p.showActionText = utils.returnLocalString(keys::kYes);
    // `GameScene::overlayAction` compares this id to start the rewarded video, so both must keep
    // using the same constant.
    p.actionId = std::string(game_names::kShowRewardedRevealAction);
    p.cancelText = utils.returnLocalString(keys::kNo);
    p.boxHeight = kSmallBoxHeight;
    return p;
}

MessageBoxParams GameMessages::no_reveal(const Globals& utils) {
    return closed_with(utils, utils.returnLocalString(keys::kInfo),
                       utils.returnLocalString(keys::kNoRevealReward), overlay_icons::kInfo,
                       kSmallBoxHeight, keys::kOk);
}

}  // namespace lumenta
