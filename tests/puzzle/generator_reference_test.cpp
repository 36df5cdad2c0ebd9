// The fast Generator against the plain transcription of the algorithm. The Generator drops a
// candidate that fits nowhere without making its 801 attempts, so the two use the random source
// differently after such a candidate; up to then, and in puzzles that have none, they must agree
// draw for draw. Over many puzzles their outcomes must follow the same distribution.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/utf8.h"
#include "puzzle/generator.h"
#include "puzzle/letter_sets.h"
#include "puzzle/puzzle_text.h"
#include "puzzle_test_support.h"
#include "reference_generator.h"

namespace lumenta {
namespace {

// What a sample of puzzles shows. Words placed and filler letters are counted by category: the
// first is one value per puzzle, and filler letters are drawn independently of everything else.
// The directions and reversals of the words within one puzzle hang together (a crowded grid
// takes a long word only one way), so they are compared through one share per puzzle.
struct Tally {
    std::map<int, long> wordsPlaced;
    std::map<std::string, long> fillers;
    // Per puzzle with words: the shares of its words laid across, down, diagonally, reversed.
    std::array<std::vector<double>, 4> shares;

    void add(const PuzzleRecord& record, const std::vector<Placement>& placements) {
        const auto words = puzzle_text::split_lines(record.rawList);
        ++wordsPlaced[static_cast<int>(words.size())];
        auto grid = test_support::cellsOf(record.rawPuzzle);
        std::array<double, 4> counts{};
        for (std::size_t i = 0; i < placements.size(); ++i) {
            const Placement& p = placements[i];
            counts[static_cast<std::size_t>(p.direction) - 1] += 1;
            counts[3] += p.reversed ? 1 : 0;
            const int dr = p.direction == Direction::kAcross ? 0 : 1;
            const int dc = p.direction == Direction::kDown ? 0 : 1;
            const int length = static_cast<int>(utf8::length(words[i]));
            for (int k = 0; k < length; ++k) {
                grid[static_cast<std::size_t>(p.row - 1 + k * dr)]
                    [static_cast<std::size_t>(p.col - 1 + k * dc)] = "";
            }
        }
        if (!placements.empty()) {
            for (std::size_t k = 0; k < counts.size(); ++k) {
                shares[k].push_back(counts[k] / static_cast<double>(placements.size()));
            }
        }
        for (const auto& row : grid) {
            for (const auto& cell : row) {
                if (!cell.empty()) ++fillers[cell];
            }
        }
    }
};

// How many standard errors apart the means of two samples lie (Welch).
double meanDifference(const std::vector<double>& a, const std::vector<double>& b) {
    const auto moments = [](const std::vector<double>& x) {
        double sum = 0, squares = 0;
        for (const double v : x) sum += v, squares += v * v;
        const double n = static_cast<double>(x.size());
        const double mean = sum / n;
        return std::pair<double, double>{mean, (squares / n - mean * mean) / (n - 1)};
    };
    const auto [meanA, errorA] = moments(a);
    const auto [meanB, errorB] = moments(b);
    return std::abs(meanA - meanB) / std::sqrt(errorA + errorB);
}

// Chi-square statistic of two samples over the same categories (homogeneity), with categories
// too rare to judge pooled, and the number of degrees of freedom.
template <typename Key>
std::pair<double, int> chiSquare(const std::map<Key, long>& a, const std::map<Key, long>& b) {
    std::map<Key, std::pair<double, double>> both;
    for (const auto& [key, n] : a) both[key].first += static_cast<double>(n);
    for (const auto& [key, n] : b) both[key].second += static_cast<double>(n);
    std::vector<std::pair<double, double>> bins;
    std::pair<double, double> rare{0, 0};
    for (const auto& [key, counts] : both) {
        if (counts.first + counts.second < 20) {
            rare.first += counts.first, rare.second += counts.second;
        } else {
            bins.push_back(counts);
        }
    }
    if (rare.first + rare.second > 0) bins.push_back(rare);
    double totalA = 0, totalB = 0;
    for (const auto& [x, y] : bins) totalA += x, totalB += y;
    double chi = 0;
    for (const auto& [x, y] : bins) {
        const double expectedA = (x + y) * totalA / (totalA + totalB);
        const double expectedB = (x + y) * totalB / (totalA + totalB);
        chi += (x - expectedA) * (x - expectedA) / expectedA +
               (y - expectedB) * (y - expectedB) / expectedB;
    }
    return {chi, static_cast<int>(bins.size()) - 1};
}

// The chi-square value that a true match exceeds with a chance of about 1 in 100 000
// (Wilson-Hilferty approximation).
double criticalValue(int degrees) {
    const double k = degrees;
    const double z = 4.265;
    return k * std::pow(1.0 - 2.0 / (9.0 * k) + z * std::sqrt(2.0 / (9.0 * k)), 3.0);
}

struct Scenario {
    const char* name;
    Language language;
    int rows;
    std::vector<std::string> source;  // empty: the language's fixture list
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

class GeneratorAgainstReference : public ::testing::TestWithParam<Scenario> {
  protected:
    std::vector<std::string> source() {
        const Scenario& s = GetParam();
        return s.source.empty() ? vocabulary.words(s.language) : s.source;
    }

