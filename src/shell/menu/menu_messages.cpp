/*
 * Fills in the parameters of the menu's message boxes with texts in the interface language;
 * showing them is left to MenuScene. Two are plain notices made by closed_with_ok, and the
 * challenge offer adds an action whose id comes back through MenuScene::overlayAction.
 */
#include "shell/menu/menu_messages.h"

#include "helpers/texts/text_keys.h"
#include "overlays/overlay_names.h"
#include "shell/menu/menu_names.h"

namespace lumenta {
namespace {

MessageBoxParams closed_with_ok(const Globals& utils, std::string header, std::string body) {
    MessageBoxParams p;
    p.header = std::move(header);
    p.subHeader = std::move(body);
    p.icon = std::string(overlay_icons::kInfo);
    p.cancelText = utils.returnLocalString(text_keys::kOk);
    // With no action button, the cancel button is the box's only answer and actionId is not set.
    p.showActionButton = false;
    p.boxHeight = MenuMessages::kBoxHeight;
    return p;
}

}  // namespace

MessageBoxParams MenuMessages::no_connection(const Globals& utils) {
    return closed_with_ok(utils, utils.returnLocalString(text_keys::kInfo),
                          utils.returnLocalString(text_keys::kNoConnection));
}

MessageBoxParams MenuMessages::challenge_offer(const Globals& utils,
                                               const std::string& description) {
    MessageBoxParams p;
    p.header = utils.returnLocalString(text_keys::kDailyChallenge);
    // Used as given, so the caller passes it already in the interface language.
    p.subHeader = description;
    p.icon = std::string(overlay_icons::kPlay);
    p.cancelText = utils.returnLocalString(text_keys::kNo);
    p.showActionButton = true;
    p.showActionText = utils.returnLocalString(text_keys::kGo);
    // Must stay an id that MenuScene::overlayAction answers, or "go" would start nothing.
    p.actionId = std::string(menu_names::kDailyChallengeAction);
    p.boxHeight = kBoxHeight;
    return p;
}

MessageBoxParams MenuMessages::challenge_error(const Globals& utils) {
    return closed_with_ok(utils, utils.returnLocalString(text_keys::kDailyChallenge),
                          utils.returnLocalString(text_keys::kDailyChallengeError));
}

}  // namespace lumenta
