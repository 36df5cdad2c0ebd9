#pragma once

#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace lumenta {

// A value put into a text in place of a `##name##` placeholder: a text as it is, a whole
// number as its digits. The constructors are implicit so that `{{"score", 120}}` reads plainly.
class TextValue final {
  public:
    TextValue(std::string text) : text_(std::move(text)) {}
    TextValue(std::string_view text) : text_(text) {}
    TextValue(const char* text) : text_(text) {}
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>) TextValue(T number)
        : text_(std::to_string(number)) {}
    TextValue(bool) = delete;

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Placeholder name (without the "##") to value.
using TextValues = std::map<std::string, TextValue, std::less<>>;

}  // namespace lumenta
