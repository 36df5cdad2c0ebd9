/*
 * Keeps unfinished puzzles as JSON files, one for each slot name. `slot_name` gives the name that
 * `load`, `save` and `forget` then join to the documents directory without checking it again.
 * `load` reports trouble through its note rather than a status, and moves a file away only when
 * its text was read but did not parse.
 */
#include "game/progress_slots.h"

#include <algorithm>

#include "puzzle/puzzle_json.h"

namespace lumenta {
namespace {

constexpr std::size_t kMaxLanguageLength = 8;
constexpr std::string_view kAsideSuffix = ".broken-";

}  // namespace

std::optional<std::string> ProgressSlots::slot_name(std::string_view language,
                                                    std::string_view game_type, bool daily) {
    // The daily slot ignores language and type, so neither is checked for it.
    if (daily) return std::string("progress-daily.json");
    const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    if (language.empty() || language.size() > kMaxLanguageLength ||
        !std::all_of(language.begin(), language.end(), letter))
        return std::nullopt;
    // An empty type still gets a slot of its own: "es" without a type gives
    // "progress-es-none.json". Only letters pass the check below, so no dot or path separator gets
    // into the name.
    const std::string type = game_type.empty() ? std::string("none") : std::string(game_type);
    if (!std::all_of(type.begin(), type.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return std::nullopt;
    return "progress-" + std::string(language) + "-" + type + ".json";
}

std::optional<PuzzleProgress> ProgressSlots::load(const std::string& slot,
                                                  std::string& aside_note) {
    aside_note.clear();
    const std::filesystem::path path = documents_ / slot;
    std::string text;
    // One byte past the bound is enough to tell a file that is too large.
    const Status read = files_.read_prefix(path, puzzle_json::kMaxBytes + 1, text);
    // A missing file is the ordinary case of nothing saved, so it is told apart before the general
    // failure and leaves the note empty.
    if (read.code() == Status::Code::kNotFound) return std::nullopt;
    if (!read.ok()) {
        // The file may be sound; it is not resumed this time but is not moved either.
        aside_note = "cannot read " + slot + ": " + read.message();
        return std::nullopt;
    }
    std::optional<PuzzleProgress> progress;
    const Status parsed = puzzle_progress::from_json(text, progress);
    if (parsed.ok()) return progress;

    std::filesystem::path kept;
    // Takes the first free number, so a file kept earlier is not replaced: with ".broken-1"
    // present the next one becomes ".broken-2".
    for (int n = 1;; ++n) {
        kept = path.string() + std::string(kAsideSuffix) + std::to_string(n);
        if (!files_.exists(kept)) break;
    }
    // When the rename fails the file stays in the slot and the note says so; the caller gets no
    // progress either way.
    const Status renamed = files_.rename(path, kept);
    aside_note = "cannot resume " + slot + " (" + parsed.message() + "): " +
                 (renamed.ok() ? "kept it as " + kept.filename().string()
                               : "could not keep it aside: " + renamed.message());
    return std::nullopt;
}

Status ProgressSlots::save(const std::string& slot, const PuzzleProgress& progress) {
    return files_.write_atomic(documents_ / slot, puzzle_progress::to_json(progress));
}

Status ProgressSlots::forget(const std::string& slot) {
    const std::filesystem::path path = documents_ / slot;
    // A slot that was never written stays without a file; an existing one is overwritten with the
    // empty content, not deleted.
    if (!files_.exists(path)) return Status::success();
    return files_.write_atomic(path, puzzle_progress::kEmptySlot);
}

}  // namespace lumenta
