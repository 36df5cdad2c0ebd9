/*
 * Turns the arguments of the puzzle tool into one of three jobs: making puzzles, checking one, or
 * laying several out as a PDF. PuzzleCli::run picks the job by the first argument; the job parses
 * the rest, reads its input through the shared FileSystem or the given stream, and refuses bad
 * input before the costly work starts. The argument parsers return a message on a fault and
 * nothing on success, so the caller adds the command's name and picks the exit code. Results go to
 * out and complaints to err, which keeps the output fit for a pipe.
 */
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
#include "editor/puzzle_print.h"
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
    "       lumenta-puzzle verify [FILE|-]\n"
    "       lumenta-puzzle print FILE...|- --out PUZZLE.pdf [--title TEXT] [--key]"
    " [--page a4|letter] [--resources DIR]\n";

// More puzzles than this in one PDF is taken for a mistake.
constexpr std::size_t kMaxPrinted = 1000;

// What print was asked for. An empty out counts as a missing --out; page and resources stay unset
// when not given, so that print can fall back to the resources' setting and the constructor's
// directory.
struct PrintArgs {
    std::vector<std::string> inputs;
    std::string out;
    std::string title;
    bool key = false;
    std::optional<PageSize> page;
    std::optional<std::string> resources;
};

// Returns the first fault as a message, or nothing when options is ready to use. Inputs and
// options may come in any order; a repeated option keeps its last value, while each input is added
// to the list.
std::optional<std::string> parsePrint(std::span<const std::string> args, PrintArgs& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--key") {
            options.key = true;
            continue;
        }
        // A lone - is too short to be an option, so it lands in inputs and later stands for
        // standard input. --key is dealt with above because the options handled here all take a
        // value.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) return a + " needs a value";
            // Steps past the value so that the loop does not take it for an input: with --out
            // a.pdf b.json, i moves to a.pdf here and the loop goes on with b.json.
            const std::string& value = args[++i];
            if (a == "--out") {
                options.out = value;
            } else if (a == "--title") {
                options.title = value;
            } else if (a == "--page") {
                options.page = parse_page_size(value);
                if (!options.page) return "--page must be a4 or letter";
            } else if (a == "--resources") {
                options.resources = value;
            } else {
                return "unknown option " + a;
            }
            continue;
        }
        options.inputs.push_back(a);
    }
    if (options.out.empty()) return "--out is required";
    if (options.inputs.empty()) return "name a puzzle file, or - for standard input";
    return std::nullopt;
}

// The puzzle records of a text: one JSON object, or one object a line (as generate prints).
Status readRecords(std::string_view text, std::vector<PuzzleRecord>& out) {
    // The whole text is tried as one object first, because an object spread over several lines
    // would fail line by line. The error of this attempt is dropped; the one reported comes from
    // the line loop below.
    PuzzleRecord one;
    if (puzzle_json::from_json(text, one).ok()) {
        out.push_back(std::move(one));
        return Status::success();
    }
    std::size_t begin = 0;
    bool any = false;
    // The bound includes text.size(), since begin lands there after a closing newline. For one
    // letter and a newline, begin goes 0, 2, 3: the letter, then an empty line that is skipped,
    // then the end.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        PuzzleRecord record;
        // The first bad line ends the reading, with the records before it already in out, so a
        // caller must not go on with out after a failure.
        if (Status parsed = puzzle_json::from_json(line, record); !parsed.ok()) return parsed;
        if (out.size() >= kMaxPrinted) return Status::invalid_argument("too many puzzles");
        out.push_back(std::move(record));
        any = true;
    }
    return any ? Status::success() : Status::corruption("no puzzle record");
}

// Held as long long to match the type --rows is parsed into, so the range is checked before the
// value is narrowed to int.
constexpr long long kMaxRows = Generator::kMaxRows;
// A --words file larger than this is refused; the shipped lists are a few hundred kilobytes.
constexpr std::size_t kMaxWordFileBytes = std::size_t{16} << 20U;

// A line of a --words file that can be hidden in a grid: 2 to 10 letters.
bool is_word(std::string_view line) {
    // Checked before the text is split into characters; the length limits below then count
    // letters, not bytes.
    if (!utf8::is_valid(line)) return false;
    const auto letters = utf8::chars(line);
    return letters.size() >= 2 && letters.size() <= 10 &&
           std::all_of(letters.begin(), letters.end(), utf8::is_latin_letter);
}

// Reads at most `most` bytes of `in` into `out`; false when there were more.
bool read_bounded(std::istream& in, std::size_t most, std::string& out) {
    out.clear();
    char chunk[65536];
    // The last read usually comes up short and fails, yet gcount still tells how many bytes it
    // brought, so the tail is kept. The next read on the failed stream brings 0 bytes and ends the
    // loop. When the limit is passed, out holds up to one chunk more than `most`.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (out.size() > most) return false;
    }
    return true;
}

