#include "helpers/texts/csv_line.h"

namespace lumenta {
namespace {

constexpr char kQuote = '"';
constexpr char kSeparator = ',';

// Reads the quoted cell that starts at `pos` (on its opening quote) into `cell`; returns the
// position just after the cell, on the separator or at the end of the line.
std::size_t read_quoted(std::string_view line, std::size_t pos, std::string& cell) {
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c != kQuote) {
            cell.push_back(c);
            ++pos;
        } else if (pos + 1 < line.size() && line[pos + 1] == kQuote) {
            cell.push_back(kQuote);
            pos += 2;
        } else {
            const std::size_t next = line.find(kSeparator, pos + 1);
            return next == std::string_view::npos ? line.size() : next;
        }
    }
    return pos;
}

}  // namespace

std::vector<std::string> split_csv_line(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t pos = 0;
    while (true) {
        std::string cell;
        if (pos < line.size() && line[pos] == kQuote) {
            pos = read_quoted(line, pos, cell);
        } else {
            const std::size_t next = line.find(kSeparator, pos);
            const std::size_t end = next == std::string_view::npos ? line.size() : next;
            cell.assign(line.substr(pos, end - pos));
            pos = end;
        }
        cells.push_back(std::move(cell));
        if (pos >= line.size()) break;
        ++pos;  // The separator; a line ending in one has an empty last cell.
        if (pos == line.size()) {
            cells.emplace_back();
            break;
        }
    }
    return cells;
}

}  // namespace lumenta
