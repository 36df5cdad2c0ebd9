#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/store/store.h"

namespace lumenta::server {

// The players of recently used tokens, kept in memory so that an authenticated call need not
// ask the store (a database round trip on PostgreSQL) for its token.
//
// Caching is safe because a token is never revoked: it stays valid until its expiry, and only
// its expiry ends it. An entry therefore answers exactly what the store would until that moment,
// and is dropped at it. Only tokens the store knows are kept (never "no such token"), so a token
// that another server process has just handed out is looked up in the store the first time.
//
// Bounded: at most `capacity` entries; when full, expired entries go first, then the ones that
// expire soonest. Safe to call from many threads at once (the entries are split into shards,
// each with its own lock, so that concurrent calls seldom wait for each other).
class TokenCache {
  public:
    explicit TokenCache(std::size_t capacity);

    // The player of a token hash that is cached and valid at `now` (expires_at > now).
    std::optional<PlayerId> find(std::string_view token_hash, Micros now);

    // Keeps the token hash's player until `expires_at`; nothing when that is not after `now`.
    void put(std::string_view token_hash, PlayerId player, Micros expires_at, Micros now);

    std::size_t size();

  private:
    struct Entry {
        PlayerId player = 0;
        Micros expires_at = 0;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Entry> entries;
        // The same entries by expiry, soonest first: what to drop at its expiry or when full.
        std::multimap<Micros, std::string> by_expiry;
    };
    static constexpr std::size_t kShards = 16;

    Shard& shard_of(std::string_view token_hash);
    // Drops the shard's entries that have expired at `now`. REQUIRES: the shard's lock is held.
    static void drop_expired(Shard& shard, Micros now);
    static void erase(Shard& shard, std::multimap<Micros, std::string>::iterator at);

    std::size_t shard_capacity_;
    std::array<Shard, kShards> shards_;
};

}  // namespace lumenta::server
