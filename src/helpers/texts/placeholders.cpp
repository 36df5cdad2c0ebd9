#include "helpers/texts/placeholders.h"

namespace lumenta {
namespace {

constexpr std::string_view kMark = "##";

}  // namespace

std::string fill_placeholders(std::string_view text, const TextValues& values) {
    if (values.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(kMark, pos);
        if (open == std::string_view::npos) break;
        const std::size_t name_start = open + kMark.size();
        const std::size_t close = text.find(kMark, name_start);
        if (close == std::string_view::npos) break;
        const auto found = values.find(text.substr(name_start, close - name_start));
        if (found != values.end()) {
            out.append(text.substr(pos, open - pos));
            out.append(found->second.text());
            pos = close + kMark.size();
        } else {
            // Not a known placeholder: keep the first mark and look again from the second one,
            // which may open a placeholder of its own ("##x##var##").
            out.append(text.substr(pos, name_start - pos));
            pos = name_start;
        }
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace lumenta
