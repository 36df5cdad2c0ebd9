/*
 * Checks one JSON entry completely before a challenge is returned, then answers lookups by
 * language from the two maps it filled. The maps are filled together, so a parsed challenge has
 * the same languages in both.
 */
#include "shell/menu/daily_challenge.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "helpers/texts/languages.h"

namespace lumenta {
namespace {

constexpr const char* kData = "data";
constexpr const char* kStars = "stars";
constexpr const char* kDescriptionPrefix = "description_";
constexpr const char* kWordsPrefix = "words_";

}  // namespace

std::optional<DailyChallenge> DailyChallenge::from_json(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto data = entry.find(kData);
    if (data == entry.end() || !data->is_object()) return std::nullopt;
    const auto stars = data->find(kStars);
    // A number written as 3.0 is a floating-point value in the JSON library and is refused.
    if (stars == data->end() || !stars->is_number_integer()) return std::nullopt;
    // Read wide first, so that 3000000000 is refused by the range check and not cut down by the
    // cast to int.
    const auto star_count = stars->get<long long>();
    if (star_count < 0 || star_count > std::numeric_limits<int>::max()) return std::nullopt;

    DailyChallenge challenge;
    challenge.stars = static_cast<int>(star_count);
    // One language with a missing or wrong part rejects the whole entry.
    for (const auto& language : languages::kRegistrations) {
        const std::string code(language.code);
        const auto description = data->find(kDescriptionPrefix + code);
        const auto words = data->find(kWordsPrefix + code);
        if (description == data->end() || !description->is_string()) return std::nullopt;
        // An empty word list is refused, but an empty description or an empty word passes.
        if (words == data->end() || !words->is_array() || words->empty()) return std::nullopt;
        std::vector<std::string> list;
        list.reserve(words->size());
        for (const auto& word : *words) {
            if (!word.is_string()) return std::nullopt;
            list.push_back(word.get<std::string>());
        }
        challenge.descriptions[code] = description->get<std::string>();
        challenge.words[code] = std::move(list);
    }
    return challenge;
}

std::string DailyChallenge::description(std::string_view language) const {
    // The map's transparent std::less<> lets a string_view be looked up without building a string.
    const auto it = descriptions.find(language);
    return it == descriptions.end() ? std::string() : it->second;
}

std::optional<std::vector<std::string>> DailyChallenge::words_in(std::string_view language) const {
    const auto it = words.find(language);
    if (it == words.end()) return std::nullopt;
    return it->second;
}

}  // namespace lumenta
