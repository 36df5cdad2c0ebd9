#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace lumenta {

// The types a saved number can be made from: any arithmetic type but bool.
template <typename T>
concept SavedNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// One value of the saved data: a number or a text. Numbers are doubles, as the saved file
// knows no other kind; whole numbers are written to the file as integers and come back equal
// to the ints they were made from, so `value == 1` holds for a saved flag of 1.
class SavedValue final {
  public:
    // The constructors are implicit, so that `setValue(key, 1, ...)` and `value == "ab1"` read
    // plainly. On/off settings are the numbers 1 and 0, not booleans.
    template <SavedNumber T>
    SavedValue(T number) : value_(static_cast<double>(number)) {}
    SavedValue(std::string text) : value_(std::move(text)) {}
    SavedValue(std::string_view text) : value_(std::string(text)) {}
    SavedValue(const char* text) : value_(std::string(text)) {}
    SavedValue(bool) = delete;

    bool is_number() const { return std::holds_alternative<double>(value_); }
    bool is_text() const { return std::holds_alternative<std::string>(value_); }

    // REQUIRES: is_number().
    double number() const;
    // REQUIRES: is_text().
    const std::string& text() const;
    // The number when it is a whole number that fits; none for texts and fractions.
    std::optional<std::int64_t> whole_number() const;

    // A number equals only a number of the same value, a text only the same text: the number 1
    // and the text "1" differ.
    friend bool operator==(const SavedValue&, const SavedValue&) = default;

  private:
    std::variant<double, std::string> value_;
};

}  // namespace lumenta
