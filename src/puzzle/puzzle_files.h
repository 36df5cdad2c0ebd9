#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/status.h"
#include "puzzle/puzzle_record.h"

namespace lumenta {

// Puzzle files: one record as compact JSON in "<name>.json" in a folder "puzzles". The game's
// resource directory is read-only once installed, so files are saved into the documents
// directory's folder and looked up there first, then among the shipped puzzles of the resource
// directory. The file system is not owned and must outlive this object.
class PuzzleFiles final {
  public:
    static constexpr std::string_view kFolder = "puzzles";
    static constexpr std::string_view kExtension = ".json";
    static constexpr std::string_view kDefaultName = "puzzle_001";

    PuzzleFiles(FileSystem& files, std::filesystem::path documents_dir,
                std::filesystem::path resource_dir);

    // True when `name` can become a file name as it stands: 1 to 250 bytes of letters (a to z,
    // A to Z and the accented Latin letters), digits, "_", "-" and ".", not starting with "."
    // and without "..". Nothing else, so no separator, can reach the path.
    static bool is_plain_name(std::string_view name);

    // Writes the record under `name`, replacing a file of that name. InvalidArgument for a
    // name that is not plain; IoError when the folder or the file cannot be written.
    Status save(std::string_view name, const PuzzleRecord& record);

    // Reads the record saved under `name`: from the documents directory when the file is there,
    // otherwise from the resource directory. InvalidArgument for a name that is not plain,
    // NotFound when neither holds it, Corruption when the file is not a puzzle record.
    Status load(std::string_view name, PuzzleRecord& out);

    // Where `name` is saved. REQUIRES: is_plain_name(name).
    std::filesystem::path saved_path(std::string_view name) const;

  private:
    static std::filesystem::path file_in(const std::filesystem::path& dir, std::string_view name);

    FileSystem& files_;
    std::filesystem::path documents_dir_;
    std::filesystem::path resource_dir_;
};

}  // namespace lumenta
