#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace lumenta {

class FileSystem;

// Bounds for JSON that comes from outside the program (saved data, shipped tables, puzzle files,
// sprite sheets, network answers and requests). The JSON library parses recursively, so a deeply
// nested text would overflow the stack before any check of ours could run: the depth is counted
// by a flat scan first, and only a text within both bounds reaches the library.
struct JsonLimits {
    // Most arrays and objects open at once; the game's own files need fewer than 8.
    std::size_t max_depth = 32;
    // Longest text accepted, in bytes.
    std::size_t max_bytes = std::size_t{8} << 20U;
};

// Checks `text` against `limits` without parsing it: Corruption naming the bound that was
// passed, success otherwise (success does not mean the text is valid JSON). Counts '[' and '{'
// outside strings; never recurses.
Status check_json_bounds(std::string_view text, const JsonLimits& limits = {});

// Parses `text` as one JSON value into `out`. Corruption when the text passes a bound or is not
// valid JSON (out is then left as it was). Never throws, whatever the text holds.
Status read_json(std::string_view text, nlohmann::json& out, const JsonLimits& limits = {});
Status read_json(std::string_view text, nlohmann::ordered_json& out, const JsonLimits& limits = {});

// Reads a top-level JSON object member by member, so that one bad value does not cost the rest:
// a member whose value is not valid JSON (a number out of range, NaN, broken UTF-8) or whose key
// is not valid UTF-8 is left out of `out` and its key's raw text is added to `bad_keys`.
// Corruption, with `out` untouched, when the text passes a bound or is not shaped as an object
// (the members cannot be told apart). Never throws.
Status read_json_object_members(std::string_view text, nlohmann::json& out,
                                std::vector<std::string>& bad_keys, const JsonLimits& limits = {});

// Reads the file at `path` and parses it as read_json does. Reads no more than
// `limits.max_bytes` + 1 bytes, so a huge file costs no memory: it is Corruption like a huge
// text. NotFound or IoError from the file system pass through unchanged.
Status read_json_file(FileSystem& files, const std::filesystem::path& path, nlohmann::json& out,
                      const JsonLimits& limits = {});
Status read_json_file(FileSystem& files, const std::filesystem::path& path,
                      nlohmann::ordered_json& out, const JsonLimits& limits = {});

}  // namespace lumenta
