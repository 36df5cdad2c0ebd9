#include "puzzle/generator.h"

#include <algorithm>
#include <cassert>

#include "base/utf8.h"
#include "puzzle/letter_sets.h"

namespace lumenta {
namespace {

// The character table keeps the characters of every puzzle so far, so that the letter sets are
// numbered once; past this many it starts afresh, so that odd word sources cannot make it, and
// the grid's per-character masks, grow without end. A puzzle adds at most 300 characters.
constexpr std::size_t kMaxCharacters = 4096;

std::string lower_ascii(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

Generator::Generator(Random& random, Vocabulary& vocabulary)
    : random_(random), vocabulary_(vocabulary) {
    intern_letters();
}

void Generator::intern_letters() {
    for (const Language language : kAllLanguages) {
        auto& ids = letter_ids_[static_cast<std::size_t>(language)];
        ids.clear();
        for (const std::string_view letter : utf8::chars(letter_set(language))) {
            ids.push_back(chars_.intern(letter));
        }
    }
}

bool Generator::intern_candidate(std::string_view word) {
    word_.clear();
    for (std::size_t pos = 0; pos < word.size();) {
        // A line break in a cell would split the grid's text.
        if (word[pos] == '\n' || word[pos] == '\r') return false;
        const std::size_t size = utf8::char_size(word, pos);
        word_.push_back(chars_.intern(word.substr(pos, size)));
        pos += size;
    }
    return !word_.empty() && word_.size() <= static_cast<std::size_t>(kColumns) &&
           word_.size() <= static_cast<std::size_t>(numberOfRows_);
}

void Generator::loadWords(std::string_view language,
                          std::optional<std::span<const std::string>> wds) {
    // A supplied list of 100,000 words would cost far more to copy than a puzzle to make.
    allWords_ = wds ? *wds : std::span<const std::string>(vocabulary_.words(language));
    const std::span<const std::string> source = allWords_;
    if (source.empty()) return;
    const int last = static_cast<int>(source.size());
    for (int i = 0; i < kNumberOfWords; ++i) {
        const auto pick = static_cast<std::size_t>(random_.between(1, last) - 1);
        candidates_.push_back(lower_ascii(source[pick]));
    }
}

PuzzleRecord Generator::createPuzzle(std::string_view language,
                                     std::optional<std::span<const std::string>> wds, int rows) {
    assert(rows <= kMaxRows && "Generator::createPuzzle: too many rows");
    numberOfRows_ = rows < 1 ? 0 : rows;
    candidates_.clear();
    placements_.clear();
    if (chars_.size() > kMaxCharacters) {
        chars_.clear();
        intern_letters();
    }
    loadWords(language, wds);
    grid_.reset(numberOfRows_, chars_.size());

    int placed = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        std::string& candidate = candidates_[i];
        if (!intern_candidate(candidate)) {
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
        // A word placed already is dropped as one that fits nowhere is: the player would be
        // asked to find the same letters twice, and a repeat may even lie on the first copy.
        if (std::any_of(placements_.begin(), placements_.end(), [&](const Placement& p) {
                return candidates_[p.candidate] == candidate;
            })) {
            candidate.clear();
            continue;
        }
        grid_.reserve_ids(chars_.size());
        if (reversed) std::reverse(word_.begin(), word_.end());
        if (place_word(i, reversed)) {
            ++placed;
        } else {
            candidate.clear();
        }
    }
    fillRestOfLeters(language_or_english(language));

    PuzzleRecord record;
    record.rawPuzzle = generateRawPuzzle();
    record.rawList = generateRawWords();
    record.rows = numberOfRows_;
    record.cols = kColumns;
    return record;
}

bool Generator::place_word(std::size_t candidate, bool reversed) {
    // Where the candidate fits is worked out once, so that every try is a bit test. A candidate
    // that fits nowhere would fail all its attempts without touching the grid: dropping it at
    // once changes no outcome and only saves the random draws of those attempts.
    fit_map_.build(grid_, word_);
    if (!fit_map_.any()) return false;
    for (int attempt = 1; attempt <= kAttemptsPerWord; ++attempt) {
        const auto direction = static_cast<Direction>(random_.between(1, 3));
        std::optional<Start> start;
        switch (direction) {
            case Direction::kAcross:
                start = horizontalWord();
                break;
            case Direction::kDown:
                start = verticalWord();
                break;
            case Direction::kDiagonal:
                start = diagonalWord();
                break;
        }
        if (start) {
            placements_.push_back({candidate, direction, reversed, start->row, start->col});
            return true;
        }
    }
    return false;
}

bool Generator::fits(int row, int col, Direction direction) const {
    switch (direction) {
        case Direction::kAcross:
            return fit_map_.across(row, col);
        case Direction::kDown:
            return fit_map_.down(row, col);
        case Direction::kDiagonal:
            return fit_map_.diagonal(row, col);
    }
    return false;
}

std::optional<Generator::Start> Generator::horizontalWord() {
    const int length = static_cast<int>(word_.size());
    const int row = random_.between(1, numberOfRows_);
    for (int tries = 0; tries < kTriesPerAttempt; ++tries) {
        const int col = random_.between(1, kColumns + 1 - length);
        if (fits(row, col, Direction::kAcross)) {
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
        if (fits(row, col, Direction::kDown)) {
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
    if (!fits(row, col, Direction::kDiagonal)) return std::nullopt;
    grid_.write(word_, row, col, Direction::kDiagonal);
    return Start{row, col};
}

void Generator::fillRestOfLeters(Language language) {
    const auto& letters = letter_ids_[static_cast<std::size_t>(language)];
    const int last = static_cast<int>(letters.size());
    for (int row = 1; row <= grid_.rows(); ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (grid_.at(row, col) != CharTable::kEmpty) continue;
            grid_.set(row, col, letters[static_cast<std::size_t>(random_.between(1, last) - 1)]);
        }
    }
}

std::string Generator::generateRawPuzzle() const {
    std::string text;
    const int text_size = grid_.rows() * (2 * kColumns + 1);
    text.reserve(static_cast<std::size_t>(text_size));
    for (int row = 1; row <= grid_.rows(); ++row) {
        for (int col = 1; col <= kColumns; ++col) text.append(chars_.text(grid_.at(row, col)));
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