// What verify takes at most: beyond these an input is no puzzle anybody plays, and only costs
// time and memory.
constexpr std::size_t kVerifyMaxBytes = 1U << 20U;
// Taken from the generator's limit, which is also the top of --rows, so generate and verify agree
// on the tallest grid.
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
    // Blank lines are not words, so they do not count towards the limit.
    for (const std::string_view piece : puzzle_text::split_lines(record.rawList)) {
        if (!puzzle_text::trim(piece).empty()) ++words;
    }
    if (words > kVerifyMaxWords) {
        return "it lists " + std::to_string(words) + " words, more than " +
               std::to_string(kVerifyMaxWords);
    }
    return std::nullopt;
}

// Accepts a number only if it fills the whole text: 12x stops short of the end, an empty text has
// no digits, and a value too large for Number is out of range, so all three give nothing. A minus
// sign is taken for signed types only, which is how --seed -1 is refused.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The defaults are the answer for options left out: one puzzle of 10 rows. An empty language is a
// missing --lang; an unset seed means the constructor's default, and an unset wordsFile the
// language's own list.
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
    // Every option here takes a value, so the arguments are walked in pairs. With --lang en
    // --rows, i is 2 at --rows and there is no argument 3, so the message is that --rows needs a
    // value.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return flag + " needs a value";
        const std::string& value = args[i + 1];
        if (flag == "--lang") {
            options.language = value;
        } else if (flag == "--rows") {
            const auto rows = parseNumber<long long>(value);
            // The range is tested on the wide value; only then is the cast to int below sure to
            // keep it.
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

// Each command gets the arguments after its own name and parses them itself. No command or an
// unknown one prints the usage and counts as bad input.
int PuzzleCli::run(std::span<const std::string> args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return kBadInput;
    }
    if (args[0] == "generate") return generate(args.subspan(1), out, err);
    if (args[0] == "verify") return verify(args.subspan(1), in, out, err);
    if (args[0] == "print") return print(args.subspan(1), in, out, err);
    err << "lumenta-puzzle: unknown command " << args[0] << "\n" << kUsage;
    return kBadInput;
}

// Settles the words first, from --words or the language's list, and only then draws puzzles, so a
// list that cannot be used ends the run before any record is printed.
int PuzzleCli::generate(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    GenerateOptions options;
    if (const auto fault = parseGenerate(args, options)) {
        err << "lumenta-puzzle generate: " << *fault << "\n" << kUsage;
        return kBadInput;
    }
    // Only a warning: the run goes on, with language_or_english choosing the list to check and
    // createPuzzle getting the code as it was typed.
    if (!language_from_code(options.language)) {
        err << "lumenta-puzzle generate: unknown language " << options.language
            << ", using the English list and letters\n";
    }
    Vocabulary vocabulary(
        files_, options.resources ? std::filesystem::path(*options.resources) : resourceDir_);
    std::optional<std::vector<std::string>> words;
    if (options.wordsFile) {
        std::string text;
        // Asks for one byte more than allowed, so that a file over the limit shows itself by its
        // size without being read whole. A file of exactly the limit still passes.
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
        // The count before the filter serves the message: 5 lines of which 2 are unfit report 2 of
        // 5 dropped. Unfit lines cost only a warning, and the run fails only if no word is left.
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
        // The returned list is not needed here; the call comes before words_status so that the
        // status tells how this load went.
        vocabulary.words(language);
        if (const Status loaded = vocabulary.words_status(language); !loaded.ok()) {
            err << "lumenta-puzzle generate: cannot read the word list "
                << Vocabulary::word_list_name(language) << ": " << loaded.message() << "\n";
            return kBadInput;
        }
    }

    // One random source runs through all the puzzles, so the seed belongs to the run as a whole.
    // Seeding inside the loop would start each puzzle from the same state.
    Random random(options.seed.value_or(defaultSeed_));
    Generator generator(random, vocabulary);
    // Stays unset without --words, which is different from an empty list. It only views words, so
    // words must not change or go away while puzzles are made.
    std::optional<std::span<const std::string>> wds;
    if (words) wds = std::span<const std::string>(*words);
    // With --count 0 nothing is printed and the command still succeeds.
    for (long long i = 0; i < options.count; ++i) {
        out << puzzle_json::to_json(generator.createPuzzle(options.language, wds, options.rows))
            << "\n";
    }
    out.flush();
    // Flushed first, so that a write that fails late, as on a full disk, shows in the stream's
    // state and not as success.
    return out ? kOk : kBadInput;
}

