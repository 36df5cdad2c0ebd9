/*
 * Splits UTF-8 text into characters by looking only at which bytes are continuation bytes, and
 * builds counting, slicing, reversing, searching and replacing on that one rule. Nothing is kept
 * between calls: character positions are turned into byte offsets by scanning, so the cost grows
 * with the text. Changing case decodes only the one- and two-byte characters it may alter and
 * copies the rest through. Strict decoding stands apart: decode_at checks one character fully, and
 * is_valid walks a whole text with it.
 */
#include "base/utf8.h"

#include <cstdint>

namespace lumenta::utf8 {
namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The code point of a well-formed two-byte character, or nothing.
std::optional<std::uint32_t> decode_two_bytes(std::string_view ch) {
    if (ch.size() != 2) return std::nullopt;
    const auto lead = static_cast<unsigned char>(ch[0]);
    const auto tail = static_cast<unsigned char>(ch[1]);
    // Leads 0xC0 and 0xC1 could only spell values below 0x80, which have a one-byte form, so they
    // are turned away. For "é", the bytes 0xC3 0xA9 give (3 << 6) | 0x29 = 0xE9.
    if (lead < 0xC2U || lead > 0xDFU || !is_continuation(tail)) return std::nullopt;
    return ((lead & 0x1FU) << 6U) | (tail & 0x3FU);
}

// REQUIRES: cp <= 0x7FF, the most that two bytes can carry. decode_two_bytes yields nothing
// larger, and upper_latin keeps within it.
void append_code_point(std::string& out, std::uint32_t cp) {
    if (cp < 0x80U) {
        out.push_back(static_cast<char>(cp));
    } else {
        out.push_back(static_cast<char>(0xC0U | (cp >> 6U)));
        out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
    }
}

// The upper-case partner of a lower-case Latin letter in U+00E0 to U+017F, or the letter itself.
// In Latin Extended-A upper and lower case alternate, upper first, except in the two runs where
// the pairs start on an odd code point.
std::uint32_t upper_latin(std::uint32_t cp) {
    if (cp >= 0xE0U && cp <= 0xFEU && cp != 0xF7U) return cp - 0x20U;
    if (cp == 0xFFU) return 0x178U;
    // Dotless i and long s pair with ASCII letters, so the result can be shorter than the input.
    // This test must precede even_pairs, which would turn U+0131 into U+0130.
    if (cp == 0x131U) return 'I';
    if (cp == 0x17FU) return 'S';
    // U+013A is even in an odd run and becomes U+0139; U+0101 is odd in an even run and becomes
    // U+0100. U+0138 and U+0149 lie between the ranges and stay unchanged.
    const bool odd_pairs = (cp >= 0x139U && cp <= 0x148U) || (cp >= 0x179U && cp <= 0x17EU);
    const bool even_pairs = (cp >= 0x100U && cp <= 0x137U) || (cp >= 0x14AU && cp <= 0x177U);
    if (odd_pairs && cp % 2U == 0U) return cp - 1U;
    if (even_pairs && cp % 2U == 1U) return cp - 1U;
    return cp;
}

// A byte match counts only if it neither starts nor ends inside a character: the lone byte 0xC3 is
// not found in "é", because a continuation byte follows it.
bool is_whole_match(std::string_view text, std::size_t at, std::size_t size) {
    const bool starts_char = at == 0 || !is_continuation(static_cast<unsigned char>(text[at]));
    const std::size_t end = at + size;
    const bool ends_char =
        end == text.size() || !is_continuation(static_cast<unsigned char>(text[end]));
    return starts_char && ends_char;
}

// Byte offset of the first whole-character match of `pattern` at or after byte `from`.
std::size_t find_bytes(std::string_view text, std::string_view pattern, std::size_t from) {
    for (std::size_t at = text.find(pattern, from); at != std::string_view::npos;
         at = text.find(pattern, at + 1)) {
        if (is_whole_match(text, at, pattern.size())) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t char_size(std::string_view text, std::size_t pos) {
    // The first byte is taken whatever it is, so the size is at least 1 and loops that advance by
    // it end even on malformed text.
    std::size_t end = pos + 1;
    while (end < text.size() && is_continuation(static_cast<unsigned char>(text[end]))) ++end;
    return end - pos;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += char_size(text, pos)) ++count;
    return count;
}

std::vector<std::string_view> chars(std::string_view text) {
    std::vector<std::string_view> out;
    // The byte count is an upper bound on the number of characters, so the vector never grows
    // again.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t size = char_size(text, pos);
        out.push_back(text.substr(pos, size));
        pos += size;
    }
    return out;
}

std::string_view sub(std::string_view text, std::size_t first, std::size_t count) {
    std::size_t pos = 0;
    // Both loops also stop at the end of the text, so a large `first` gives an empty view at the
    // end and a `count` of npos means the rest, with no sum that could overflow.
    for (std::size_t skipped = 0; skipped < first && pos < text.size(); ++skipped) {
        pos += char_size(text, pos);
    }
    std::size_t end = pos;
    for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
        end += char_size(text, end);
    }
    return text.substr(pos, end - pos);
}

