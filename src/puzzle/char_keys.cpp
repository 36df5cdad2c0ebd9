/*
 * Packs a short character's bytes and size into its key, and gives a longer one its position in a
 * list that grows as new ones arrive.
 */
#include "puzzle/char_keys.h"

namespace lumenta {

CharKeys::Key CharKeys::key(std::string_view character) {
    if (character.size() < 8) {
        // The size takes the top byte and byte i starts at bit 8 * i, so "a" becomes
        // 0x0100000000000061.
        Key packed = Key{character.size()} << kSizeShift;
        for (std::size_t i = 0; i < character.size(); ++i) {
            packed |= Key{static_cast<unsigned char>(character[i])} << (8U * i);
        }
        return packed;
    }
    for (std::size_t i = 0; i < long_.size(); ++i) {
        if (long_[i] == character) return kLongFlag | i;
    }
    long_.emplace_back(character);
    return kLongFlag | (long_.size() - 1);
}

void CharKeys::append(std::string& out, Key key) const {
    // A packed size is at most 7, so a top byte of 0xFF can only mean a list index.
    if ((key & kLongFlag) == kLongFlag) {
        const Key index = key & ~kLongFlag;
        if (index < long_.size()) out.append(long_[index]);
        return;
    }
    const Key size = key >> kSizeShift;
    for (Key i = 0; i < size; ++i) {
        out.push_back(static_cast<char>((key >> (8U * i)) & 0xFFU));
    }
}

}  // namespace lumenta
