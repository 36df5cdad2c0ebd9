/*
 * Spends or earns a reveal and then marks a word on the board. `touch` marks nothing itself: it
 * asks the backend to use one item or shows a box, and the line follows when `on_util` receives
 * the confirmation or the video's reward. The stock is not kept here but read from the account
 * each time it is needed.
 */
#include "game/reveals.h"

#include <algorithm>

#include "engine/scene/overlay_launcher.h"
#include "game/game_messages.h"
#include "game/game_names.h"
#include "overlays/overlay_names.h"

namespace lumenta {

Reveals::Reveals(Deps deps) : deps_(std::move(deps)) {}

std::int64_t Reveals::stock() const {
    return deps_.utils.getUserVgood(game_names::kRevealItem).number;
}

void Reveals::enter() {
    const std::int64_t number = stock();
    deps_.strip.set_reveal_count("x " + std::to_string(number));
    // With a stock of 0 and no video ready the count stays visible as "x 0".
    deps_.strip.show_video(number < 1 && deps_.utils.rewardedAdAvailable());
}

void Reveals::touch() {
    const OverlayLauncher boxes(deps_.screen.scenes, deps_.screen.scheduler);
    // Tested first, so that without a connection neither an item nor a video is tried.
    if (!deps_.utils.networkConnection()) {
        boxes.show(overlay_names::kLevelEnd, GameMessages::no_connection(deps_.utils));
        return;
    }
    if (stock() > 0) {
        // The reveal follows the backend's confirmation, "consumableSink".
        deps_.utils.backEndUseConsumable(game_names::kRevealItem);
        return;
    }
    if (deps_.utils.rewardedAdAvailable()) {
        boxes.show(overlay_names::kLevelEnd, GameMessages::reveal_offer(deps_.utils));
        return;
    }
    boxes.show(overlay_names::kLevelEnd, GameMessages::no_reveal(deps_.utils));
}

void Reveals::on_util(const AppEvent& event) {
    if (std::holds_alternative<AccountDetailEvent>(event)) {
        deps_.strip.set_reveal_count(std::to_string(stock()));
    } else if (std::holds_alternative<ConsumableSinkEvent>(event)) {
        deps_.strip.set_reveal_count(std::to_string(stock()));
        reveal();
    } else if (std::holds_alternative<RewardEarnedEvent>(event)) {
        // A video's reward uses no item, so the count is left as it is.
        reveal();
    }
}

void Reveals::showRewarded() {
    deps_.utils.showRewarded(game_names::kShowRewardedRevealAction);
}

bool Reveals::reveal() {
    const std::vector<std::string>& words = deps_.wordList;
    const BoardView& board = deps_.board;
    // Without this test the drawing loop would never end once every word is found. It also catches
    // an empty list, for which `last` would be -1.
    if (std::none_of(words.begin(), words.end(),
                     [&board](const std::string& w) { return board.wordAvailable(w); })) {
        return false;
    }
    const int last = static_cast<int>(words.size()) - 1;
    const std::string* drawn = nullptr;
    // Ends: at least one entry is still to find, and each draw may hit it.
    while (drawn == nullptr) {
        // Found entries are drawn again rather than filtered out; with 1 of 20 entries left this
        // takes about 20 draws on average.
        const std::string& candidate =
            words[static_cast<std::size_t>(deps_.random.between(0, last))];
        if (board.wordAvailable(candidate)) drawn = &candidate;
    }
    // The word is marked before the callback runs, because the callback expects its line to be the
    // board's last.
    deps_.board.solveWord(*drawn);
    if (deps_.on_revealed) deps_.on_revealed();
    return true;
}

}  // namespace lumenta
