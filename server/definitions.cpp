/*
 * Fills one key-to-definition table per language from a folder of TSV files and answers exact
 * look-ups in them. load() picks and reads the files, then hands each text to add_language(),
 * which parses it line by line into tables_ and notes results in the shared LoadReport. find()
 * only reads the tables. No lock is taken here, so loading must not overlap with look-ups from
 * other threads.
 */
#include "server/definitions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/utf8.h"

namespace lumenta::server {
namespace {

constexpr std::size_t kProblemsPerFile = 10;
// A definitions file larger than this is refused whole rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} * 1024 * 1024;

bool is_code(const std::string& stem) {
    return stem.size() == 2 &&
           std::all_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

Definitions::LoadReport Definitions::load(const std::string& folder) {
    LoadReport report;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        report.problems.push_back(folder + ": " + ec.message());
        return report;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : it) {
        const auto& path = entry.path();
        if (path.extension() == ".tsv" && is_code(path.stem().string())) files.push_back(path);
    }
    // Directory order is unspecified; sorting keeps the report's order the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const auto size = std::filesystem::file_size(path, ec);
        // A successful file_size clears `ec`, so an error from an earlier file does not carry
        // over.
        if (ec || size > kMaxFileBytes) {
            report.problems.push_back(name + ": cannot be read" + (ec ? "" : " (too large)"));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that cannot be opened has failbit without eofbit and is caught here. An empty
        // file sets failbit on `text`, not on `in`, so it passes and gives a language with no
        // entries.
        if (!in.good() && !in.eof()) {
            report.problems.push_back(name + ": cannot be read");
            continue;
        }
        add_language(path.stem().string(), text.str(), name, report);
    }
    return report;
}

void Definitions::add_language(const std::string& code, std::string_view text,
                               const std::string& name, LoadReport& report) {
    // Creates the table even if no line turns out valid; a second call with the same code adds to
    // the existing table.
    auto& table = tables_[code];
    std::size_t problems = 0;
    std::size_t line_number = 0;
    std::size_t start = 0;
    const auto problem = [&](const std::string& what) {
        if (++problems <= kProblemsPerFile) {
            report.problems.push_back(name + ":" + std::to_string(line_number) + ": " + what);
        }
    };
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Stepping past the newline means a final newline adds no extra line, while a blank line
        // in the middle is reported as "no tab".
        start = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only the first tab separates; later ones stay in the definition.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            problem("no tab");
            continue;
        }
        const std::string_view key = line.substr(0, tab);
        const std::string_view definition = line.substr(tab + 1);
        if (key.empty() || definition.empty()) {
            problem("empty key or definition");
            continue;
        }
        if (!utf8::is_valid(line)) {
            problem("not valid UTF-8");
            continue;
        }
        // The last line with a given key wins, yet each accepted line counts in `entries`, which
        // can therefore exceed the number of keys.
        table.insert_or_assign(std::string(key), std::string(definition));
        ++report.entries;
    }
    // With 13 bad lines, ten are reported singly and this adds "3 more lines skipped".
    if (problems > kProblemsPerFile) {
        report.problems.push_back(name + ": " + std::to_string(problems - kProblemsPerFile) +
                                  " more lines skipped");
    }
    report.languages.push_back(code);
    std::sort(report.languages.begin(), report.languages.end());
}

std::optional<std::string> Definitions::find(std::string_view language,
                                             std::string_view key) const {
    const auto t = tables_.find(std::string(language));
    if (t == tables_.end()) return std::nullopt;
    const auto d = t->second.find(std::string(key));
    if (d == t->second.end()) return std::nullopt;
    return d->second;
}

}  // namespace lumenta::server
