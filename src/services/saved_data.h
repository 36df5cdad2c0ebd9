#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/status.h"
#include "services/saved_value.h"

namespace lumenta {

// Whether a change of the saved data goes to the file at once.
enum class Save { kLater, kNow };

// The player's saved data: one JSON object in the file "savedData.json" of the documents
// directory, keys to numbers or texts. The file is read once, on the first getValue or
// setValue; from then on the table lives in memory and a saving call writes all of it at once
// through FileSystem::write_atomic, so the file holds either the old table or the new one.
//
// Faults it survives:
// - No file: the table starts empty; getValue never creates the file.
// - A file that exists but cannot be read, is not a JSON object, is larger than kMaxFileBytes
//   or nested deeper than kMaxDepth: the table starts empty, and before the next save replaces
//   it the old file is renamed to "savedData.json.corrupt-<n>" (the lowest n not yet taken), so
//   nothing is lost. If that rename fails, the save is skipped rather than overwrite the file;
//   the values stay in memory.
// - A JSON object with some values that cannot be decoded (a number out of range, NaN, broken
//   UTF-8): the other keys are kept, and the whole old file is kept aside as above before the
//   next save, so at most those keys are lost.
// - A failed write: the old file stays as it was; the values stay in memory and reach the
//   file with the next successful saving call, which reports that saving works again.
// - Entries of other JSON types (booleans, null, arrays, objects): getValue gives none for
//   them, but they are written back untouched until a setValue of that key replaces them.
//
// Each of these is reported through the notice hook. Single-threaded; `files` must outlive it.
class SavedData final {
  public:
    static constexpr std::string_view kFileName = "savedData.json";
    // An unreadable file is kept aside as kFileName + kKeptAsideSuffix + <n>.
    static constexpr std::string_view kKeptAsideSuffix = ".corrupt-";
    // A larger file is unreadable: the file holds a few dozen keys, a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20U;
    // Deepest nesting read; the game's own entries need 3 levels at most.
    static constexpr std::size_t kMaxDepth = 16;

    struct Notice {
        enum class Kind {
            kUnreadable,       // the file could not be read or decoded; it will be kept aside
            kSomeUnreadable,   // some values could not be decoded; the file will be kept aside
            kKeptAside,        // the unreadable file was renamed to `kept_as`
            kKeepAsideFailed,  // it could not be renamed, so the save was skipped
            kWriteFailed,      // a save failed; the values wait in memory for the next one
            kSavedAgain,       // a save worked after one or more had failed
        };
        Kind kind;
        std::string message;
        std::filesystem::path kept_as;  // only for kKeptAside
    };
    using NoticeHook = std::function<void(const Notice&)>;

    SavedData(FileSystem& files, const std::filesystem::path& documents_dir,
              NoticeHook on_notice = {});
    // One table per file: a copy would write over the other's changes.
    SavedData(const SavedData&) = delete;
    SavedData& operator=(const SavedData&) = delete;

    // The value saved under `key`, or none. Loads the file on first use.
    std::optional<SavedValue> getValue(std::string_view key);

    // Stores `value` under `key`, or removes the key when `value` is none, and returns it.
    // With Save::kNow the whole table is written before the call returns; with Save::kLater
    // the change waits in memory for the next saving call of any key. Loads on first use.
    std::optional<SavedValue> setValue(std::string_view key, std::optional<SavedValue> value,
                                       Save save);

    // Where the file lives.
    const std::filesystem::path& path() const { return path_; }

    // True from a failed or skipped save until the next save that works.
    bool saving_fails() const { return saving_fails_; }

  private:
    void load_once();
    void load();
    bool keep_unreadable_file_aside();
    void write();
    void notify(Notice::Kind kind, std::string message, std::filesystem::path kept_as = {});

    FileSystem& files_;
    std::filesystem::path path_;
    NoticeHook on_notice_;
    bool loaded_ = false;
    // The file on disk could not be read and must be kept aside before it is replaced.
    bool unreadable_ = false;
    bool saving_fails_ = false;
    // The text the file holds as far as this run knows (what it read or last wrote), so that a
    // save that would write the same bytes again costs nothing: the start-up's saves mostly do.
    std::string on_disk_;
    std::map<std::string, SavedValue, std::less<>> values_;
    // Entries of other JSON types, each as its compact JSON text.
    std::map<std::string, std::string, std::less<>> kept_json_;
};

}  // namespace lumenta