    DiskFileSystem files;
    Vocabulary vocabulary{files, test_support::fixtures()};
};

TEST(GeneratorAgainstReference, AgreesDrawForDrawWhileNoCandidateIsHopeless) {
    DiskFileSystem files;
    Vocabulary vocabulary{files, test_support::fixtures()};
    int compared = 0;
    for (const Language language : kAllLanguages) {
        const auto& words = vocabulary.words(language);
        for (const int rows : {10, 15}) {
            for (std::uint64_t seed = 1; seed <= 100; ++seed) {
                Random fastRandom(seed), plainRandom(seed);
                Generator fast(fastRandom, vocabulary);
                test_support::ReferenceGenerator plain(plainRandom);
                const PuzzleRecord fastRecord =
                    fast.createPuzzle(language_code(language), std::nullopt, rows);
                const PuzzleRecord plainRecord =
                    plain.createPuzzle(words, letter_set(language), rows);
                if (plain.exhaustedCandidates() > 0) continue;
                ++compared;
                const std::string where = std::string(language_code(language)) + " rows " +
                                          std::to_string(rows) + " seed " + std::to_string(seed);
                ASSERT_EQ(fastRecord, plainRecord) << where;
                ASSERT_EQ(fast.placements(), plain.placements()) << where;
                ASSERT_EQ(fastRandom.next(), plainRandom.next()) << where;
            }
        }
    }
    EXPECT_GT(compared, 300);
}

TEST_P(GeneratorAgainstReference, FollowsTheSameDistribution) {
    const Scenario& s = GetParam();
    const auto words = source();
    constexpr int kPuzzles = 1500;
    Random fastRandom(1), plainRandom(2);
    Generator fast(fastRandom, vocabulary);
    test_support::ReferenceGenerator plain(plainRandom);
    Tally fastTally, plainTally;
    long exhausted = 0;
    for (int i = 0; i < kPuzzles; ++i) {
        fastTally.add(fast.createPuzzle(language_code(s.language),
                                        std::span<const std::string>(words), s.rows),
                      fast.placements());
        plainTally.add(plain.createPuzzle(words, letter_set(s.language), s.rows),
                       plain.placements());
        exhausted += plain.exhaustedCandidates();
    }
    // The scenario must exercise the shortcut, or the comparison shows nothing.
    EXPECT_GT(exhausted, kPuzzles / 10) << s.name;

    const std::pair<const char*, std::pair<double, int>> counted[] = {
        {"words placed", chiSquare(fastTally.wordsPlaced, plainTally.wordsPlaced)},
        {"filler letters", chiSquare(fastTally.fillers, plainTally.fillers)},
    };
    for (const auto& [what, result] : counted) {
        ASSERT_GT(result.second, 0) << s.name << ": " << what;
        EXPECT_LT(result.first, criticalValue(result.second))
            << s.name << ": " << what << " differ (chi-square " << result.first << ", "
            << result.second << " degrees of freedom)";
    }
    const char* shareNames[] = {"share across", "share down", "share diagonal", "share reversed"};
    for (std::size_t k = 0; k < fastTally.shares.size(); ++k) {
        // 4.4 standard errors: a true match lies further apart about once in 100 000 times.
        EXPECT_LT(meanDifference(fastTally.shares[k], plainTally.shares[k]), 4.4)
            << s.name << ": " << shareNames[k] << " differs";
    }
}

std::vector<std::string> longWords() {
    return {"abcdefghij", "klmnopqrst", "uvwxyzabcd", "efghijklmn", "opqrstuvwx",
            "yzabcdefgh", "ijklmnop",   "qrstuvwx",   "yzabcdef",   "ghijklmn",
            "casamiento", "television", "ordenador",  "biblioteca", "mariposas"};
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GeneratorAgainstReference,
                         ::testing::Values(Scenario{"es list, 10 rows", Language::kEs, 10, {}},
                                           Scenario{"en list, 10 rows", Language::kEn, 10, {}},
                                           Scenario{"long words, 10 rows", Language::kEn, 10,
                                                    longWords()}),
                         [](const ::testing::TestParamInfo<Scenario>& scenario) {
                             return std::string(language_code(scenario.param.language)) + "_" +
                                    std::to_string(scenario.param.rows) + "_" +
                                    std::to_string(scenario.index);
                         });

}  // namespace
}  // namespace lumenta
