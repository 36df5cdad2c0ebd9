#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/platform/ad_adapter.h"

namespace lumenta {

// The ads layer `ads`: one adapter per configured ad network of the platform, loaded by the
// entry's `provider` name and asked in the list's order, and the layer's own dispatcher of
// "ads" notices. An entry whose adapter this build does not have is skipped (and logged), as
// is a second entry of a network already loaded. Event thread only.
class Ads final {
  public:
    using Listener = std::function<void(const AdNotice&)>;
    using Factories = std::map<std::string, AdAdapterFactory, std::less<>>;

    struct Options {
        std::string platform;
        AdProviders adProviders;
        AdConsent consent;
    };

    // `factories` and `log` must outlive the layer.
    Ads(const Factories& factories, std::ostream& log);
    ~Ads();
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    // Subscribes `listener` to the layer's notices, then loads and starts the platform's
    // adapters in list order.
    void init(Listener listener, const Options& options);
    // True at the first adapter that has an advert of `type` ready; false when none has.
    bool isAvailable(std::string_view type);
    // Asks the adapters in turn to show one; stops at the first that did. True when one did.
    bool show(std::string_view type, const AdShowOptions& options = {});
    // The providers loaded, in the order they are asked.
    std::vector<std::string> providers() const;

  private:
    void dispatch(const AdNotice& notice);

    const Factories* factories_;
    std::ostream* log_;
    std::vector<Listener> listeners_;
    std::vector<std::pair<std::string, std::unique_ptr<AdAdapter>>> adapters_;
    // Cleared when the layer goes, so that a late notice of an adapter does nothing.
    std::shared_ptr<Ads*> alive_;
};

}  // namespace lumenta
