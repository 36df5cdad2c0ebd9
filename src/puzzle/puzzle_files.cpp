#include "puzzle/puzzle_files.h"

#include <utility>

#include "base/utf8.h"
#include "puzzle/puzzle_json.h"

namespace lumenta {
namespace {

constexpr std::size_t kMaxNameBytes = 250;

bool isNameCharacter(std::string_view ch) {
    if (ch.size() == 1) {
        const char c = ch[0];
        return (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
               utf8::isLatinLetter(ch);
    }
    return utf8::isLatinLetter(ch);
}

}  // namespace

PuzzleFiles::PuzzleFiles(FileSystem& files, std::filesystem::path documentsDir,
                         std::filesystem::path resourceDir)
    : files_(files), documentsDir_(std::move(documentsDir)), resourceDir_(std::move(resourceDir)) {}

bool PuzzleFiles::isPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const std::string_view ch : utf8::chars(name)) {
        if (!isNameCharacter(ch)) return false;
    }
    return true;
}

std::filesystem::path PuzzleFiles::fileIn(const std::filesystem::path& dir, std::string_view name) {
    return dir / kFolder / (std::string(name) + std::string(kExtension));
}

std::filesystem::path PuzzleFiles::savedPath(std::string_view name) const {
    return fileIn(documentsDir_, name);
}

Status PuzzleFiles::save(std::string_view name, const PuzzleRecord& record) {
    if (!isPlainName(name)) return Status::InvalidArgument("not a plain puzzle name");
    if (Status made = files_.make_dirs(documentsDir_ / kFolder); !made.ok()) return made;
    return files_.write_atomic(savedPath(name), puzzle_json::toJson(record));
}

Status PuzzleFiles::load(std::string_view name, PuzzleRecord& out) {
    if (!isPlainName(name)) return Status::InvalidArgument("not a plain puzzle name");
    for (const auto* dir : {&documentsDir_, &resourceDir_}) {
        const auto path = fileIn(*dir, name);
        if (!files_.exists(path)) continue;
        std::string text;
        if (Status read = files_.read(path, text); !read.ok()) return read;
        return puzzle_json::fromJson(text, out);
    }
    return Status::NotFound(std::string(name) + std::string(kExtension));
}

}  // namespace lumenta
