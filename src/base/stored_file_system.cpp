/*
 * Presents one folder, the root, as a file system whose files live together in a single stored
 * value. The constructor decodes that value into a map from relative path to bytes, and reads are
 * answered from the map. A write or rename edits a copy of the map, encodes all of it as JSON with
 * base64 contents, and adopts the copy only once the store has accepted it. Paths outside the root
 * are passed to another file system for reading, listing, existence checks and making folders, but
 * writes and renames there are refused.
 */
#include "base/stored_file_system.h"

#include <array>
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/bounded_json.h"

namespace lumenta {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Goes through unsigned char because plain char may be signed: a 0xFF byte would otherwise widen
// to all ones and spill over its neighbours in the shifts below.
unsigned byte(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c));
}

std::string base64(std::string_view in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (byte(in[i]) << 16U) | (byte(in[i + 1]) << 8U) | byte(in[i + 2]);
        out += kAlphabet[(v >> 18U) & 63U];
        out += kAlphabet[(v >> 12U) & 63U];
        out += kAlphabet[(v >> 6U) & 63U];
        out += kAlphabet[v & 63U];
    }
    // One or two bytes are left over. For the single byte "M" (77) the six-bit groups are 19 and
    // 16, which gives "TQ==".
    if (i < in.size()) {
        unsigned v = byte(in[i]) << 16U;
        if (i + 1 < in.size()) v |= byte(in[i + 1]) << 8U;
        out += kAlphabet[(v >> 18U) & 63U];
        out += kAlphabet[(v >> 12U) & 63U];
        out += i + 1 < in.size() ? kAlphabet[(v >> 6U) & 63U] : '=';
        out += '=';
    }
    return out;
}

// Strict inverse of base64: whitespace, foreign characters, a wrong length or misplaced padding
// give no result, while empty input gives an empty string.
std::optional<std::string> unbase64(std::string_view in) {
    if (in.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value{};
    value.fill(-1);
    for (std::size_t k = 0; k < kAlphabet.size(); ++k) {
        value[static_cast<unsigned char>(kAlphabet[k])] = static_cast<int>(k);
    }
    std::string out;
    out.reserve(in.size() / 4 * 3);
    for (std::size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        unsigned v = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto c = static_cast<unsigned char>(in[i + k]);
            // Padding counts only in the last two places of the final group. Shifting in zero bits
            // keeps the real bytes in position: "TQ==" still has 77 in its top byte, and the two
            // pads drop the other two.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v <<= 6U;
                continue;
            }
            // After one '=' another character is refused, so "TQ=A" fails.
            if (pad > 0 || value[c] < 0) return std::nullopt;
            v = (v << 6U) | static_cast<unsigned>(value[c]);
        }
        out += static_cast<char>((v >> 16U) & 255U);
        if (pad < 2) out += static_cast<char>((v >> 8U) & 255U);
        if (pad < 1) out += static_cast<char>(v & 255U);
    }
    return out;
}

std::string key_of(const std::filesystem::path& p) {
    return p.lexically_normal().generic_string();
}

}  // namespace

// Starts empty when nothing is stored, and also when the stored value cannot be decoded, which is
// logged. `outside` and `store` are kept as pointers, so both must outlive this object.
StoredFileSystem::StoredFileSystem(std::filesystem::path root, FileSystem& outside,
                                   ValueStore& store, std::ostream& log)
    : root_(std::move(root)), outside_(&outside), store_(&store) {
    // The root must be normalised because later checks compare it with normalised paths.
    root_ = root_.lexically_normal();
    const std::optional<std::string> value = store_->get();
    if (!value) return;
    if (auto files = decode(*value)) {
        files_ = std::move(*files);
    } else {
        log << "lumenta: the saved data in the browser's storage is not readable; it is "
               "replaced at the next save\n";
    }
}

std::string StoredFileSystem::encode(const std::map<std::string, std::string>& files) {
    nlohmann::json j = nlohmann::json::object();
    // JSON strings must be valid UTF-8 and file data may be any bytes, hence base64, at the cost
    // of about a third more space.
    for (const auto& [path, data] : files) j[path] = base64(data);
    return nlohmann::json{{"bundle", 1}, {"files", j}}.dump();
}

