#include "puzzle_cli.h"

#include <charconv>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/random.h"
#include "puzzle/board_grid.h"
#include "puzzle/generator.h"
#include "puzzle/puzzle_json.h"
#include "puzzle/puzzle_text.h"
#include "puzzle/verification.h"
#include "puzzle/vocabulary.h"
#include "puzzle/word_list_text.h"

namespace lumenta {
namespace {

constexpr std::string_view kUsage =
    "usage: lumenta-puzzle generate --lang L [--rows N] [--count K] [--seed S] [--words FILE]"
    " [--resources DIR]\n"
    "       lumenta-puzzle verify [FILE|-]\n";

constexpr long long kMaxRows = Generator::kMaxRows;

// What verify takes at most: beyond these an input is no puzzle anybody plays, and only costs
// time and memory.
constexpr std::size_t kVerifyMaxBytes = 1U << 20U;
constexpr int kVerifyMaxRows = Generator::kMaxRows;
constexpr int kVerifyMaxColumns = 100;
constexpr std::size_t kVerifyMaxWords = 2000;

// The first limit the puzzle passes, as a message; nothing when it keeps within them all.
std::optional<std::string> verify_limit(const PuzzleRecord& record) {
    const BoardGrid::Size size = BoardGrid::measure(record.rawPuzzle);
    if (size.rows > kVerifyMaxRows) {
        return "the grid has " + std::to_string(size.rows) + " rows, more than " +
               std::to_string(kVerifyMaxRows);
    }
    if (size.cols > kVerifyMaxColumns) {
        return "the grid has " + std::to_string(size.cols) + " columns, more than " +
               std::to_string(kVerifyMaxColumns);
    }
    std::size_t words = 0;
    for (const std::string_view piece : puzzle_text::split_lines(record.rawList)) {
        if (!puzzle_text::trim(piece).empty()) ++words;
    }
    if (words > kVerifyMaxWords) {
        return "it lists " + std::to_string(words) + " words, more than " +
               std::to_string(kVerifyMaxWords);
    }
    return std::nullopt;
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct GenerateOptions {
    std::string language;
    int rows = 10;
    long long count = 1;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> wordsFile;
    std::optional<std::string> resources;
};

// Fills `options` from the arguments; the message of the first fault otherwise.
std::optional<std::string> parseGenerate(std::span<const std::string> args,
                                         GenerateOptions& options) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return flag + " needs a value";
        const std::string& value = args[i + 1];
        if (flag == "--lang") {
            options.language = value;
        } else if (flag == "--rows") {
            const auto rows = parseNumber<long long>(value);
            if (!rows || *rows < 1 || *rows > kMaxRows) {
                return "--rows must be 1 to " + std::to_string(kMaxRows);
            }
            options.rows = static_cast<int>(*rows);
        } else if (flag == "--count") {
            const auto count = parseNumber<long long>(value);
            if (!count || *count < 0) return "--count must be a whole number, 0 or more";
            options.count = *count;
        } else if (flag == "--seed") {
            const auto seed = parseNumber<std::uint64_t>(value);
            if (!seed) return "--seed must be a whole number, 0 or more";
            options.seed = *seed;
        } else if (flag == "--words") {
            options.wordsFile = value;
        } else if (flag == "--resources") {
            options.resources = value;
        } else {
            return "unknown option " + flag;
        }
    }
    if (options.language.empty()) return "--lang is required";
    return std::nullopt;
}

}  // namespace

PuzzleCli::PuzzleCli(FileSystem& files, std::filesystem::path resourceDir,
                     std::uint64_t defaultSeed)
    : files_(files), resourceDir_(std::move(resourceDir)), defaultSeed_(defaultSeed) {}

int PuzzleCli::run(std::span<const std::string> args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return kBadInput;
    }
    if (args[0] == "generate") return generate(args.subspan(1), out, err);
    if (args[0] == "verify") return verify(args.subspan(1), in, out, err);
    err << "lumenta-puzzle: unknown command " << args[0] << "\n" << kUsage;
    return kBadInput;
}

int PuzzleCli::generate(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    GenerateOptions options;
    if (const auto fault = parseGenerate(args, options)) {
        err << "lumenta-puzzle generate: " << *fault << "\n" << kUsage;
        return kBadInput;
    }
    if (!language_from_code(options.language)) {
        err << "lumenta-puzzle generate: unknown language " << options.language
            << ", using the English list and letters\n";
    }
    Vocabulary vocabulary(
        files_, options.resources ? std::filesystem::path(*options.resources) : resourceDir_);
    std::optional<std::vector<std::string>> words;
    if (options.wordsFile) {
        std::string text;
        if (const Status read = files_.read(*options.wordsFile, text); !read.ok()) {
            err << "lumenta-puzzle generate: cannot read " << *options.wordsFile << ": "
                << read.message() << "\n";
            return kBadInput;
        }
        words = word_list_text::lines(text);
    } else {
        const Language language = language_or_english(options.language);
        vocabulary.words(language);
        if (const Status loaded = vocabulary.words_status(language); !loaded.ok()) {
            err << "lumenta-puzzle generate: cannot read the word list "
                << Vocabulary::word_list_name(language) << ": " << loaded.message() << "\n";
            return kBadInput;
        }
    }

    Random random(options.seed.value_or(defaultSeed_));
    Generator generator(random, vocabulary);
    std::optional<std::span<const std::string>> wds;
    if (words) wds = std::span<const std::string>(*words);
    for (long long i = 0; i < options.count; ++i) {
        out << puzzle_json::to_json(generator.createPuzzle(options.language, wds, options.rows))
            << "\n";
    }
    out.flush();
    return out ? kOk : kBadInput;
}

int PuzzleCli::verify(std::span<const std::string> args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    if (args.size() > 1) {
        err << "lumenta-puzzle verify: expects one file at most\n" << kUsage;
        return kBadInput;
    }
    const bool fromInput = args.empty() || args[0] == "-";
    const std::string source = fromInput ? std::string("standard input") : args[0];
    std::string text;
    if (fromInput) {
        // Read one byte past the limit, enough to know the input is too large.
        text.resize(kVerifyMaxBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else if (const Status read = files_.read(args[0], text); !read.ok()) {
        err << "lumenta-puzzle verify: cannot read " << source << ": " << read.message() << "\n";
        return kBadInput;
    }
    if (text.size() > kVerifyMaxBytes) {
        err << "lumenta-puzzle verify: " << source << " is too large: more than " << kVerifyMaxBytes
            << " bytes\n";
        return kBadInput;
    }
    PuzzleRecord record;
    if (const Status parsed = puzzle_json::from_json(text, record); !parsed.ok()) {
        err << "lumenta-puzzle verify: " << source << " is not a puzzle: " << parsed.message()
            << "\n";
        return kBadInput;
    }
    if (const auto limit = verify_limit(record)) {
        err << "lumenta-puzzle verify: " << source << " is too large: " << *limit << "\n";
        return kBadInput;
    }
    const Verification result = solvePuzzle(record.rawPuzzle, record.rawList);
    if (!result.has_words()) {
        err << "lumenta-puzzle verify: " << source << " lists no words\n";
        return kBadInput;
    }
    for (const ResultLine& line : result.lines) out << line.text << "\n";
    nlohmann::ordered_json summary;
    summary["inRows"] = result.counters.inRows;
    summary["inCols"] = result.counters.inCols;
    summary["inDiagonals"] = result.counters.inDiagonals;
    summary["difficulty"] = result.difficulty;
    out << summary.dump() << "\n";
    out.flush();
    return result.all_found() ? kOk : kMissingWords;
}

}  // namespace lumenta
