// Puzzles per second for 10 and 15 rows in each language, from the shipped word lists, for the
// Generator and for the plain transcription of the algorithm kept with the tests; verifications
// per second of a generated puzzle, and of the largest near-miss input the verify command takes.
// The word lists come from the resource directory, or from the directory named by the environment
// variable LUMENTA_RESOURCE_DIR when it is set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "base/file_system.h"
#include "base/random.h"
#include "near_miss_puzzle.h"
#include "puzzle/generator.h"
#include "puzzle/letter_sets.h"
#include "puzzle/verification.h"
#include "puzzle/vocabulary.h"
#include "reference_generator.h"

namespace lumenta {
namespace {

std::string resourceDir() {
    const char* chosen = std::getenv("LUMENTA_RESOURCE_DIR");
    return chosen != nullptr && *chosen != 0 ? chosen : LUMENTA_RESOURCE_DIR;
}

Language languageOf(const benchmark::State& state) {
    return kAllLanguages[static_cast<std::size_t>(state.range(0))];
}

// The word lists, read before timing starts.
struct Words {
    DiskFileSystem disk;
    Vocabulary vocabulary{disk, resourceDir()};

    // True when the language's list is there; otherwise the benchmark is skipped.
    bool load(benchmark::State& state, Language language) {
        if (!vocabulary.words(language).empty()) return true;
        state.SkipWithError(("no word list " + Vocabulary::word_list_name(language)).c_str());
        return false;
    }
};

void BM_CreatePuzzle(benchmark::State& state) {
    const Language language = languageOf(state);
    Words words;
    if (!words.load(state, language)) return;
    const int rows = static_cast<int>(state.range(1));
    Random random(1);
    Generator generator(random, words.vocabulary);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            generator.createPuzzle(language_code(language), std::nullopt, rows));
    }
    state.SetLabel(std::string(language_code(language)));
    state.SetItemsProcessed(state.iterations());
}

void BM_CreatePuzzlePlain(benchmark::State& state) {
    const Language language = languageOf(state);
    Words words;
    if (!words.load(state, language)) return;
    const int rows = static_cast<int>(state.range(1));
    const auto& source = words.vocabulary.words(language);
    Random random(1);
    test_support::ReferenceGenerator generator(random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.createPuzzle(source, letter_set(language), rows));
    }
    state.SetLabel(std::string(language_code(language)));
    state.SetItemsProcessed(state.iterations());
}

// A puzzle from a supplied list of 100,000 words (a game given its own list).
void BM_CreatePuzzleSupplied(benchmark::State& state) {
    Words words;
    if (!words.load(state, Language::kEs)) return;
    const auto& spanish = words.vocabulary.words(Language::kEs);
    std::vector<std::string> supplied;
    supplied.reserve(100000);
    for (std::size_t i = 0; supplied.size() < 100000; ++i)
        supplied.push_back(spanish[i % spanish.size()]);
    Random random(1);
    Generator generator(random, words.vocabulary);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            generator.createPuzzle("es", std::span<const std::string>(supplied), 10));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreatePuzzleSupplied)->Unit(benchmark::kMicrosecond);

void BM_VerifyPuzzle(benchmark::State& state) {
    const Language language = languageOf(state);
    Words words;
    if (!words.load(state, language)) return;
    Random random(1);
    Generator generator(random, words.vocabulary);
    const PuzzleRecord record = generator.createPuzzle(language_code(language), std::nullopt, 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(solvePuzzle(record.rawPuzzle, record.rawList));
    }
    state.SetLabel(std::string(language_code(language)));
    state.SetItemsProcessed(state.iterations());
}

// The largest input `lumenta-puzzle verify` takes, at its worst: 1000 rows of 100 letters and
// 2000 near misses of up to 440 letters, each matching everywhere but in its last letter.
void BM_VerifyLargestNearMisses(benchmark::State& state) {
    const auto [grid, list] = test_support::nearMissPuzzle(1000, 100, 2000, 440);
    for (auto _ : state) benchmark::DoNotOptimize(solvePuzzle(grid, list));
    state.SetItemsProcessed(state.iterations());
}

// Language index (es, en, fr, it, pt, ca) and rows.
BENCHMARK(BM_CreatePuzzle)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {10, 15}});
BENCHMARK(BM_CreatePuzzlePlain)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {10, 15}});
BENCHMARK(BM_VerifyPuzzle)->DenseRange(0, 5);
BENCHMARK(BM_VerifyLargestNearMisses)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumenta

BENCHMARK_MAIN();
