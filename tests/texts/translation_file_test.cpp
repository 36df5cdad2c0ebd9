// The shipped translation file: its shape, and a text in every language for every key the app
// looks up (the key list, the keys made at run time, the configuration's labels and every
// literal key passed to a look-up in the sources).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "base/file_system.h"
#include "base/memory_file_system.h"
#include "engine/device/fake_device.h"
#include "helpers/background_sets.h"
#include "helpers/game_settings.h"
#include "helpers/texts/csv_line.h"
#include "helpers/texts/languages.h"
#include "helpers/texts/text_keys.h"
#include "helpers/texts/texts.h"
#include "services/platform_detection.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps any carriage return in the text, so the check of line ends can see it on every
// platform. A file that cannot be opened gives an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string resource(std::string_view name) {
    return read_text(fs::path(LUMENTA_RESOURCE_DIR) / name);
}

// Walks a JSON value and collects the strings under the given field names.
void collect_fields(const nlohmann::json& value, const std::set<std::string>& fields,
                    std::set<std::string>& out) {
    // A field with a wanted name is taken only when it holds a string, but its value is searched
    // in any case, so labels nested at any depth are found.
    if (value.is_object()) {
        for (const auto& [name, item] : value.items()) {
            if (fields.count(name) != 0 && item.is_string()) out.insert(item.get<std::string>());
            collect_fields(item, fields, out);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) collect_fields(item, fields, out);
    }
}

// Every literal key given to a look-up in the sources; `files` counts the sources read.
std::set<std::string> keys_in_sources(int& files) {
    // The group captures a literal first argument, also when it stands on the line after the
    // bracket. A call that passes a variable does not match, which is why required_keys adds the
    // keys made at run time itself.
    const std::regex call(R"re(returnLocalString(?:WithTable)?\s*\(\s*"([^"]*)")re");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(LUMENTA_SOURCE_DIR)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        std::string text = read_text(entry.path());
        // The plain search spares files without a look-up the much slower regular expressions.
        if (text.find("returnLocalString") == std::string::npos) continue;
        // Comments may show calls as examples; only code counts.
        text = std::regex_replace(text, std::regex("//[^\n]*"), "");
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            keys.insert((*it)[1].str());
        }
    }
    return keys;
}

// Gathers the keys from the key lists, the configuration and the sources into one set, so a key
// found in several places is checked once.
std::set<std::string> required_keys() {
    std::set<std::string> keys(text_keys::kAll.begin(), text_keys::kAll.end());
    for (std::string_view platform :
         {platform_text::kIos, platform_text::kGoogle, platform_text::kAmazon,
          platform_text::kOther, platform_text::kSimulator}) {
        // One privacy key is built for each platform text, from the shared prefix and the name of
        // the platform.
        keys.insert(std::string(text_keys::kPrivacyPrefix) + std::string(platform));
    }
    keys.insert(std::string(saved_keys::kDefaultLeaderboard));
    keys.insert(std::string(saved_keys::kNoWordList));
    // Language codes and background names serve as keys themselves, so each needs a text too.
    for (const auto& language : languages::kRegistrations) keys.insert(std::string(language.code));
    keys.insert(background_sets::kAll.begin(), background_sets::kAll.end());
    keys.insert(std::string(background_sets::kNone));

    GameSettings settings;
    EXPECT_TRUE(GameSettings::parse(resource(GameSettings::kFileName), settings).ok());
    for (const auto& set : settings.colors.sets()) keys.insert(set.name);
    // Labels and warnings of settings rows, and the names of inventory items.
    const auto config = nlohmann::json::parse(resource(GameSettings::kFileName), nullptr, false);
    collect_fields(config, {"nameDescription", "showWarning"}, keys);
    // Display names go into a set of their own first, because only those containing "_background"
    // are required as keys.
    std::set<std::string> items;
    collect_fields(config, {"DisplayName"}, items);
    for (const auto& item : items) {
        if (item.find("_background") != std::string::npos) keys.insert(item);
    }

    int files = 0;
    const auto in_sources = keys_in_sources(files);
    // Without this check, a wrong source directory holding no C++ files would add no keys and the
    // test would pass unnoticed.
    EXPECT_GT(files, 0) << "no sources under " << LUMENTA_SOURCE_DIR;
    keys.insert(in_sources.begin(), in_sources.end());
    return keys;
}

TEST(TranslationFile, HasTheSixLanguagesAndWellFormedRows) {
    const std::string text = resource(Texts::kTranslationFile);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end with a line feed only";
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    const auto header = split_csv_line(line);
    // The first header cell stands over the keys and is no language, so it is left out.
    std::set<std::string> codes(header.begin() + 1, header.end());
    std::set<std::string> registered;
    for (const auto& language : languages::kRegistrations)
        registered.insert(std::string(language.code));
    EXPECT_EQ(codes, registered);
    // The set drops repeated codes: six languages and the key column make seven cells, and a
    // repeated column would make eight.
    EXPECT_EQ(codes.size() + 1, header.size()) << "a language appears twice";

    std::set<std::string> seen;
    // Starts at 1 for the header and also counts empty lines, so the number in a failure is the
    // line in the file.
    int row = 1;
    while (std::getline(lines, line)) {
        ++row;
        if (line.empty()) continue;
        const auto cells = split_csv_line(line);
        // Every row needs as many cells as the header, so a comma left unquoted inside a text
        // shows up here.
        EXPECT_EQ(cells.size(), header.size()) << "row " << row << ": " << cells[0];
        // The store would let a later row replace an earlier one silently, so a repeated key has
        // to be caught in the file.
        EXPECT_TRUE(seen.insert(cells[0]).second) << "key listed twice: " << cells[0];
    }
}

TEST(TranslationFile, EveryKeyTheAppUsesHasATextInEveryLanguage) {
    // The translation file comes from the disk, while the saved data lives in memory, so the test
    // writes nothing beside the shipped files.
    DiskFileSystem disk;
    MemoryFileSystem docs;
    SavedData saved(docs, "/docs");
    FakeDevice device;
    Texts texts(saved, device, disk, LUMENTA_RESOURCE_DIR);
    texts.register_languages();
    ASSERT_TRUE(texts.load_translation_file().ok());

    for (const std::string& key : required_keys()) {
        for (const auto& language : languages::kRegistrations) {
            const auto found = texts.store().lookup(key, language.code);
            // An empty cell is found by the look-up but would show the user nothing, so it fails
            // just like a missing one.
            EXPECT_TRUE(found && !found->empty())
                << "no text for \"" << key << "\" in " << language.code;
        }
    }
}

}  // namespace
}  // namespace lumenta
