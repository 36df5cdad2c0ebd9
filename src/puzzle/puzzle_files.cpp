/*
 * Keeps puzzle records as JSON files that are found again by name. Saving and loading both check
 * the name before it becomes part of a path, and both build that path in the same helper. The
 * conversion to and from text is left to puzzle_json.
 */
#include "puzzle/puzzle_files.h"

#include <utility>

#include "base/utf8.h"
#include "puzzle/puzzle_json.h"

namespace lumenta {
namespace {

// Together with the five bytes of ".json" this makes a file name of 255 bytes, the limit on common
// file systems.
constexpr std::size_t kMaxNameBytes = 250;

bool is_name_character(std::string_view ch) {
    if (ch.size() == 1) {
        const char c = ch[0];
        return (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
               utf8::is_latin_letter(ch);
    }
    // A character of several bytes passes only as a Latin letter.
    return utf8::is_latin_letter(ch);
}

}  // namespace

PuzzleFiles::PuzzleFiles(FileSystem& files, std::filesystem::path documents_dir,
                         std::filesystem::path resource_dir)
    : files_(files),
      documents_dir_(std::move(documents_dir)),
      resource_dir_(std::move(resource_dir)) {}

bool PuzzleFiles::is_plain_name(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const std::string_view ch : utf8::chars(name)) {
        if (!is_name_character(ch)) return false;
    }
    return true;
}

std::filesystem::path PuzzleFiles::file_in(const std::filesystem::path& dir,
                                           std::string_view name) {
    return dir / kFolder / (std::string(name) + std::string(kExtension));
}

std::filesystem::path PuzzleFiles::saved_path(std::string_view name) const {
    return file_in(documents_dir_, name);
}

Status PuzzleFiles::save(std::string_view name, const PuzzleRecord& record) {
    if (!is_plain_name(name)) return Status::invalid_argument("not a plain puzzle name");
    // The folder has to be there before the file is written into it; if it cannot be made, nothing
    // is written.
    if (Status made = files_.make_dirs(documents_dir_ / kFolder); !made.ok()) return made;
    return files_.write_atomic(saved_path(name), puzzle_json::to_json(record));
}

Status PuzzleFiles::load(std::string_view name, PuzzleRecord& out) {
    if (!is_plain_name(name)) return Status::invalid_argument("not a plain puzzle name");
    // The first directory that has the file decides. A saved file that cannot be read or parsed
    // returns its error and does not fall back to the shipped puzzle of that name.
    for (const auto* dir : {&documents_dir_, &resource_dir_}) {
        const auto path = file_in(*dir, name);
        if (!files_.exists(path)) continue;
        std::string text;
        // One byte over the limit is asked for, so that a file that is too long shows as too long
        // in from_json instead of being cut to a text that might still parse.
        if (Status read = files_.read_prefix(path, puzzle_json::kMaxBytes + 1, text); !read.ok())
            return read;
        return puzzle_json::from_json(text, out);
    }
    return Status::not_found(std::string(name) + std::string(kExtension));
}

}  // namespace lumenta
