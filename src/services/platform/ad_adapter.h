#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/platform/ad_provider_entry.h"

namespace lumenta {

// The advert types and the notice phases the app knows.
namespace ad_text {
inline constexpr std::string_view kRewardedVideo = "rewardedVideo";
inline constexpr std::string_view kPhaseInit = "init";
inline constexpr std::string_view kPhaseLoaded = "loaded";
inline constexpr std::string_view kPhaseReward = "reward";
inline constexpr std::string_view kPhaseClosed = "closed";
}  // namespace ad_text

// A notice "ads" of an adapter: which network, which advert type, what happened.
struct AdNotice {
    std::string provider;
    std::string type;
    std::string phase;
};

// Where an adapter sends its notices: the ads layer's dispatcher.
using AdNoticeSink = std::function<void(const AdNotice&)>;

// What the hub gives the ads layer, which hands it on to each adapter.
struct AdConsent {
    bool consent = true;
    bool childDirectedTreatment = false;
    bool doNotSell = false;
    std::optional<std::string> userId;
    // The tracking-authorisation status on iOS; none elsewhere.
    std::optional<std::string> attStatus;
};

// The options of an adapter's `init`: the layer's dispatcher, the entry's fields, the whole
// entry as `other`, and the hub's consent values.
struct AdAdapterOptions {
    AdNoticeSink dispatcher;
    bool debug = false;
    std::string id;
    std::map<std::string, std::string, std::less<>> keys;
    bool initOnly = false;
    AdProviderEntry other;
    bool consent = true;
    bool childDirectedTreatment = false;
    bool doNotSell = false;
    std::optional<std::string> userId;
    std::optional<std::string> attStatus;
};

// Options of one `show`; none are used yet.
struct AdShowOptions {};

// One ad network behind the ads layer. Event thread only.
class AdAdapter {
  public:
    virtual ~AdAdapter() = default;
    // Starts the network; notices go to `options.dispatcher` from then on.
    virtual void init(const AdAdapterOptions& options) = 0;
    // True when an advert of `type` is loaded and ready to show.
    virtual bool isAvailable(std::string_view type) = 0;
    // Shows one advert of `type`; true when it did.
    virtual bool show(std::string_view type, const AdShowOptions& options) = 0;
};

// Makes the adapter of one network; registered under the network's `provider` name.
using AdAdapterFactory = std::function<std::unique_ptr<AdAdapter>()>;

}  // namespace lumenta
