#include "shell/menu/menu_messages.h"

#include "helpers/texts/text_keys.h"
#include "shell/menu/menu_names.h"

namespace lumenta {
namespace {

MessageBoxParams closed_with_ok(std::string header, std::string body) {
    MessageBoxParams p;
    p.header = std::move(header);
    p.subHeader = std::move(body);
    p.cancelText = std::string(menu_names::kOkCapital);
    p.showActionButton = false;
    p.boxHeight = MenuMessages::kBoxHeight;
    return p;
}

}  // namespace

MessageBoxParams MenuMessages::no_connection(const Globals& utils) {
    return closed_with_ok(utils.returnLocalString(text_keys::kInfo),
                          utils.returnLocalString(text_keys::kNoConnection));
}

MessageBoxParams MenuMessages::challenge_offer(const Globals& utils,
                                               const std::string& description) {
    MessageBoxParams p;
    p.header = utils.returnLocalString(text_keys::kDailyChallenge);
    p.subHeader = description;
    p.cancelText = std::string(menu_names::kNo);
    p.showActionButton = true;
    p.showActionText = std::string(menu_names::kGo);
    p.actionId = std::string(menu_names::kDailyChallengeAction);
    p.boxHeight = kBoxHeight;
    return p;
}

MessageBoxParams MenuMessages::challenge_error(const Globals& utils) {
    return closed_with_ok(utils.returnLocalString(text_keys::kDailyChallenge),
                          utils.returnLocalString(text_keys::kDailyChallengeError));
}

}  // namespace lumenta
