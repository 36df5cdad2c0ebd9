#include "puzzle/generator.h"

#include <algorithm>

#include "base/utf8.h"
#include "puzzle/letter_sets.h"

namespace lumenta {
namespace {

// Failed attempts after which a candidate is checked for any fitting position at all. A
// candidate that fits nowhere would fail all its attempts without touching the grid, so
// dropping it then changes no outcome; it only saves the random draws of its remaining attempts.
constexpr int kAttemptsBeforeFitCheck = 8;

std::string lowerAscii(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

Generator::Generator(Random& random, Vocabulary& vocabulary)
    : random_(random), vocabulary_(vocabulary) {
    for (const Language language : kAllLanguages) {
        auto& keys = letterKeys_[static_cast<std::size_t>(language)];
        for (const std::string_view letter : utf8::chars(letterSet(language))) {
            keys.push_back(keys_.key(letter));
        }
    }
}

const std::vector<std::string>& Generator::_allWords() const { return *allWords_; }

void Generator::loadWords(std::string_view language,
                          std::optional<std::span<const std::string>> wds) {
    if (wds) {
        // Copy first: `wds` may be a view of the current source.
        std::vector<std::string> copy(wds->begin(), wds->end());
        suppliedWords_ = std::move(copy);
        allWords_ = &suppliedWords_;
    } else {
        allWords_ = &vocabulary_.words(languageOrEnglish(language));
    }
    const auto& source = *allWords_;
    if (source.empty()) return;
    const int last = static_cast<int>(source.size());
    for (int i = 0; i < kNumberOfWords; ++i) {
        const auto pick = static_cast<std::size_t>(random_.between(1, last) - 1);
        candidates_.push_back(lowerAscii(source[pick]));
    }
}

PuzzleRecord Generator::createPuzzle(std::string_view language,
                                     std::optional<std::span<const std::string>> wds, int rows) {
    numberOfRows_ = rows < 1 ? 0 : rows;
    candidates_.clear();
    placements_.clear();
    keys_.clear();
    loadWords(language, wds);
    grid_.reset(numberOfRows_);

    int placed = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        std::string& candidate = candidates_[i];
        const std::size_t length = utf8::length(candidate);
        // A line break in a cell would split the grid's text, so such a word is dropped too.
        const bool fitsGrid = length > 0 && candidate.find_first_of("\r\n") == std::string::npos &&
                              length <= static_cast<std::size_t>(kColumns) &&
                              length <= static_cast<std::size_t>(numberOfRows_);
        if (!fitsGrid) {
            candidate.clear();
            continue;
        }
        // The reversal is drawn before the full grid is noticed, as the algorithm has it, so
        // that the draws stay in step with it.
        const bool reversed = random_.between(1, 3) == 3;
        if (placed >= kMaxPlacedWords) {
            candidate.clear();
            continue;
        }
        keysOf(candidate, reversed);
        if (placeWord(i, reversed)) {
            ++placed;
        } else {
            candidate.clear();
        }
    }
    fillRestOfLeters(languageOrEnglish(language));

    PuzzleRecord record;
    record.rawPuzzle = generateRawPuzzle();
    record.rawList = generateRawWords();
    record.rows = numberOfRows_;
    record.cols = kColumns;
    return record;
}

void Generator::keysOf(std::string_view word, bool reversed) {
    word_.clear();
    for (const std::string_view ch : utf8::chars(word)) word_.push_back(keys_.key(ch));
    if (reversed) std::reverse(word_.begin(), word_.end());
}

bool Generator::placeWord(std::size_t candidate, bool reversed) {
    for (int attempt = 1; attempt <= kAttemptsPerWord; ++attempt) {
        if (attempt == kAttemptsBeforeFitCheck + 1 && !grid_.fitsAnywhere(word_)) return false;
        const auto direction = static_cast<Direction>(random_.between(1, 3));
        std::optional<Start> start;
        switch (direction) {
            case Direction::kAcross: start = horizontalWord(); break;
            case Direction::kDown: start = verticalWord(); break;
            case Direction::kDiagonal: start = diagonalWord(); break;
        }
        if (start) {
            placements_.push_back({candidate, direction, reversed, start->row, start->col});
            return true;
        }
    }
    return false;
}

std::optional<Generator::Start> Generator::horizontalWord() {
    const int length = static_cast<int>(word_.size());
    const int row = random_.between(1, numberOfRows_);
    for (int tries = 0; tries < kTriesPerAttempt; ++tries) {
        const int col = random_.between(1, kColumns + 1 - length);
        if (grid_.fits(word_, row, col, Direction::kAcross)) {
            grid_.write(word_, row, col, Direction::kAcross);
            return Start{row, col};
        }
    }
    return std::nullopt;
}

std::optional<Generator::Start> Generator::verticalWord() {
    const int length = static_cast<int>(word_.size());
    const int col = random_.between(1, kColumns);
    for (int tries = 0; tries < kTriesPerAttempt; ++tries) {
        const int row = random_.between(1, numberOfRows_ - length + 1);
        if (grid_.fits(word_, row, col, Direction::kDown)) {
            grid_.write(word_, row, col, Direction::kDown);
            return Start{row, col};
        }
    }
    return std::nullopt;
}

std::optional<Generator::Start> Generator::diagonalWord() {
    const int length = static_cast<int>(word_.size());
    const int row = random_.between(1, numberOfRows_ - length + 1);
    const int col = random_.between(1, kColumns + 1 - length);
    if (!grid_.fits(word_, row, col, Direction::kDiagonal)) return std::nullopt;
    grid_.write(word_, row, col, Direction::kDiagonal);
    return Start{row, col};
}

void Generator::fillRestOfLeters(Language language) {
    const auto& letters = letterKeys_[static_cast<std::size_t>(language)];
    const int last = static_cast<int>(letters.size());
    for (int row = 1; row <= grid_.rows(); ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (grid_.at(row, col) != CharKeys::kEmpty) continue;
            grid_.set(row, col, letters[static_cast<std::size_t>(random_.between(1, last) - 1)]);
        }
    }
}

std::string Generator::generateRawPuzzle() const {
    std::string text;
    text.reserve(static_cast<std::size_t>(grid_.rows() * (2 * kColumns + 1)));
    for (int row = 1; row <= grid_.rows(); ++row) {
        for (int col = 1; col <= kColumns; ++col) keys_.append(text, grid_.at(row, col));
        text.push_back('\n');
    }
    return text;
}

std::string Generator::generateRawWords() const {
    std::string text;
    for (const std::string& candidate : candidates_) {
        if (candidate.empty()) continue;
        if (!text.empty()) text.push_back('\n');
        text.append(candidate);
    }
    return text;
}

}  // namespace lumenta
