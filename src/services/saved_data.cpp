#include "services/saved_data.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "base/bounded_json.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Whole numbers go to the file as JSON integers ("level_en":3, not 3.0).
json to_json_value(const SavedValue& value) {
    if (value.is_text()) return value.text();
    if (const auto whole = value.whole_number()) return *whole;
    return value.number();
}

// A value as the game reads it. true and false mean 1 and 0, and so does the text "1" or "0"
// of an on/off key; anything else that is neither a text nor a number is kept as it stands.
std::optional<SavedValue> from_json_value(std::string_view key, const json& value) {
    if (value.is_boolean()) return SavedValue(value.get<bool>() ? 1 : 0);
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        const bool on_off =
            std::find(std::begin(saved_keys::kOnOffKeys), std::end(saved_keys::kOnOffKeys), key) !=
            std::end(saved_keys::kOnOffKeys);
        if (on_off && (text == "1" || text == "0")) return SavedValue(text == "1" ? 1 : 0);
        return SavedValue(std::move(text));
    }
    if (value.is_number()) return SavedValue(value.get<double>());
    return std::nullopt;
}

}  // namespace

SavedData::SavedData(FileSystem& files, const fs::path& documents_dir, NoticeHook on_notice)
    : files_(files), path_(documents_dir / kFileName), on_notice_(std::move(on_notice)) {}

std::optional<SavedValue> SavedData::getValue(std::string_view key) {
    load_once();
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<SavedValue> SavedData::setValue(std::string_view key, std::optional<SavedValue> value,
                                              Save save) {
    load_once();
    if (const auto kept = kept_json_.find(key); kept != kept_json_.end()) kept_json_.erase(kept);
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    if (save == Save::kNow) write();
    return value;
}

void SavedData::load_once() {
    if (loaded_) return;
    loaded_ = true;
    load();
}

void SavedData::load() {
    std::string text;
    // One byte past the bound is enough to know the file is too large.
    const Status read = files_.read_prefix(path_, kMaxFileBytes + 1, text);
    if (read.code() == Status::Code::kNotFound) return;
    if (!read.ok()) {
        unreadable_ = true;
        notify(Notice::Kind::kUnreadable, "cannot read " + path_.string() + ": " + read.message());
        return;
    }
    json table;
    std::vector<std::string> bad_keys;
    const Status decoded = read_json_object_members(
        text, table, bad_keys, {.max_depth = kMaxDepth, .max_bytes = kMaxFileBytes});
    if (!decoded.ok()) {
        unreadable_ = true;
        notify(Notice::Kind::kUnreadable,
               path_.string() + " does not hold a readable JSON object: " + decoded.message());
        return;
    }
    if (!bad_keys.empty()) {
        unreadable_ = true;
        std::string names;
        for (const std::string& key : bad_keys) {
            names += names.empty() ? "" : ", ";
            names += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        notify(Notice::Kind::kSomeUnreadable,
               path_.string() + ": left out the unreadable values of " + names);
    }
    if (!unreadable_) on_disk_ = text;
    for (const auto& [key, value] : table.items()) {
        if (auto saved = from_json_value(key, value)) {
            values_.emplace(key, std::move(*saved));
        } else {
            kept_json_.emplace(key, value.dump());
        }
    }
}

bool SavedData::keep_unreadable_file_aside() {
    if (!files_.exists(path_)) return true;
    fs::path kept;
    for (int n = 1;; ++n) {
        kept = path_.string() + std::string(kKeptAsideSuffix) + std::to_string(n);
        if (!files_.exists(kept)) break;
    }
    const Status renamed = files_.rename(path_, kept);
    if (!renamed.ok()) {
        notify(Notice::Kind::kKeepAsideFailed,
               "cannot keep " + path_.string() + " aside, not saving: " + renamed.message());
        return false;
    }
    notify(Notice::Kind::kKeptAside,
           "kept the unreadable " + path_.string() + " as " + kept.string(), kept);
    return true;
}

void SavedData::write() {
    // The unreadable file may still hold the player's data; it is never overwritten.
    if (unreadable_) {
        if (!keep_unreadable_file_aside()) {
            saving_fails_ = true;
            return;
        }
        unreadable_ = false;
    }
    json table = json::object();
    for (const auto& [key, value] : values_) table[key] = to_json_value(value);
    for (const auto& [key, text] : kept_json_) table[key] = json::parse(text, nullptr, false);
    // Texts that are not valid UTF-8 are written with replacement characters instead of
    // throwing, so one bad display name cannot stop every later save.
    std::string text = table.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text == on_disk_ && !saving_fails_) return;
    const Status written = files_.write_atomic(path_, text);
    if (written.ok()) on_disk_ = std::move(text);
    if (!written.ok()) {
        // What the file holds is unknown now (a torn write leaves the old one, or none).
        on_disk_.clear();
        saving_fails_ = true;
        notify(Notice::Kind::kWriteFailed,
               "cannot save " + path_.string() + ": " + written.message());
    } else if (saving_fails_) {
        saving_fails_ = false;
        notify(Notice::Kind::kSavedAgain, "saved " + path_.string() + " again");
    }
}

void SavedData::notify(Notice::Kind kind, std::string message, fs::path kept_as) {
    if (on_notice_) on_notice_(Notice{kind, std::move(message), std::move(kept_as)});
}

}  // namespace lumenta
