#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lumenta {

// One daily challenge of "dc.json": the stars it is played with, and per language its
// description and the words its puzzle is made from.
struct DailyChallenge {
    int stars = 0;
    std::map<std::string, std::string, std::less<>> descriptions;
    std::map<std::string, std::vector<std::string>, std::less<>> words;

    // An entry {"data": {"stars": n, "description_<c>": text, "words_<c>": [word, ...]}}, where
    // the stars are a whole number from 0 and every one of the six languages has its text and
    // a list of words. None for any other shape, so a challenge, once held, can be offered in
    // every interface language.
    static std::optional<DailyChallenge> from_json(const nlohmann::json& entry);

    // The description in `language`, "" when it has none.
    std::string description(std::string_view language) const;
    // The words in `language`, or none.
    std::optional<std::vector<std::string>> words_in(std::string_view language) const;
};

}  // namespace lumenta
