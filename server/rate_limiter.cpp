/*
 * Hashes a key to one shard and, under that shard's lock alone, sweeps out refilled buckets, then
 * refills and charges the key's own, so keys in different shards don't wait for each other.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <functional>

namespace lumenta::server {

// A burst below 1 is raised to 1, since a smaller bucket could never hold the whole token a
// request costs.
RateLimiter::RateLimiter(double per_second, double burst)
    : per_second_(per_second), burst_(std::max(1.0, burst)) {}

bool RateLimiter::allow(std::string_view key, Clock::time_point now) {
    if (per_second_ <= 0) return true;
    Shard& shard = shards_[std::hash<std::string_view>{}(key) % shards_.size()];
    std::lock_guard lock(shard.mutex);
    const auto refill_time = std::chrono::duration<double>(burst_ / per_second_);
    if (now - shard.last_sweep > refill_time) {
        // Buckets that have filled up again are the same as absent ones.
        std::erase_if(shard.buckets,
                      [&](const auto& kv) { return now - kv.second.last > refill_time; });
        shard.last_sweep = now;
    }
    auto [it, inserted] = shard.buckets.try_emplace(std::string(key), Bucket{burst_, now});
    Bucket& b = it->second;
    if (!inserted) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        // At 20 per second, half a second adds 10 tokens, capped at the burst.
        b.tokens = std::min(burst_, b.tokens + elapsed * per_second_);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace lumenta::server
