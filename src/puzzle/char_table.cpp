/*
 * Hands out ids in order of first appearance, each id being the character's index in the list of
 * texts. Short characters are looked up by their packed bytes in a hash table with linear probing,
 * longer ones in a map; both draw ids from the same list. Lookup and insertion share one probe,
 * which ends at the character's slot or at the free slot where it belongs.
 */
#include "puzzle/char_table.h"

namespace lumenta {
namespace {

constexpr std::size_t kInitialSlots = 256;

}  // namespace

CharTable::CharTable() {
    clear();
}

void CharTable::clear() {
    slots_.assign(kInitialSlots, Slot{});
    // The empty text at index 0 takes up kEmpty, so the first character gets id 1.
    texts_.assign(1, std::string());
    long_ids_.clear();
}

std::uint64_t CharTable::pack(std::string_view character) {
    if (character.size() >= 8) return 0;
    std::uint64_t packed = std::uint64_t{character.size()} << 56U;
    for (std::size_t i = 0; i < character.size(); ++i) {
        packed |= std::uint64_t{static_cast<unsigned char>(character[i])} << (8U * i);
    }
    return packed;
}

std::size_t CharTable::slot_of(std::uint64_t packed) const {
    // The length starts at 256 and only doubles, so this mask wraps a probe around the end. The
    // loop needs a free slot to stop at, which growing at half full guarantees.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> 40U) & mask;
    while (slots_[slot].packed != 0 && slots_[slot].packed != packed) slot = (slot + 1) & mask;
    return slot;
}

void CharTable::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& entry : old) {
        // A slot depends on the table's length, so each entry is probed again; ids do not change.
        if (entry.packed != 0) slots_[slot_of(entry.packed)] = entry;
    }
}

CharTable::Id CharTable::find(std::string_view character) const {
    const std::uint64_t packed = pack(character);
    if (packed == 0) {
        const auto it = long_ids_.find(character);
        return it == long_ids_.end() ? kEmpty : it->second;
    }
    const Slot& slot = slots_[slot_of(packed)];
    return slot.packed == packed ? slot.id : kEmpty;
}

CharTable::Id CharTable::intern(std::string_view character) {
    const std::uint64_t packed = pack(character);
    if (packed == 0) {
        const auto [it, added] =
            long_ids_.try_emplace(std::string(character), static_cast<Id>(texts_.size()));
        if (added) texts_.emplace_back(character);
        return it->second;
    }
    std::size_t slot = slot_of(packed);
    if (slots_[slot].packed == packed) return slots_[slot].id;
    const auto id = static_cast<Id>(texts_.size());
    texts_.emplace_back(character);
    slots_[slot] = {packed, id};
    // Keep the table at most half full, so that probes stay short.
    if (2 * texts_.size() > slots_.size()) grow();
    return id;
}

}  // namespace lumenta
