/*
 * Builds the platform's adapters from their factories, passes questions to them in list order and
 * hands their notices round to the listeners. Adapters reach the layer through the shared `alive_`
 * pointer rather than a bare `this`, so they may keep their dispatcher longer than the layer
 * lives.
 */
#include "services/platform/ads.h"

#include <algorithm>

namespace lumenta {

Ads::Ads(const Factories& factories, std::ostream& log)
    : factories_(&factories), log_(&log), alive_(std::make_shared<Ads*>(this)) {}

// Runs before the members are destroyed, so a notice sent from an adapter's own destructor already
// finds null.
Ads::~Ads() {
    *alive_ = nullptr;
}

void Ads::init(Listener listener, const Options& options) {
    // Added before any adapter starts, so that notices sent during an adapter's init are heard. An
    // empty listener is left out, since calling one would throw.
    if (listener) listeners_.push_back(std::move(listener));
    const auto list = options.adProviders.find(options.platform);
    if (list == options.adProviders.end()) return;
    for (const AdProviderEntry& entry : list->second) {
        // Looks at the adapters of earlier init calls too, so a repeated init does not start a
        // network again.
        const bool loaded = std::any_of(adapters_.begin(), adapters_.end(),
                                        [&](const auto& a) { return a.first == entry.provider; });
        if (loaded) {
            *log_ << "ads: " << entry.provider << " is listed twice; the first entry is used"
                  << std::endl;
            continue;
        }
        const auto factory = factories_->find(entry.provider);
        if (factory == factories_->end()) {
            *log_ << "ads: no adapter for " << entry.provider << " in this build" << std::endl;
            continue;
        }
        std::unique_ptr<AdAdapter> adapter = factory->second();
        if (!adapter) continue;
        AdAdapterOptions o;
        o.dispatcher = [alive = alive_](const AdNotice& notice) {
            if (*alive != nullptr) (*alive)->dispatch(notice);
        };
        o.debug = entry.debug;
        o.id = entry.id;
        o.keys = entry.keys;
        o.initOnly = entry.initOnly;
        o.other = entry;
        o.consent = options.consent.consent;
        o.childDirectedTreatment = options.consent.childDirectedTreatment;
        o.doNotSell = options.consent.doNotSell;
        o.userId = options.consent.userId;
        o.attStatus = options.consent.attStatus;
        // The reference stays valid after the move, which hands over the pointer and leaves the
        // adapter in place. Being listed first, the adapter can already be asked if a notice from
        // its init leads back here.
        AdAdapter& started = *adapter;
        adapters_.emplace_back(entry.provider, std::move(adapter));
        started.init(o);
    }
}

bool Ads::isAvailable(std::string_view type) {
    return std::any_of(adapters_.begin(), adapters_.end(),
                       [type](const auto& a) { return a.second->isAvailable(type); });
}

bool Ads::show(std::string_view type, const AdShowOptions& options) {
    // An adapter that answers false passes the request on to the next one.
    return std::any_of(adapters_.begin(), adapters_.end(),
                       [&](const auto& a) { return a.second->show(type, options); });
}

std::vector<std::string> Ads::providers() const {
    std::vector<std::string> names;
    names.reserve(adapters_.size());
    for (const auto& a : adapters_) names.push_back(a.first);
    return names;
}

void Ads::dispatch(const AdNotice& notice) {
    // A copy: a listener may subscribe another while the notice goes round.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) listener(notice);
}

}  // namespace lumenta
