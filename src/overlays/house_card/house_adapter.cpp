/*
 * Offers a full-screen card as a rewarded video and turns its end into notices for the hub. init
 * keeps the hub's dispatcher, show opens the card with a callback, and that callback sends its
 * notices through the same dispatcher. init therefore has to come before show: without a
 * dispatcher, notify drops the notice silently.
 */
#include "overlays/house_card/house_adapter.h"

#include <algorithm>
#include <array>

#include "engine/scene/overlay_timing.h"
#include "helpers/game_settings.h"
#include "overlays/house_card/house_card.h"

namespace lumenta {
namespace {

// The game languages in the chooser's order, when the configuration lists none.
constexpr std::array<const char*, 6> kLanguages = {"es", "en", "fr", "it", "pt", "ca"};

}  // namespace

HouseAdapter::HouseAdapter(Globals& utils, const ScreenContext& screen)
    : utils_(&utils), screen_(screen), alive_(std::make_shared<HouseAdapter*>(this)) {}

HouseAdapter::~HouseAdapter() {
    *alive_ = nullptr;
}

void HouseAdapter::init(const AdAdapterOptions& options) {
    dispatcher_ = options.dispatcher;
    // The card is drawn on the spot, so it is loaded as soon as it is started.
    notify(ad_text::kPhaseInit);
    notify(ad_text::kPhaseLoaded);
}

bool HouseAdapter::isAvailable(std::string_view type) {
    return type == ad_text::kRewardedVideo;
}

bool HouseAdapter::show(std::string_view type, const AdShowOptions& /*options*/) {
    if (!isAvailable(type)) return false;
    HouseCardParams params;
    // The count's parity picks the promotion: showings 0 and 2 promote the daily challenge, 1 and
    // 3 a language.
    params.promotion = shown_ % 2 == 0 ? HouseCardParams::Promotion::kDailyChallenge
                                       : HouseCardParams::Promotion::kLanguage;
    params.language = other_language();
    ++shown_;
    // Holds the shared cell rather than `this`, so the cell stays readable after the adapter is
    // gone. The reward goes out before the closing.
    params.on_end = [alive = alive_](bool watched) {
        HouseAdapter* self = *alive;
        if (self == nullptr) return;
        if (watched) self->notify(ad_text::kPhaseReward);
        self->notify(ad_text::kPhaseClosed);
    };
    screen_.scenes.show_overlay(HouseCard::kName, std::move(params), true, overlay_timing::kFadeMs);
    return true;
}

void HouseAdapter::notify(std::string_view phase) const {
    if (dispatcher_) {
        dispatcher_(AdNotice{std::string(kProvider), std::string(ad_text::kRewardedVideo),
                             std::string(phase)});
    }
}

// Takes the code after the played one and wraps at the end: with the built-in list "en" gives "fr"
// and "ca" gives "es". A played language outside the list gives the first code, and a list of one
// gives that same code.
std::string HouseAdapter::other_language() const {
    std::vector<std::string> codes = utils_->gameSettings().gameLanguage;
    if (codes.empty()) codes.assign(kLanguages.begin(), kLanguages.end());
    const std::string played = utils_->returnGameLanguage();
    const auto at = std::find(codes.begin(), codes.end(), played);
    if (at == codes.end()) return codes.front();
    const auto next = std::next(at) == codes.end() ? codes.begin() : std::next(at);
    return *next;
}

void register_house_adverts(const ScreenContext& screen, Globals& utils) {
    // The factories run after this function returns, so they capture the hub's address and a copy
    // of the context.
    Globals* u = &utils;
    screen.scenes.register_scene(HouseCard::kName,
                                 [u, screen] { return std::make_unique<HouseCard>(*u, screen); });
    utils.register_ad_adapter(std::string(HouseAdapter::kProvider),
                              [u, screen] { return std::make_unique<HouseAdapter>(*u, screen); });
}

}  // namespace lumenta