std::optional<std::map<std::string, std::string>> StoredFileSystem::decode(std::string_view text) {
    nlohmann::json j;
    if (!read_json(text, j, JsonLimits{8, kMaxStoredBytes}).ok() || !j.is_object()) {
        return std::nullopt;
    }
    const auto version = j.find("bundle");
    const auto files = j.find("files");
    if (version == j.end() || *version != 1 || files == j.end() || !files->is_object()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (const auto& [path, data] : files->items()) {
        // One bad entry rejects the whole bundle, so a partly loaded set of files is not mistaken
        // for the full one.
        if (!data.is_string() || path.empty()) return std::nullopt;
        const std::filesystem::path p(path);
        // Only plain relative paths below the folder: nothing absolute, nothing going up.
        if (p.is_absolute() || key_of(p).rfind("..", 0) == 0) return std::nullopt;
        auto bytes = unbase64(data.get_ref<const std::string&>());
        if (!bytes) return std::nullopt;
        // Keys are stored normalised, in the form that lookups use. If two spellings such as
        // "a/./b" and "a/b" meet, emplace keeps the first.
        out.emplace(key_of(p), std::move(*bytes));
    }
    return out;
}

std::optional<std::string> StoredFileSystem::inside(const std::filesystem::path& path) const {
    // With root "/save", "/save/a/b" becomes "a/b", the root itself becomes "." and "/etc/x"
    // becomes "../etc/x", which is turned away below. The result is empty when no relative path
    // exists, as between an absolute and a relative path.
    const std::filesystem::path rel = path.lexically_normal().lexically_relative(root_);
    if (rel.empty()) return std::nullopt;
    const std::string k = key_of(rel);
    if (k.rfind("..", 0) == 0) return std::nullopt;
    return k;
}

bool StoredFileSystem::commit(std::map<std::string, std::string> files) {
    // The store goes first: if it refuses, files_ still matches what was last saved.
    if (!store_->set(encode(files))) return false;
    files_ = std::move(files);
    return true;
}

Status StoredFileSystem::read(const std::filesystem::path& path, std::string& out) {
    const auto k = inside(path);
    if (!k) return outside_->read(path, out);
    const auto it = files_.find(*k);
    if (it == files_.end()) return Status::not_found(path.filename().string() + " not found");
    out = it->second;
    return Status::success();
}

Status StoredFileSystem::write_atomic(const std::filesystem::path& path, std::string_view data) {
    const auto k = inside(path);
    // "." is the root folder itself, which cannot be written as a file.
    if (!k || *k == ".") return Status::io_error("cannot write outside the saved-data folder");
    // The edit is made on a copy, so a refused save leaves the old content readable. Each write
    // therefore copies and encodes every file, not just the changed one.
    auto files = files_;
    files[*k] = std::string(data);
    if (!commit(std::move(files))) {
        return Status::io_error("the browser's storage refused the save (full or not allowed)");
    }
    return Status::success();
}

Status StoredFileSystem::rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    const auto a = inside(from);
    const auto b = inside(to);
    if (!a || !b) return Status::io_error("cannot rename outside the saved-data folder");
    const auto it = files_.find(*a);
    if (it == files_.end()) return Status::not_found(from.filename().string() + " not found");
    auto files = files_;
    // Copied out before the erase, so renaming a file to itself keeps its content.
    std::string data = files[*a];
    files.erase(*a);
    files[*b] = std::move(data);
    if (!commit(std::move(files))) return Status::io_error("the browser's storage refused it");
    return Status::success();
}

bool StoredFileSystem::exists(const std::filesystem::path& path) {
    const std::filesystem::path normal = path.lexically_normal();
    if (normal == root_) return true;
    const auto k = inside(path);
    if (!k) return outside_->exists(path);
    if (files_.count(*k) > 0 || dirs_.count(*k) > 0) return true;
    // A folder also exists when a file lies below it. The slash keeps "a" from matching a file
    // named "ab".
    const std::string prefix = *k + "/";
    const auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.rfind(prefix, 0) == 0;
}

Status StoredFileSystem::make_dirs(const std::filesystem::path& path) {
    const std::filesystem::path normal = path.lexically_normal();
    if (normal == root_) return Status::success();
    const auto k = inside(path);
    if (!k) return outside_->make_dirs(path);
    // Made folders are held in memory only, since the bundle records files alone. After a reload a
    // folder is known again only through the files below it.
    dirs_.insert(*k);
    return Status::success();
}

std::vector<std::string> StoredFileSystem::list(const std::filesystem::path& dir) {
    const std::filesystem::path normal = dir.lexically_normal();
    // Stays empty for the root, where it matches every key.
    std::string prefix;
    if (normal != root_) {
        const auto k = inside(dir);
        if (!k) return outside_->list(dir);
        prefix = *k + "/";
    }
    std::vector<std::string> out;
    for (const auto& [path, data] : files_) {
        if (path.rfind(prefix, 0) != 0) continue;
        const std::string rest = path.substr(prefix.size());
        // A slash in the rest means the file lies deeper: under "a/", "a/b/c" leaves "b/c" and is
        // skipped. The map's order already makes the names sorted.
        if (!rest.empty() && rest.find('/') == std::string::npos) out.push_back(rest);
    }
    return out;
}

}  // namespace lumenta
