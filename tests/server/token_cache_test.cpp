/*
 * Checks a bounded map from token hashes to player ids in which the caller passes the current
 * time, so expiry is tested without waiting. A lookup at or after the expiry finds nothing and
 * removes the entry, and a full cache gives up the entries that expire soonest.
 */
#include "server/token_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenta::server {
namespace {

std::string hash_of(int i) {
    return "hash-" + std::to_string(i);
}

TEST(TokenCache, AnswersUntilTheExpiryAndDropsTheEntryThen) {
    TokenCache cache(100);
    cache.put("a", 7, 1000, 0);
    cache.put("b", 8, 2000, 0);
    EXPECT_EQ(cache.find("a", 999), 7);
    EXPECT_EQ(cache.find("b", 999), 8);
    EXPECT_EQ(cache.find("a", 1000), std::nullopt) << "a token is no longer valid at its expiry";
    EXPECT_EQ(cache.find("unknown", 0), std::nullopt);
    EXPECT_EQ(cache.size(), 1u) << "the expired entry is gone";
    cache.put("c", 9, 500, 500);
    EXPECT_EQ(cache.find("c", 0), std::nullopt) << "an expired record is not kept";
    // The same hash again (a later login's record) keeps the later expiry only.
    cache.put("b", 8, 3000, 1000);
    EXPECT_EQ(cache.find("b", 2500), 8);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(TokenCache, StaysWithinItsCapacityDroppingTheSoonestExpiries) {
    TokenCache cache(160);
    // Expiry grows with i, so hash 0 is the first to go and hash 9999 the last. The size may fall
    // below 160, but not under 16.
    for (int i = 0; i < 10000; ++i) cache.put(hash_of(i), i, 1'000'000 + i, 0);
    EXPECT_LE(cache.size(), 160u);
    EXPECT_GE(cache.size(), 16u);
    // The latest, which expire last, are kept.
    EXPECT_EQ(cache.find(hash_of(9999), 0), 9999);
    EXPECT_EQ(cache.find(hash_of(0), 0), std::nullopt);
}

}  // namespace
}  // namespace lumenta::server
