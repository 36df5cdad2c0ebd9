#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "engine/device/device.h"
#include "helpers/texts/text_store.h"
#include "helpers/texts/text_value.h"
#include "services/saved_data.h"

namespace lumenta {

// The player's two language choices and the look-up of every text the app shows. Texts come
// from the text store, which the start-up fills once (`register_languages`, then
// `load_translation_file`). A missing text is always "", never the key or another language.
// The saved data, the device and the file system must outlive it.
class Texts final {
  public:
    // The translation file, relative to the resource directory.
    static constexpr std::string_view kTranslationFile = "helpers/translation.txt";

    Texts(SavedData& saved, const Device& device, FileSystem& files,
          std::filesystem::path resources)
        : saved_(&saved), device_(&device), files_(&files), resources_(std::move(resources)) {}

    // Registers the six languages in their fixed order.
    void register_languages();
    // Reads the translation file into the store. A missing or unreadable file leaves the store
    // as it was and returns that status.
    Status load_translation_file();

    // The saved "uiLanguage"; when none is saved, or the saved one is none of the six codes,
    // the device language (English when the device's is none of the six).
    std::string returnLanguage() const;
    // The saved "gameLanguage", used as it is; "en" when none is saved.
    std::string returnGameLanguage() const;
    // Saves `code` as "lastPlayedLanguage" at once.
    void setLastPlayedLanguage(std::string_view code);
    // The device's language when it is one of the six, else "en".
    std::string device_language() const;

    // The key's text in the interface language.
    std::string returnLocalString(std::string_view key) const;
    // The key's text in `language` (the interface language when none), with every `##var##`
    // replaced by `var` when one is given.
    std::string returnLocalString(std::string_view key, std::optional<std::string_view> language,
                                  std::optional<TextValue> var) const;
    // The key's text in the interface language with every `##name##` filled from `values`.
    std::string returnLocalStringWithTable(std::string_view key, const TextValues& values) const;

    const TextStore& store() const { return store_; }

  private:
    SavedData* saved_;
    const Device* device_;
    FileSystem* files_;
    std::filesystem::path resources_;
    TextStore store_;
};

}  // namespace lumenta
