#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/status.h"
#include "puzzle/puzzle_progress.h"

namespace lumenta {

// The files of the documents directory that keep the puzzles left unfinished: one slot for each
// game language and type ("progress-es-classic.json"), and one of its own for the daily
// challenge ("progress-daily.json"). Each find replaces the slot's file atomically; a finished
// puzzle leaves its slot empty. A slot that cannot be read (an older version, a broken file) is
// renamed aside (".broken-1", ".broken-2" and so on appended) and counts as empty.
class ProgressSlots final {
  public:
    ProgressSlots(FileSystem& files, std::filesystem::path documents)
        : files_(files), documents_(std::move(documents)) {}

    // The slot's file name; none when the language is not a plain code of up to 8 letters
    // a to z (such a game is not kept).
    static std::optional<std::string> slot_name(std::string_view language,
                                                std::string_view game_type, bool daily);

    // The progress in the slot, none when it is empty, missing or was set aside (`aside_note`
    // then tells why and where it went).
    std::optional<PuzzleProgress> load(const std::string& slot, std::string& aside_note);
    Status save(const std::string& slot, const PuzzleProgress& progress);
    Status forget(const std::string& slot);

  private:
    FileSystem& files_;
    std::filesystem::path documents_;
};

}  // namespace lumenta
