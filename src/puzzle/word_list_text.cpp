#include "puzzle/word_list_text.h"

namespace lumenta::word_list_text {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> lines(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<std::string> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string clean;
        clean.reserve(line.size());
        for (const char c : line) {
            if (c != '\r') clean.push_back(c);
        }
        const std::string_view trimmed = trim(clean);
        if (!trimmed.empty()) out.emplace_back(trimmed);
    }
    return out;
}

}  // namespace lumenta::word_list_text
