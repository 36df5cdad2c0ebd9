#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/app/screen_context.h"
#include "helpers/globals.h"
#include "services/platform/ad_adapter.h"

namespace lumenta {

// The ad network of the desktop, "house": its rewarded video is the game's own house card,
// always ready. Each showing promotes, in turn, the daily challenge and another game language
// than the one played. The card's end comes back as the notices "reward" (watched to its end)
// and "closed". REQUIRES: the hub and the context outlive the adapter.
class HouseAdapter final : public AdAdapter {
  public:
    static constexpr std::string_view kProvider = "house";

    HouseAdapter(Globals& utils, const ScreenContext& screen);
    ~HouseAdapter() override;

    void init(const AdAdapterOptions& options) override;
    bool isAvailable(std::string_view type) override;
    bool show(std::string_view type, const AdShowOptions& options) override;

  private:
    void notify(std::string_view phase) const;
    std::string other_language() const;

    Globals* utils_;
    ScreenContext screen_;
    AdNoticeSink dispatcher_;
    int shown_ = 0;
    // Cleared when the adapter goes, so that a card that outlives it tells nobody.
    std::shared_ptr<HouseAdapter*> alive_;
};

// Registers the house card overlay and the "house" adapter with the hub.
void register_house_adverts(const ScreenContext& screen, Globals& utils);

}  // namespace lumenta
