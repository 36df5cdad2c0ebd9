#pragma once

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/store/store.h"

namespace lumenta::server {

// The leaderboards in memory, so that a rank-and-window read never scans: per statistic the
// best scores in rank order (higher value, then earlier moment, then lower player id) in
// blocks of a few hundred entries, and each player's current entry. A rank costs a binary
// search over the blocks plus a sum over an array of block sizes; a window walks the blocks it
// spans.
//
// It is rebuilt from the store at start (load) and kept current from the store's change feed
// (sync), so several processes on one database each see the others' writes within one sync
// interval; a process's own writes are applied at once (apply), so it always reads them.
// Scores only ever rise, so applying the same or an older score twice changes nothing.
class RankIndex {
  public:
    explicit RankIndex(std::vector<std::string> statistics);

    // Reads every score and name from the store. REQUIRES: called once, before any read.
    Status load(Store& store);
    // Applies the changes the store made since the last load or sync.
    Status sync(Store& store);

    void apply_score(std::string_view statistic, const Score& score);
    void apply_name(PlayerId player, std::string_view name);

    bool knows(std::string_view statistic) const;

    // The window of at most `count` rows around the player: the player near the middle, the
    // window sliding at the top and bottom; the top of the board for a player without a score.
    std::vector<RankedScore> around(std::string_view statistic, PlayerId player,
                                    std::size_t count) const;
    // The player's position from 0, or -1 without a score.
    std::int64_t position(std::string_view statistic, PlayerId player) const;
    std::size_t size(std::string_view statistic) const;

  private:
    struct Entry {
        std::int64_t value;
        Micros reached_at;
        PlayerId player;
    };
    // True when `a` ranks before `b`.
    static bool before(const Entry& a, const Entry& b) {
        if (a.value != b.value) return a.value > b.value;
        if (a.reached_at != b.reached_at) return a.reached_at < b.reached_at;
        return a.player < b.player;
    }
    struct Board {
        std::vector<std::vector<Entry>> blocks;
        // The blocks' sizes side by side, so that a rank sums one contiguous array.
        std::vector<std::uint32_t> sizes;
        std::unordered_map<PlayerId, Entry> current;
        std::size_t total = 0;
    };

    Board* board_of(std::string_view statistic);
    const Board* board_of(std::string_view statistic) const;
    static void insert(Board& board, const Entry& entry);
    static void erase(Board& board, const Entry& entry);
    static std::int64_t position_of(const Board& board, const Entry& entry);
    void apply_locked(Board& board, const Score& score);

    mutable std::shared_mutex mutex_;
    std::vector<std::string> statistics_;
    std::vector<Board> boards_;
    std::unordered_map<PlayerId, std::string> names_;
    std::mutex sync_mutex_;
    std::int64_t cursor_ = 0;
};

}  // namespace lumenta::server
