#include "puzzle_cli.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/random.h"
#include "base/utf8.h"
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
// A --words file larger than this is refused; the shipped lists are a few hundred kilobytes.
constexpr std::size_t kMaxWordFileBytes = std::size_t{16} << 20U;

// A line of a --words file that can be hidden in a grid: 2 to 10 letters.
bool is_word(std::string_view line) {
    if (!utf8::is_valid(line)) return false;
    const auto letters = utf8::chars(line);
    return letters.size() >= 2 && letters.size() <= 10 &&
           std::all_of(letters.begin(), letters.end(), utf8::is_latin_letter);
}

// Reads at most `most` bytes of `in` into `out`; false when there were more.
bool read_bounded(std::istream& in, std::size_t most, std::string& out) {
    out.clear();
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (out.size() > most) return false;
    }
    return true;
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
        if (const Status read = files_.read_prefix(*options.wordsFile, kMaxWordFileBytes + 1, text);
            !read.ok()) {
            err << "lumenta-puzzle generate: cannot read " << *options.wordsFile << ": "
                << read.message() << "\n";
            return kBadInput;
        }
        if (text.size() > kMaxWordFileBytes) {
            err << "lumenta-puzzle generate: " << *options.wordsFile << " is larger than "
                << kMaxWordFileBytes << " bytes\n";
            return kBadInput;
        }
        words = word_list_text::lines(text);
        const auto before = words->size();
        std::erase_if(*words, [](const std::string& line) { return !is_word(line); });
        if (words->size() < before) {
            err << "lumenta-puzzle generate: dropped " << before - words->size() << " of " << before
                << " lines of " << *options.wordsFile << " that are not words of 2 to 10 letters\n";
        }
        if (words->empty()) {
            err << "lumenta-puzzle generate: " << *options.wordsFile << " holds no words\n";
            return kBadInput;
        }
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
        (void)read_bounded(in, puzzle_json::kMaxBytes, text);
    } else if (const Status read = files_.read_prefix(args[0], puzzle_json::kMaxBytes + 1, text);
               !read.ok()) {
        err << "lumenta-puzzle verify: cannot read " << source << ": " << read.message() << "\n";
        return kBadInput;
    }
    if (text.size() > puzzle_json::kMaxBytes) {
        err << "lumenta-puzzle verify: " << source << " is larger than " << puzzle_json::kMaxBytes
            << " bytes\n";
        return kBadInput;
    }
    PuzzleRecord record;
    if (const Status parsed = puzzle_json::from_json(text, record); !parsed.ok()) {
        err << "lumenta-puzzle verify: " << source << " is not a puzzle: " << parsed.message()
            << "\n";
        return kBadInput;
    }
    // The searches read a rectangular grid; a ragged one, or declared sizes that disagree with
    // the grid, would be verified against cells that are not there.
    const auto shape = puzzle_text::rectangular_shape(record.rawPuzzle);
    if (!shape) {
        err << "lumenta-puzzle verify: " << source
            << ": the grid is empty or its rows are not all of one length\n";
        return kBadInput;
    }
    for (const auto& [name, declared, actual] : {std::tuple{"rows", record.rows, shape->rows},
                                                 std::tuple{"cols", record.cols, shape->cols}}) {
        // 0 is an absent member; a text on standard input may give only the two texts.
        if (declared != 0 && (declared < 0 || static_cast<std::size_t>(declared) != actual)) {
            err << "lumenta-puzzle verify: " << source << " declares " << name << " " << declared
                << " but the grid has " << actual << "\n";
            return kBadInput;
        }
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
