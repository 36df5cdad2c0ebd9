#pragma once

#include <string>
#include <vector>

// A list of one-line texts kept in one column, a text per line, as both stores keep the
// breadcrumbs of a crash report.
namespace lumenta::server::text_lines {

// REQUIRES: no text holds a line feed.
inline std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

// The inverse of join; an empty text is an empty list.
inline std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace lumenta::server::text_lines
