/*
 * Brings the raw texts of a puzzle into one regular form and measures them. Cleaning drops
 * carriage returns, splits the text into lines, filters and trims each and joins what is left. The
 * shape of a grid is taken from the cleaned text, so blank lines and spaces do not affect it.
 */
#include "puzzle/puzzle_text.h"

#include "base/utf8.h"

namespace lumenta::puzzle_text {

// For "\nab\n\ncd\n" the loop finds "", "ab", "", "cd" and "", and the two steps at the end leave
// "ab", "" and "cd". The text must outlive the views.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The empty pieces before a leading and after a trailing separator do not count.
    if (text.front() == '\n') pieces.erase(pieces.begin());
    // A text of a single "\n" splits into two empty pieces; the line above removes one and this
    // one the other, so nothing is left.
    if (text.back() == '\n' && !pieces.empty()) pieces.pop_back();
    return pieces;
}

std::string without_carriage_returns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r') out.push_back(c);
    }
    return out;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view kWhite = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(kWhite);
    // Without this return a text of white space alone would go on with npos as its start, and
    // substr would throw.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// From " a b \r\n\n\tc" kRemove makes "ab\nc" and kAllow makes "a b\nc".
std::optional<std::string> cleanData(std::string_view text, Spaces spaces) {
    // This copy has to live as long as the loop, whose pieces are views into it.
    const std::string plain = without_carriage_returns(text);
    std::string out;
    out.reserve(plain.size());
    std::string line;
    bool any = false;
    for (const std::string_view piece : split_lines(plain)) {
        line.clear();
        for (const char c : piece) {
            if (spaces == Spaces::kRemove && (c == ' ' || c == '\t')) continue;
            line.push_back(spaces == Spaces::kAllow && c == '\t' ? ' ' : c);
        }
        const std::string_view kept = trim(line);
        if (kept.empty()) continue;
        // The separator goes in front of each kept line but the first, so none is left at the end.
        if (any) out.push_back('\n');
        out.append(kept);
        any = true;
    }
    if (!any) return std::nullopt;
    return out;
}

std::optional<GridShape> rectangular_shape(std::string_view raw_puzzle) {
    const auto cleaned = cleanData(raw_puzzle, Spaces::kRemove);
    if (!cleaned) return std::nullopt;
    GridShape shape;
    for (const std::string_view line : split_lines(*cleaned)) {
        const std::size_t cols = utf8::length(line);
        // The first line sets the width and is not compared. Characters are counted, not bytes, so
        // an accented letter counts as one.
        if (shape.rows > 0 && cols != shape.cols) return std::nullopt;
        shape.cols = cols;
        ++shape.rows;
    }
    return shape;
}

}  // namespace lumenta::puzzle_text