// Checks go from cheap to costly: size in bytes, JSON, limits, shape, declared sizes, and only
// then the search. Each of them ends the command with its own message.
int PuzzleCli::verify(std::span<const std::string> args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    if (args.size() > 1) {
        err << "lumenta-puzzle verify: expects one file at most\n" << kUsage;
        return kBadInput;
    }
    const bool fromInput = args.empty() || args[0] == "-";
    const std::string source = fromInput ? std::string("standard input") : args[0];
    std::string text;
    // The result of read_bounded is dropped because the size test below catches too long a text
    // from either source.
    if (fromInput) {
        (void)read_bounded(in, kVerifyMaxBytes, text);
    } else if (const Status read = files_.read_prefix(args[0], kVerifyMaxBytes + 1, text);
               !read.ok()) {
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
    // Comes before the shape test and the search, so both work on a grid of bounded size.
    if (const auto limit = verify_limit(record)) {
        err << "lumenta-puzzle verify: " << source << " is too large: " << *limit << "\n";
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
    // Compares each declared size with the measured one; a file declaring 10 rows over a grid of 9
    // is refused. The sign is tested before the cast, as a negative number would turn into a huge
    // unsigned one.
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
    // Without words there is nothing to find, so this is bad input and not a puzzle with every
    // word found.
    if (!result.has_words()) {
        err << "lumenta-puzzle verify: " << source << " lists no words\n";
        return kBadInput;
    }
    for (const ResultLine& line : result.lines) out << line.text << "\n";
    // An ordered object keeps the members in the order they are added here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json summary;
    summary["inRows"] = result.counters.inRows;
    summary["inCols"] = result.counters.inCols;
    summary["inDiagonals"] = result.counters.inDiagonals;
    summary["difficulty"] = result.difficulty;
    out << summary.dump() << "\n";
    out.flush();
    // Missing words change only the exit status: the lines and the summary have been printed by
    // then, so a script can read them in both cases.
    return result.all_found() ? kOk : kMissingWords;
}

// Gathers the records of all inputs, in the order named, into one PDF. The output file is written
// last, so a bad input or a failed layout leaves it untouched.
int PuzzleCli::print(std::span<const std::string> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    PrintArgs options;
    if (const auto fault = parsePrint(args, options)) {
        err << "lumenta-puzzle print: " << *fault << "\n" << kUsage;
        return kBadInput;
    }
    const std::filesystem::path resources =
        options.resources ? std::filesystem::path(*options.resources) : resourceDir_;
    std::vector<PuzzleRecord> records;
    for (const std::string& input : options.inputs) {
        const bool fromInput = input == "-";
        const std::string source = fromInput ? std::string("standard input") : input;
        std::string text;
        if (fromInput) {
            // Reads the stream to its end, so a second - in the arguments finds nothing left, and
            // the empty text is refused as holding no puzzle.
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (const Status read = files_.read(input, text); !read.ok()) {
            err << "lumenta-puzzle print: cannot read " << source << ": " << read.message() << "\n";
            return kBadInput;
        }
        if (const Status parsed = readRecords(text, records); !parsed.ok()) {
            err << "lumenta-puzzle print: " << source << " is not a puzzle: " << parsed.message()
                << "\n";
            return kBadInput;
        }
    }
    PrintOptions print;
    // The argument of value_or is worked out even when --page is given, so default_page must cope
    // with a missing or broken config.json without failing.
    print.page = options.page.value_or(default_page(resources));
    // Both fonts come from the same directory as the setting, so a directory given with
    // --resources has to hold its own fonts folder.
    print.grid_font = resources / "fonts" / "board.ttf";
    print.text_font = resources / "fonts" / "ui-regular.ttf";
    print.title = options.title;
    print.key = options.key;
    const std::optional<std::string> pdf = print_puzzles_pdf(records, print);
    if (!pdf) {
        err << "lumenta-puzzle print: the puzzles could not be laid out (are the fonts in "
            << resources.string() << "?)\n";
        return kBadInput;
    }
    if (const Status written = files_.write_atomic(options.out, *pdf); !written.ok()) {
        err << "lumenta-puzzle print: cannot write " << options.out << ": " << written.message()
            << "\n";
        return kBadInput;
    }
    out << "wrote " << records.size() << (records.size() == 1 ? " puzzle" : " puzzles") << " to "
        << options.out << "\n";
    return kOk;
}

// Has no way to report a fault: a missing file, broken JSON, an absent or non-text setting and an
// unknown page name all end in A4.
PageSize PuzzleCli::default_page(const std::filesystem::path& resources) {
    std::string text;
    if (!files_.read(resources / "config.json", text).ok()) return PageSize::kA4;
    // The false turns exceptions off: broken JSON gives a discarded value, which is no object and
    // so falls to A4 on the next line.
    const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
    if (!config.is_object()) return PageSize::kA4;
    const auto it = config.find("printPageSize");
    // The type is tested before get, which would throw on a number or any other value that is not
    // a string.
    if (it == config.end() || !it->is_string()) return PageSize::kA4;
    return parse_page_size(it->get<std::string>()).value_or(PageSize::kA4);
}

}  // namespace lumenta
