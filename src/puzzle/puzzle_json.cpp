/*
 * Converts a puzzle record to one line of JSON and back. Reading parses the text within size and
 * depth bounds, then takes each member through a helper for its kind, which answers with a Status.
 * The members are gathered in a local record that replaces the caller's only after every one of
 * them has been accepted.
 */
#include "puzzle/puzzle_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/bounded_json.h"

namespace lumenta::puzzle_json {
namespace {

using nlohmann::json;

// Writer and reader share these names, so a change here alters the stored form, and files written
// before it no longer match.
constexpr const char* kRawPuzzle = "rawPuzzle";
constexpr const char* kRawList = "rawList";
constexpr const char* kRows = "rows";
constexpr const char* kCols = "cols";
constexpr const char* kInRows = "inRows";
constexpr const char* kInCols = "inCols";
constexpr const char* kInDiagonals = "inDiagonals";
constexpr const char* kDifficulty = "difficulty";

Status read_text(const json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end()) return Status::corruption(std::string("missing member ") + name);
    if (!it->is_string()) return Status::corruption(std::string(name) + " is not a string");
    out = it->get_ref<const std::string&>();
    return Status::success();
}

// An absent member is a success that leaves `out` as it was, which is 0 for a fresh record. A
// number written as 12.0 is accepted, while 12.5 or a value outside int is refused.
Status read_whole(const json& object, const char* name, int& out) {
    const auto it = object.find(name);
    if (it == object.end()) return Status::success();
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    bool whole = false;
    // The unsigned case has to come first, because is_number_integer is true for unsigned values
    // too, and a very large one read as a signed 64-bit number would turn negative.
    if (it->is_number_unsigned()) {
        whole = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    } else if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        whole = value >= kMin && value <= kMax;
    } else if (it->is_number_float()) {
        const double value = it->get<double>();
        whole = std::trunc(value) == value && value >= kMin && value <= kMax;
    }
    if (!whole) return Status::corruption(std::string(name) + " is not a whole number in range");
    // Reading as double serves all three kinds of number, and it loses nothing because the range
    // check has already limited the value to int.
    out = static_cast<int>(it->get<double>());
    return Status::success();
}

Status read_number(const json& object, const char* name, double& out) {
    const auto it = object.find(name);
    if (it == object.end()) return Status::success();
    if (!it->is_number()) return Status::corruption(std::string(name) + " is not a number");
    out = it->get<double>();
    return Status::success();
}

}  // namespace

std::string to_json(const PuzzleRecord& record) {
    nlohmann::ordered_json object;
    object[kRawPuzzle] = record.rawPuzzle;
    object[kRawList] = record.rawList;
    object[kRows] = record.rows;
    object[kCols] = record.cols;
    object[kInRows] = record.inRows;
    object[kInCols] = record.inCols;
    object[kInDiagonals] = record.inDiagonals;
    object[kDifficulty] = record.difficulty;
    // With the default handler dump throws on invalid UTF-8; replace keeps this function from
    // failing on such texts.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Status from_json(std::string_view text, PuzzleRecord& out) {
    json object;
    if (Status s = read_json(text, object, {.max_depth = 4, .max_bytes = kMaxBytes}); !s.ok())
        return s;
    if (!object.is_object()) return Status::corruption("not a JSON object");
    PuzzleRecord record;
    // All eight reads run while the list is built, in the order written; the loop then returns the
    // first failure in that order.
    for (const Status& step :
         {read_text(object, kRawPuzzle, record.rawPuzzle),
          read_text(object, kRawList, record.rawList), read_whole(object, kRows, record.rows),
          read_whole(object, kCols, record.cols), read_whole(object, kInRows, record.inRows),
          read_whole(object, kInCols, record.inCols),
          read_whole(object, kInDiagonals, record.inDiagonals),
          read_number(object, kDifficulty, record.difficulty)}) {
        if (!step.ok()) return step;
    }
    out = std::move(record);
    return Status::success();
}

}  // namespace lumenta::puzzle_json
