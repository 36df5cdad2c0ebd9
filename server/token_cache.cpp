/*
 * Remembers which player a token hash belongs to, spread over shards that each have their own
 * lock. Lookups and inserts first drop whatever has expired in their shard, so no separate sweep
 * is needed. A shard holds its entries twice, by hash and by expiry, and both containers must
 * change together under the shard's lock.
 */
#include "server/token_cache.h"

#include <algorithm>
#include <functional>

namespace lumenta::server {

// The division rounds down: a capacity of 100 gives 6 entries per shard. The floor of 1 leaves
// room in each shard when the capacity is below 16.
TokenCache::TokenCache(std::size_t capacity)
    : shard_capacity_(std::max<std::size_t>(1, capacity / kShards)) {}

TokenCache::Shard& TokenCache::shard_of(std::string_view token_hash) {
    return shards_[std::hash<std::string_view>{}(token_hash) % kShards];
}

void TokenCache::erase(Shard& shard, std::multimap<Micros, std::string>::iterator at) {
    // The map goes first because its key is read through `at`, which the next line invalidates.
    shard.entries.erase(at->second);
    shard.by_expiry.erase(at);
}

void TokenCache::drop_expired(Shard& shard, Micros now) {
    while (!shard.by_expiry.empty() && shard.by_expiry.begin()->first <= now) {
        erase(shard, shard.by_expiry.begin());
    }
}

std::optional<PlayerId> TokenCache::find(std::string_view token_hash, Micros now) {
    Shard& shard = shard_of(token_hash);
    std::lock_guard lock(shard.mutex);
    drop_expired(shard, now);
    const auto it = shard.entries.find(std::string(token_hash));
    if (it == shard.entries.end()) return std::nullopt;
    return it->second.player;
}

void TokenCache::put(std::string_view token_hash, PlayerId player, Micros expires_at, Micros now) {
    if (expires_at <= now) return;
    Shard& shard = shard_of(token_hash);
    std::lock_guard lock(shard.mutex);
    drop_expired(shard, now);
    std::string key(token_hash);
    if (const auto it = shard.entries.find(key); it != shard.entries.end()) {
        if (it->second.expires_at == expires_at && it->second.player == player) return;
        // The same hash with another expiry: keep only the newer record.
        const auto [first, last] = shard.by_expiry.equal_range(it->second.expires_at);
        // Several tokens can share one expiry, so the range is searched for this key.
        for (auto at = first; at != last; ++at) {
            if (at->second == key) {
                erase(shard, at);
                break;
            }
        }
    }
    // A replaced record is already gone here, so replacing one evicts no other entry.
    while (shard.entries.size() >= shard_capacity_ && !shard.by_expiry.empty()) {
        erase(shard, shard.by_expiry.begin());
    }
    // The key is copied here and moved on the next line; the order matters.
    shard.entries.emplace(key, Entry{player, expires_at});
    shard.by_expiry.emplace(expires_at, std::move(key));
}

// Locks one shard at a time, so the sum is no snapshot while others write, and expired entries not
// yet dropped still count.
std::size_t TokenCache::size() {
    std::size_t total = 0;
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        total += shard.entries.size();
    }
    return total;
}

}  // namespace lumenta::server
