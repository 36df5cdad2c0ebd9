/*
 * Writes an unfinished puzzle as one JSON object and rebuilds it, checking each member on the way
 * in. The puzzle record is nested as an object of its own and goes through puzzle_json in both
 * directions. Reading checks the version before the other members, and takes the record before the
 * marks, because the cells of a mark are checked against the grid in that record. The result is
 * built aside and handed over at the end, so a failure leaves the caller's value untouched.
 */
#include "puzzle/puzzle_progress.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/bounded_json.h"
#include "puzzle/board_grid.h"
#include "puzzle/puzzle_json.h"

namespace lumenta::puzzle_progress {
namespace {

using nlohmann::json;

// The highest star number accepted on reading: 1000 passes, 1001 is a fault.
constexpr int kMaxStars = 1000;

Status fault(const std::string& what) {
    return Status::corruption("puzzle in progress: " + what);
}

// Stricter than the reader in puzzle_json: a number with a fraction part, even 4.0, is refused.
// `out` is written only when the result is true.
bool whole(const json& value, int& out) {
    // Unsigned values are tested first because is_number_integer holds for them as well. Taken as
    // signed, 18446744073709551615 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
    } else {
        return false;
    }
    out = static_cast<int>(value.get<std::int64_t>());
    return true;
}

// A missing member is a fault here, since to_json writes every member.
Status read_int(const json& object, const char* name, int& out) {
    const auto it = object.find(name);
    if (it == object.end() || !whole(*it, out))
        return fault(std::string(name) + " is not a whole number");
    return Status::success();
}

Status read_text(const json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return fault(std::string(name) + " is not a text");
    out = it->get<std::string>();
    return Status::success();
}

// Row first, then column: row 3, column 5 becomes [3,5]. read_cell relies on this order.
json cell_json(Cell c) {
    return json::array({c.row, c.col});
}

// Accepts a pair of whole numbers inside a grid of `rows` by `cols`, both counted from 1. `out`
// may be half written when the result is false, so the caller has to discard it.
bool read_cell(const json& value, int rows, int cols, Cell& out) {
    if (!value.is_array() || value.size() != 2) return false;
    if (!whole(value[0], out.row) || !whole(value[1], out.col)) return false;
    return out.row >= 1 && out.row <= rows && out.col >= 1 && out.col <= cols;
}

bool read_channel(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    if (!(v >= 0 && v <= 1)) return false;
    // The channel was a float before to_json widened it, so narrowing it here gives back the same
    // value.
    out = static_cast<float>(v);
    return true;
}

// The order is red, green, blue, alpha, as to_json writes it. The size is checked before any
// element is taken.
bool read_color(const json& value, LineColor& out) {
    return value.is_array() && value.size() == 4 && read_channel(value[0], out.r) &&
           read_channel(value[1], out.g) && read_channel(value[2], out.b) &&
           read_channel(value[3], out.a);
}

}  // namespace

