/*
 * Keeps the words still to find and matches selections against them, read forwards or backwards.
 * Loading sets the total for the percentage and forgets accepted words, while mode and full list
 * stay as set_mode left them.
 */
#include "puzzle/board_word_list.h"

#include <algorithm>

#include "base/utf8.h"
#include "puzzle/puzzle_text.h"

namespace lumenta {

void BoardWordList::set_mode(WordListMode mode, std::vector<std::string> allWords) {
    mode_ = mode;
    allWords_ = std::move(allWords);
}

void BoardWordList::load(std::string_view rawList) {
    clear();
    for (const std::string_view piece : puzzle_text::split_lines(rawList)) {
        if (!puzzle_text::trim(piece).empty()) curList_.emplace_back(piece);
    }
    numberOfWords_ = static_cast<int>(curList_.size());
}

void BoardWordList::clear() {
    curList_.clear();
    numberOfWords_ = 0;
    accepted_.clear();
}

std::optional<ListMatch> BoardWordList::checkList(std::string_view selection) {
    const std::string reversed = utf8::reverse(selection);
    const auto matches = [&](const std::string& word) {
        return word == selection || word == reversed;
    };
    if (const auto it = std::find_if(curList_.begin(), curList_.end(), matches);
        it != curList_.end()) {
        // The word is moved out before the erase, which would destroy it, and `complete` is read
        // after it, when the list may be empty.
        ListMatch match{std::move(*it), false};
        curList_.erase(it);
        match.complete = curList_.empty();
        accepted_.push_back(match.word);
        return match;
    }
    // Extra words stay in allWords_, so accepted_ is what stops a second score. Testing both
    // directions also refuses a word whose reverse was accepted.
    if (mode_ == WordListMode::kNoList &&
        std::none_of(accepted_.begin(), accepted_.end(), matches)) {
        if (const auto it = std::find_if(allWords_.begin(), allWords_.end(), matches);
            it != allWords_.end()) {
            accepted_.push_back(*it);
            return ListMatch{*it, false};
        }
    }
    return std::nullopt;
}

bool BoardWordList::wordAvailable(std::string_view word) const {
    return std::find(curList_.begin(), curList_.end(), word) != curList_.end();
}

std::string BoardWordList::wordsLeftPercentage() const {
    if (numberOfWords_ == 0) return "100 %";
    // 100 - left / number * 100, rounded down, in whole numbers so that no rounding error of
    // a fraction (7 / 10 * 100 is not exactly 70 in binary) can cost a percent.
    const int left = wordsLeft();
    // With 1 of 3 words left this is (100 + 2) / 3 = 34, so the result reads "66 %".
    const int share_left = (100 * left + numberOfWords_ - 1) / numberOfWords_;  // rounded up
    return std::to_string(100 - share_left) + " %";
}

}  // namespace lumenta
