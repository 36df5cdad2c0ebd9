// How settings rows read saved switches: absent counts as on; visibility asks for exactly 1.
#include "overlays/setting/switch_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace lumenta {
namespace {

// A case gives a number, a text or neither, and neither leaves the value absent. The text "0" is
// not the number 0, so it counts as on, and a touch then saves 0.
TEST(SwitchRules, AbsentCountsAsOnAndATouchFlipsBetweenOneAndZero) {
    const struct {
        const char* name;
        std::optional<int> number;
        const char* text;
        bool on;
        int after_touch;
    } cases[] = {
        {"absent", std::nullopt, nullptr, true, 0},
        {"one", 1, nullptr, true, 0},
        {"zero", 0, nullptr, false, 1},
        {"a text", std::nullopt, "0", true, 0},
    };
    for (const auto& c : cases) {
        // Starts empty in each round, so a case with neither number nor text tests the absent
        // value.
        std::optional<SavedValue> value;
        if (c.number) value.emplace(*c.number);
        if (c.text != nullptr) value.emplace(c.text);
        EXPECT_EQ(SwitchRules::is_on(value), c.on) << c.name;
        EXPECT_EQ(SwitchRules::toggled(value), c.after_touch) << c.name;
    }
}

// A flag that was saved wins. Without one, "doNotSell" and "childDirected" read as 0, and
// "targetedAds" reads as 1 unless "subjectToGDPR" is 1. For a key outside the privacy switches,
// such as "sound", the answer stays empty.
TEST(SwitchRules, PrivacySwitchesShowWhatTheGameActsOnBeforeTheirFlagsAreWritten) {
    const struct {
        const char* key;
        std::map<std::string, int> saved;
        std::optional<int> expected;
    } cases[] = {
        {"doNotSell", {}, 0},
        {"childDirected", {}, 0},
        {"targetedAds", {}, 1},
        {"targetedAds", {{"subjectToGDPR", 0}}, 1},
        {"targetedAds", {{"subjectToGDPR", 1}}, 0},
        {"doNotSell", {{"doNotSell", 1}}, 1},
        {"targetedAds", {{"targetedAds", 1}, {"subjectToGDPR", 1}}, 1},
        {"sound", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Several cases share the key "targetedAds", so the trace narrows a failure to a key, not
        // to a single case.
        SCOPED_TRACE(c.key);
        const SwitchRules::Lookup lookup = [&](std::string_view key) -> std::optional<SavedValue> {
            // This map has no transparent comparator, so the string_view must become a string for
            // the search.
            const auto it = c.saved.find(std::string(key));
            if (it == c.saved.end()) return std::nullopt;
            return SavedValue(it->second);
        };
        const auto value = SwitchRules::acted_on(c.key, lookup);
        if (c.expected) {
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, SavedValue(*c.expected));
        } else {
            EXPECT_FALSE(value);
        }
    }
}

// Only a saved 1 counts here, so an absent key neither hides nor shows a row, although the switch
// itself would be drawn on. hideFor is decisive: with "h" and "a" both at 1 the row stays hidden.
TEST(SwitchRules, HideForAndShowForDecideVisibility) {
    SettingsRow hidden_by_auto;
    hidden_by_auto.hideFor = "autoDarkMode";
    SettingsRow shown_for_two;
    shown_for_two.showFor = {"a", "b"};
    SettingsRow both;
    both.hideFor = "h";
    both.showFor = {"a"};

    using Saved = std::map<std::string, SavedValue, std::less<>>;
    const struct {
        const char* name;
        const SettingsRow* row;
        Saved saved;
        bool visible;
    } cases[] = {
        {"hideFor key at 1", &hidden_by_auto, {{"autoDarkMode", 1}}, false},
        {"hideFor key at 0", &hidden_by_auto, {{"autoDarkMode", 0}}, true},
        {"hideFor key absent", &hidden_by_auto, {}, true},
        {"showFor both 0", &shown_for_two, {{"a", 0}, {"b", 0}}, false},
        {"showFor both absent", &shown_for_two, {}, false},
        {"showFor first 1", &shown_for_two, {{"a", 1}, {"b", 0}}, true},
        {"showFor second 1", &shown_for_two, {{"a", 0}, {"b", 1}}, true},
        {"hideFor wins over showFor", &both, {{"h", 1}, {"a", 1}}, false},
        {"showFor after hideFor passes", &both, {{"h", 0}, {"a", 0}}, false},
    };
    for (const auto& c : cases) {
        const auto lookup = [&](std::string_view key) -> std::optional<SavedValue> {
            // std::less<> in the map type lets find() take the string_view as it is, without
            // building a string.
            const auto it = c.saved.find(key);
            if (it == c.saved.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(SwitchRules::visible(*c.row, lookup), c.visible) << c.name;
    }
}

}  // namespace
}  // namespace lumenta