std::string to_json(const PuzzleProgress& p) {
    json marks = json::array();
    for (const PuzzleProgress::Mark& m : p.marks) {
        const LineColor& c = m.line.color;
        // Each inner pair starts with a string, so the library makes an object of the list and not
        // an array.
        marks.push_back({{"word", m.word},
                         {"from", cell_json(m.line.from)},
                         {"to", cell_json(m.line.to)},
                         {"color", json::array({c.r, c.g, c.b, c.a})}});
    }
    // An absent pool is written as null and an empty one as [], which lets from_json tell an
    // ordinary game from one with an empty pool. The record is parsed back from its own text so
    // that it is nested as an object and not stored as a string.
    json object = {
        {"version", PuzzleProgress::kVersion},
        {"language", p.language},
        {"gameType", p.gameType},
        {"starNumber", p.starNumber},
        {"pool", p.pool ? json(*p.pool) : json()},
        {"record", json::parse(puzzle_json::to_json(p.record))},
        {"marks", std::move(marks)},
        {"labels", p.labels},
        {"score", p.score},
        {"wordsOnBoard", p.wordsOnBoard},
    };
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

Status from_json(std::string_view text, std::optional<PuzzleProgress>& out) {
    json object;
    // A grid, its list, a pool and the marks: well under the bound, and never deeper than 4.
    if (Status s = read_json(text, object, {.max_depth = 6, .max_bytes = puzzle_json::kMaxBytes});
        !s.ok())
        return s;
    if (!object.is_object()) return fault("not a JSON object");
    // An empty slot is a success with no progress, so any value the caller had in `out` is
    // cleared.
    if (object.empty()) {
        out.reset();
        return Status::success();
    }
    // The version is settled first, because the members of another version need not have the names
    // or types expected below.
    int version = 0;
    if (Status s = read_int(object, "version", version); !s.ok()) return s;
    if (version != PuzzleProgress::kVersion)
        return fault("version " + std::to_string(version) + " is not this program's");

    PuzzleProgress p;
    for (const Status& step :
         {read_text(object, "language", p.language), read_text(object, "gameType", p.gameType),
          read_int(object, "starNumber", p.starNumber), read_int(object, "score", p.score),
          read_int(object, "wordsOnBoard", p.wordsOnBoard)}) {
        if (!step.ok()) return step;
    }
    if (p.starNumber < 0 || p.starNumber > kMaxStars) return fault("starNumber out of range");
    if (p.score < 0) return fault("score below 0");

    const auto pool = object.find("pool");
    // The member has to be present even when there is no pool; null is what says so.
    if (pool == object.end()) return fault("pool is missing");
    if (!pool->is_null()) {
        if (!pool->is_array()) return fault("pool is not a list");
        std::vector<std::string> words;
        for (const json& w : *pool) {
            if (!w.is_string()) return fault("pool holds a member that is not a text");
            words.push_back(w.get<std::string>());
        }
        p.pool = std::move(words);
    }

    const auto labels = object.find("labels");
    if (labels == object.end() || !labels->is_array()) return fault("labels is not a list");
    for (const json& l : *labels) {
        if (!l.is_string()) return fault("labels holds a member that is not a text");
        p.labels.push_back(l.get<std::string>());
    }

    const auto record = object.find("record");
    if (record == object.end() || !record->is_object()) return fault("record is not an object");
    // The record is turned back into text so that puzzle_json can apply its own checks to it; its
    // message is kept inside the fault.
    if (Status s = puzzle_json::from_json(
            record->dump(-1, ' ', false, json::error_handler_t::replace), p.record);
        !s.ok())
        return fault("record: " + s.message());
    // The bounds for the marks come from the grid text itself, not from the rows and cols stored
    // in the record, which are 0 until a verification has filled them in.
    const BoardGrid grid(p.record.rawPuzzle);
    if (grid.rows() == 0 || grid.cols() == 0) return fault("the grid is empty");

    const auto marks = object.find("marks");
    if (marks == object.end() || !marks->is_array()) return fault("marks is not a list");
    for (const json& m : *marks) {
        PuzzleProgress::Mark mark;
        if (!m.is_object()) return fault("a mark is not an object");
        if (Status s = read_text(m, "word", mark.word); !s.ok()) return s;
        const auto from = m.find("from");
        const auto to = m.find("to");
        const auto color = m.find("color");
        // The tests for missing members have to stay in front: evaluation stops at the first true
        // condition, so no end iterator is dereferenced.
        if (from == m.end() || to == m.end() || color == m.end() ||
            !read_cell(*from, grid.rows(), grid.cols(), mark.line.from) ||
            !read_cell(*to, grid.rows(), grid.cols(), mark.line.to) ||
            !read_color(*color, mark.line.color))
            return fault("a mark's cells or colour are not valid");
        p.marks.push_back(std::move(mark));
    }
    out = std::move(p);
    return Status::success();
}

}  // namespace lumenta::puzzle_progress
