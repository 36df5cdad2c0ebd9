/*
 * Keeps each statistic's scores as one sorted sequence cut into blocks, so that a rank or a window
 * is found without visiting every entry. load() builds the boards in bulk and leaves a cursor from
 * which sync() continues; sync() and apply_score() pass each score to apply_locked(), which
 * replaces the player's old entry through erase() and insert(). A board's blocks, sizes, current
 * entries and total describe the same set and must change together under an exclusive lock on
 * mutex_. Readers share that lock and get a player's rank from position_of().
 */
#include "server/rank_index.h"

#include <algorithm>
#include <utility>

namespace lumenta::server {
namespace {

// Blocks split when they pass this size; a rank then sums about n / 256 block sizes.
constexpr std::size_t kBlockMax = 512;

}  // namespace

// boards_[i] belongs to statistics_[i]. The size is read from the member because the parameter has
// been moved from by then.
RankIndex::RankIndex(std::vector<std::string> statistics)
    : statistics_(std::move(statistics)), boards_(statistics_.size()) {}

RankIndex::Board* RankIndex::board_of(std::string_view statistic) {
    for (std::size_t i = 0; i < statistics_.size(); ++i) {
        if (statistics_[i] == statistic) return &boards_[i];
    }
    return nullptr;
}

const RankIndex::Board* RankIndex::board_of(std::string_view statistic) const {
    for (std::size_t i = 0; i < statistics_.size(); ++i) {
        if (statistics_[i] == statistic) return &boards_[i];
    }
    return nullptr;
}

// Needs no lock, since the list of statistics does not change after construction.
bool RankIndex::knows(std::string_view statistic) const {
    return board_of(statistic) != nullptr;
}

Status RankIndex::load(Store& store) {
    ChangeBatch all;
    // The store is read before mutex_ is taken, so the lock is not held during the query.
    if (Status s = store.changes_since(0, 0, all); !s.ok()) return s;
    std::unique_lock lock(mutex_);
    std::vector<std::vector<Entry>> sorted(boards_.size());
    for (const ScoreChange& c : all.scores) {
        Board* board = board_of(c.statistic);
        if (board == nullptr) continue;
        const Entry e{c.score.value, c.score.reached_at, c.score.player};
        // The feed may hold several scores of one player; the best is kept, whatever order they
        // come in.
        auto [it, inserted] = board->current.try_emplace(e.player, e);
        if (!inserted) {
            if (!before(e, it->second)) continue;
            it->second = e;
        }
    }
    for (std::size_t i = 0; i < boards_.size(); ++i) {
        Board& board = boards_[i];
        std::vector<Entry> entries;
        entries.reserve(board.current.size());
        for (const auto& [player, e] : board.current) entries.push_back(e);
        // The map's order is arbitrary, but `before` ends with the player id, so no two players
        // tie and the result is fully determined.
        std::sort(entries.begin(), entries.end(), before);
        board.blocks.clear();
        board.sizes.clear();
        // Blocks start half full, which leaves room for inserts before a split: 600 entries become
        // blocks of 256, 256 and 88.
        for (std::size_t k = 0; k < entries.size(); k += kBlockMax / 2) {
            const std::size_t end = std::min(entries.size(), k + kBlockMax / 2);
            board.blocks.emplace_back(entries.begin() + static_cast<std::ptrdiff_t>(k),
                                      entries.begin() + static_cast<std::ptrdiff_t>(end));
            board.sizes.push_back(static_cast<std::uint32_t>(end - k));
        }
        board.total = entries.size();
    }
    for (const NameChange& n : all.names) names_[n.player] = n.display_name;
    std::lock_guard sync_lock(sync_mutex_);
    cursor_ = all.last_change;
    return Status::success();
}

Status RankIndex::sync(Store& store) {
    // One sync at a time; a reader that finds one running goes on with what is there.
    std::unique_lock sync_lock(sync_mutex_, std::try_to_lock);
    if (!sync_lock.owns_lock()) return Status::success();
    ChangeBatch batch;
    // Only the sync lock is held during the query, so readers carry on. On failure the cursor
    // stays put, and the next sync asks for the same changes again.
    if (Status s = store.changes_since(cursor_, 0, batch); !s.ok()) return s;
    if (batch.scores.empty() && batch.names.empty()) return Status::success();
    std::unique_lock lock(mutex_);
    for (const ScoreChange& c : batch.scores) {
        if (Board* board = board_of(c.statistic)) apply_locked(*board, c.score);
    }
    for (const NameChange& n : batch.names) names_[n.player] = n.display_name;
    // Moved only after the batch is applied, so no change is passed over.
    cursor_ = batch.last_change;
    return Status::success();
}

void RankIndex::apply_score(std::string_view statistic, const Score& score) {
    std::unique_lock lock(mutex_);
    if (Board* board = board_of(statistic)) apply_locked(*board, score);
}

void RankIndex::apply_name(PlayerId player, std::string_view name) {
    std::unique_lock lock(mutex_);
    names_[player] = std::string(name);
}

// REQUIRES: mutex_ held exclusively.
void RankIndex::apply_locked(Board& board, const Score& score) {
    const Entry e{score.value, score.reached_at, score.player};
    auto it = board.current.find(score.player);
    if (it != board.current.end()) {
        // Only a better score replaces the one held: scores never fall.
        if (!before(e, it->second)) return;
        // The old entry must leave the blocks before it is overwritten, because erase() finds it
        // by its old value and time.
        erase(board, it->second);
        it->second = e;
    } else {
        board.current.emplace(score.player, e);
    }
    insert(board, e);
}

void RankIndex::insert(Board& board, const Entry& entry) {
    if (board.blocks.empty()) {
        board.blocks.emplace_back();
        board.sizes.push_back(0);
    }
    // The first block whose last entry does not rank before the new one; else the last block.
    auto block = std::partition_point(
        board.blocks.begin(), board.blocks.end(),
        [&](const std::vector<Entry>& b) { return !b.empty() && before(b.back(), entry); });
    // A new entry that ranks after everything goes at the end of the last block. With blocks
    // 900..700 and 650..400, a score of 600 goes to the second block by the search and 300 by this
    // step.
    if (block == board.blocks.end()) --block;
    const auto index = block - board.blocks.begin();
    auto pos = std::lower_bound(block->begin(), block->end(), entry, before);
    block->insert(pos, entry);
    ++board.total;
    ++board.sizes[static_cast<std::size_t>(index)];
    // The 513th entry splits the block into 256 and 257.
    if (block->size() > kBlockMax) {
        std::vector<Entry> upper(block->begin() + static_cast<std::ptrdiff_t>(kBlockMax / 2),
                                 block->end());
        block->resize(kBlockMax / 2);
        board.sizes[static_cast<std::size_t>(index)] = kBlockMax / 2;
        // Done before the move below, which would leave `upper` without its size. Both arrays get
        // the new element at the same index, which keeps them parallel.
        board.sizes.insert(board.sizes.begin() + index + 1,
                           static_cast<std::uint32_t>(upper.size()));
        board.blocks.insert(block + 1, std::move(upper));
    }
}

// `entry` must equal the stored one in value, time and player, since the search follows the full
// rank order. If it is not found, nothing changes.
void RankIndex::erase(Board& board, const Entry& entry) {
    auto block = std::partition_point(
        board.blocks.begin(), board.blocks.end(),
        [&](const std::vector<Entry>& b) { return !b.empty() && before(b.back(), entry); });
    if (block == board.blocks.end()) return;
    auto pos = std::lower_bound(block->begin(), block->end(), entry, before);
    if (pos == block->end() || pos->player != entry.player) return;
    const auto index = block - board.blocks.begin();
    block->erase(pos);
    --board.total;
    --board.sizes[static_cast<std::size_t>(index)];
    // The last remaining block is kept even when empty, so an empty block can exist only alone;
    // the searches test for it before calling back().
    if (block->empty() && board.blocks.size() > 1) {
        board.blocks.erase(block);
        board.sizes.erase(board.sizes.begin() + index);
    }
}

// Counts the entries in the blocks ahead, then adds the offset inside the block. With sizes 256,
// 256 and 88, an entry at offset 10 of the third block has position 522.
std::int64_t RankIndex::position_of(const Board& board, const Entry& entry) {
    const auto block = std::partition_point(
        board.blocks.begin(), board.blocks.end(),
        [&](const std::vector<Entry>& b) { return !b.empty() && before(b.back(), entry); });
    const auto index = block - board.blocks.begin();
    std::int64_t before_blocks = 0;
    for (std::ptrdiff_t i = 0; i < index; ++i)
        before_blocks += board.sizes[static_cast<std::size_t>(i)];
    if (block == board.blocks.end()) return before_blocks;
    const auto pos = std::lower_bound(block->begin(), block->end(), entry, before);
    return before_blocks + (pos - block->begin());
}

std::int64_t RankIndex::position(std::string_view statistic, PlayerId player) const {
    std::shared_lock lock(mutex_);
    const Board* board = board_of(statistic);
    if (board == nullptr) return -1;
    // The blocks are ordered by score, not by player, so the player's entry has to come from
    // `current` before it can be searched for.
    const auto it = board->current.find(player);
    if (it == board->current.end()) return -1;
    return position_of(*board, it->second);
}

std::size_t RankIndex::size(std::string_view statistic) const {
    std::shared_lock lock(mutex_);
    const Board* board = board_of(statistic);
    return board == nullptr ? 0 : board->total;
}

std::vector<RankedScore> RankIndex::around(std::string_view statistic, PlayerId player,
                                           std::size_t count) const {
    std::vector<RankedScore> out;
    std::shared_lock lock(mutex_);
    const Board* board = board_of(statistic);
    if (board == nullptr || count == 0 || board->total == 0) return out;
    const auto total = static_cast<std::int64_t>(board->total);
    // Capping at the total keeps `total - n` from going negative, as std::clamp needs its lower
    // bound not above its upper one.
    const auto n = static_cast<std::int64_t>(std::min(count, board->total));
    std::int64_t first = 0;
    if (const auto it = board->current.find(player); it != board->current.end()) {
        const std::int64_t p = position_of(*board, it->second);
        // With 100 entries and n = 5, position 50 gives rows 48 to 52, position 1 starts at 0 and
        // position 99 starts at 95. An even n leaves one more row below the player than above.
        first = std::clamp<std::int64_t>(p - (n - 1) / 2, 0, total - n);
    }
    out.reserve(static_cast<std::size_t>(n));
    // Skip whole blocks by their sizes alone, then copy from the block that holds `first`.
    std::int64_t at = 0;
    std::size_t b = 0;
    while (b < board->sizes.size() && at + board->sizes[b] <= first) at += board->sizes[b++];
    for (; b < board->blocks.size(); ++b) {
        const auto& block = board->blocks[b];
        const auto size = static_cast<std::int64_t>(block.size());
        // With sizes 256, 256 and 88 and `first` = 300, the skip stops at `at` = 256 and copying
        // starts at k = 44. In later blocks `first - at` is negative, so they are read from their
        // start.
        for (std::int64_t k = std::max<std::int64_t>(0, first - at);
             k < size && static_cast<std::int64_t>(out.size()) < n; ++k) {
            const Entry& e = block[static_cast<std::size_t>(k)];
            RankedScore row;
            row.position = at + k;
            row.score = {e.player, e.value, e.reached_at};
            if (const auto name = names_.find(e.player); name != names_.end()) {
                row.display_name = name->second;
            }
            out.push_back(std::move(row));
        }
        if (static_cast<std::int64_t>(out.size()) >= n) break;
        // Keeps `at` equal to the position of the next block's first entry, on which row.position
        // depends.
        at += size;
    }
    return out;
}

}  // namespace lumenta::server
