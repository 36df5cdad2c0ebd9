#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// Gives every character a number, so that grid cells compare in one step. A character of up to
// seven bytes is packed into its number together with its size, so equal characters get equal
// numbers without any table; a longer one (only malformed text has such characters) is kept in
// a side table. Key 0 is never a character's: it marks an empty cell.
class CharKeys final {
public:
    using Key = std::uint64_t;
    static constexpr Key kEmpty = 0;

    // The key of one non-empty character.
    Key key(std::string_view character);

    // Appends the character of `key` (as given by this object since the last `clear`).
    void append(std::string& out, Key key) const;

    // Forgets the side table; keys of long characters handed out before become invalid.
    void clear() { long_.clear(); }

private:
    static constexpr unsigned kSizeShift = 56;
    static constexpr Key kLongFlag = Key{0xFF} << kSizeShift;
    std::vector<std::string> long_;
};

}  // namespace lumenta
