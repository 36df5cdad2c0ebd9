#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumenta {

// Numbers the characters of a puzzle, so that grid cells hold small numbers that compare in one
// step and index per-character tables. Equal characters get equal ids; id 0 is
// never a character's and marks an empty cell. Ids stay valid until `clear`.
class CharTable final {
  public:
    using Id = std::uint32_t;
    static constexpr Id kEmpty = 0;

    CharTable();

    // The id of one non-empty character, a new one when the table does not hold it yet.
    Id intern(std::string_view character);

    // The id of a character the table holds; kEmpty when it holds no such character.
    Id find(std::string_view character) const;

    // The character of an id handed out since the last `clear`.
    std::string_view text(Id id) const { return texts_[id]; }

    // One more than the largest id handed out.
    std::size_t size() const { return texts_.size(); }

    // Forgets every character.
    void clear();

  private:
    struct Slot {
        std::uint64_t packed = 0;  // 0: free
        Id id = kEmpty;
    };
    // A character of up to seven bytes packed with its size; 0 for longer ones.
    static std::uint64_t pack(std::string_view character);
    std::size_t slot_of(std::uint64_t packed) const;
    void grow();

    std::vector<Slot> slots_;  // open addressing over packed characters, a power of two long
    std::vector<std::string> texts_;
    // Characters of eight bytes or more, which only malformed text has.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, Id, Hash, std::equal_to<>> long_ids_;
};

}  // namespace lumenta
