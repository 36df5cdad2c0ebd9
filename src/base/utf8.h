#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text operations that count characters, not bytes.
//
// A character is one byte that is not a continuation byte (0x80 to 0xBF) together with all the
// continuation bytes that follow it; continuation bytes at the very start of a text form a
// character of their own. For valid UTF-8 this is exactly one code point. Malformed text is
// never rejected and never crashes: its bytes are kept as they are and grouped by the same rule,
// so splitting and joining again gives back the original bytes.
//
// Positions are 0-based character indices.
namespace lumenta::utf8 {

// Byte length of the character that starts at byte `pos`. REQUIRES: pos < text.size().
std::size_t char_size(std::string_view text, std::size_t pos);

// Number of characters.
std::size_t length(std::string_view text);

// The characters in order, each a view into `text`.
std::vector<std::string_view> chars(std::string_view text);

// Up to `count` characters starting at character `first`; empty when `first` is past the end.
std::string_view sub(std::string_view text, std::size_t first,
                     std::size_t count = std::string_view::npos);

// The characters from last to first.
std::string reverse(std::string_view text);

// Upper-cases a to z and the lower-case Latin letters of U+00E0 to U+017F (the accented letters
// of Western European languages, among them those of es, en, fr, it, pt and ca). Every other
// character, "ß" included, is left as it is.
std::string upper(std::string_view text);

// True for a to z, A to Z and the Latin letters of U+00C0 to U+017F that `upper` knows in either
// case (the multiplication and division signs are not letters).
bool is_latin_letter(std::string_view character);

// Character position of the first plain occurrence of `pattern` at or after character `from`,
// matched on whole characters. An empty pattern is found nowhere.
std::optional<std::size_t> find(std::string_view text, std::string_view pattern,
                                std::size_t from = 0);

// `text` with every plain, non-overlapping occurrence of `from` (whole characters, left to right)
// replaced by `to`. An empty `from` changes nothing.
std::string replace(std::string_view text, std::string_view from, std::string_view to);

// A well-formed character (no overlong form, surrogate or value past U+10FFFF): its code point
// and its length in bytes.
struct CodePoint {
    std::uint32_t value = 0;
    std::size_t size = 0;
};
// The well-formed character that starts at byte `pos`; none when the bytes there are not one.
// REQUIRES: pos < text.size().
std::optional<CodePoint> decode_at(std::string_view text, std::size_t pos);
// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid(std::string_view text);

// True when `text` holds a control character: C0 (U+0000 to U+001F, NUL among them), DEL or C1
// (U+0080 to U+009F). REQUIRES: valid UTF-8.
bool has_control_character(std::string_view text);

}  // namespace lumenta::utf8
