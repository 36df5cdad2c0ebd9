#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/status.h"

namespace lumenta::server {

// The definitions the server answers "retrieveDef" with: one table per language, read at start
// from "<code>.tsv" files of a folder (UTF-8, one "key<TAB>definition" per line). A line that
// is not of that form (no tab, an empty key or definition, invalid UTF-8) is skipped and
// reported; a language without a file answers every look-up with none.
class Definitions {
  public:
    struct LoadReport {
        std::vector<std::string> languages;  // codes read, sorted
        std::size_t entries = 0;
        // "FILE:LINE: problem" for each skipped line (the first few per file), and one line per
        // file that could not be read.
        std::vector<std::string> problems;
    };

    // Reads every "<code>.tsv" whose code is two lower-case ASCII letters. A folder that does
    // not exist loads nothing and is reported; it is not an error of the server.
    LoadReport load(const std::string& folder);

    // Reads one language's text (exposed for the fuzz target and the tests).
    void add_language(const std::string& code, std::string_view text, const std::string& name,
                      LoadReport& report);

    std::optional<std::string> find(std::string_view language, std::string_view key) const;

  private:
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> tables_;
};

}  // namespace lumenta::server
