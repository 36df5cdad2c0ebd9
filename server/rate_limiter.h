#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumenta::server {

// Token buckets by key (a client address, a player id): each key may spend `burst` requests at
// once and regains `per_second` of them each second. A rate of 0 lets everything through.
// Keys idle long enough to have a full bucket again are dropped, so memory stays bounded by the
// keys active in the last burst / per_second seconds.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double per_second, double burst);

    // True when the key may make one more request now.
    bool allow(std::string_view key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        Clock::time_point last_sweep{};
    };
    double per_second_;
    double burst_;
    std::array<Shard, 16> shards_;
};

}  // namespace lumenta::server
