#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumenta {

// Whether, beside the listed words, every word of the full word list counts too.
enum class WordListMode { kList, kNoList };

// A selection that matched: the word as listed, and whether it emptied the list of words to
// find.
struct ListMatch {
    std::string word;
    bool complete = false;

    bool operator==(const ListMatch&) const = default;
};

// The words still to find on a board, and in the no-list mode the full word list that also
// counts. Comparisons are exact texts: case and accents must agree.
class BoardWordList final {
  public:
    // Selects the mode and the full list that counts in the no-list mode.
    void set_mode(WordListMode mode, std::vector<std::string> allWords);
    // The words to find become the pieces of `rawList` split at "\n" without those that are
    // empty or white space only; pieces are not otherwise trimmed.
    void load(std::string_view rawList);
    // No words to find, and none accepted yet.
    void clear();

    // Walks the words to find in list order; the first equal to `selection` or to `selection`
    // reversed by characters leaves the list and is the result. Otherwise, in the no-list mode,
    // the first entry of the full list equal to either is the result, with `complete` false and
    // nothing removed, unless a word equal to either was accepted already on this board: each
    // word counts once per puzzle. Otherwise nothing.
    std::optional<ListMatch> checkList(std::string_view selection);

    bool wordAvailable(std::string_view word) const;
    int wordsLeft() const { return static_cast<int>(curList_.size()); }
    int numberOfWords() const { return numberOfWords_; }
    // The share of the list already found in whole percent, rounded down, followed by " %".
    // A list that held no words at all has nothing left to find and reads "100 %".
    std::string wordsLeftPercentage() const;

    const std::vector<std::string>& curList() const { return curList_; }
    WordListMode mode() const { return mode_; }
    const std::vector<std::string>& allWords() const { return allWords_; }

  private:
    std::vector<std::string> curList_;
    int numberOfWords_ = 0;
    WordListMode mode_ = WordListMode::kList;
    std::vector<std::string> allWords_;
    // The words accepted since the last load, so that a word of the full list scores once.
    std::vector<std::string> accepted_;
};

}  // namespace lumenta