std::string reverse(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto pieces = chars(text);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out.append(*it);
    return out;
}

std::string upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t size = char_size(text, pos);
        const std::string_view ch = text.substr(pos, size);
        pos += size;
        if (size == 1 && ch[0] >= 'a' && ch[0] <= 'z') {
            out.push_back(static_cast<char>(ch[0] - 'a' + 'A'));
        } else if (const auto cp = decode_two_bytes(ch)) {
            // Two-byte characters outside the Latin range come back from upper_latin unchanged and
            // are encoded to the same bytes again.
            append_code_point(out, upper_latin(*cp));
        } else {
            out.append(ch);
        }
    }
    return out;
}

bool is_latin_letter(std::string_view character) {
    if (character.size() == 1) {
        const char c = character[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    const auto cp = decode_two_bytes(character);
    // Letters without an upper-case partner, such as "ß", count as well.
    if (!cp || *cp < 0xC0U || *cp > 0x17FU) return false;
    return *cp != 0xD7U && *cp != 0xF7U;
}

std::optional<std::size_t> find(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty()) return std::nullopt;
    // The search runs on bytes, so `from` is converted first and the match is converted back by
    // counting the characters between. In "éa", searching "a" from 1 starts at byte 2, matches
    // there and returns 1 + 0 = 1.
    const std::size_t start_byte = sub(text, 0, from).size();
    const std::size_t at = find_bytes(text, pattern, start_byte);
    if (at == std::string_view::npos) return std::nullopt;
    return from + length(text.substr(start_byte, at - start_byte));
}

std::string replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t at = find_bytes(text, from, 0); at != std::string_view::npos;
         at = find_bytes(text, from, pos)) {
        out.append(text.substr(pos, at - pos));
        out.append(to);
        // The search resumes after the match in the source text, so `to` is never searched and may
        // itself contain `from`.
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::optional<CodePoint> decode_at(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) return CodePoint{lead, 1};
    std::size_t size = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        size = 2, cp = lead & 0x1FU, min = 0x80U;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        size = 3, cp = lead & 0x0FU, min = 0x800U;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        size = 4, cp = lead & 0x07U, min = 0x10000U;
    } else {
        return std::nullopt;
    }
    // A character cut off by the end of the text is refused before its missing bytes would be
    // read.
    if (pos + size > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(byte)) return std::nullopt;
        cp = (cp << 6U) | (byte & 0x3FU);
    }
    // The lead byte alone does not rule out every bad form: 0xE0 0x80 0x80 decodes to 0, below the
    // three-byte minimum 0x800, and 0xF4 0x90 0x80 0x80 decodes to 0x110000.
    if (cp < min || cp > 0x10FFFFU || (cp >= 0xD800U && cp <= 0xDFFFU)) return std::nullopt;
    return CodePoint{cp, size};
}

bool is_valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = decode_at(text, pos);
        if (!c) return false;
        pos += c->size;
    }
    return true;
}

bool has_control_character(std::string_view text) {
    // Scanning bytes is enough in valid UTF-8: values below 0x80 never occur inside a longer
    // character, and 0xC2 is always a lead byte.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20U || c == 0x7FU) return true;
        // C1 controls are U+0080 to U+009F: 0xC2 followed by 0x80 to 0x9F.
        if (c == 0xC2U && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80U && next <= 0x9FU) return true;
        }
    }
    return false;
}

}  // namespace lumenta::utf8
