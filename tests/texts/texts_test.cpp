#include "helpers/texts/texts.h"

#include <gtest/gtest.h>

#include "base/memory_file_system.h"
#include "engine/device/fake_device.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

const std::filesystem::path kResources = "/res";
const std::filesystem::path kDocs = "/docs";

class TextsTest : public ::testing::Test {
  protected:
    // The rows "count" and "won" have texts only in English and Spanish; their other cells are
    // empty on purpose, for the test of missing texts.
    TextsTest() {
        files.put(kResources / Texts::kTranslationFile,
                  "key,en,es,fr,pt,ca,it\n"
                  "hello,Hello,Hola,Bonjour,Olá,Hola,Ciao\n"
                  "count,##var## and ##var##,##var## y ##var##,,,,\n"
                  "won,##who## won ##n##,##who## ganó ##n##,,,,\n");
    }
    void start() {
        texts.register_languages();
        ASSERT_TRUE(texts.load_translation_file().ok());
    }
    void save(std::string_view key, std::string_view value) {
        saved.setValue(key, value, Save::kNow);
    }

    // Members are built in the order they are declared, and saved and texts take the earlier ones
    // in their initializers, so this order must stay.
    MemoryFileSystem files;
    FakeDevice device;
    SavedData saved{files, kDocs};
    Texts texts{saved, device, files, kResources};
};

TEST_F(TextsTest, RegistersTheSixLanguagesInOrder) {
    texts.register_languages();
    std::vector<std::string> got;
    for (const auto& l : texts.store().languages()) got.push_back(l.name + ":" + l.code);
    EXPECT_EQ(got, (std::vector<std::string>{"English:en", "Spanish:es", "French:fr",
                                             "Portuguese:pt", "Catalan:ca", "Italian:it"}));
}

TEST_F(TextsTest, TheInterfaceLanguageFallsBackOnTheDevice) {
    start();
    const struct {
        const char* device;
        const char* language;
    } cases[] = {{"de", "en"}, {"pt", "pt"}, {"ca", "ca"}, {"", "en"}, {"zh", "en"}};
    // Nothing is saved here, so the device decides: "pt" is registered and used, while "de", "zh"
    // and the empty code end in "en".
    for (const auto& c : cases) {
        device.language = c.device;
        EXPECT_EQ(texts.returnLanguage(), c.language) << "device " << c.device;
    }
    device.language = "de";
    EXPECT_EQ(texts.returnLocalString("hello"), "Hello");
    device.language = "pt";
    EXPECT_EQ(texts.returnLocalString("hello"), "Olá");
}

TEST_F(TextsTest, InterfaceAndGameLanguagesAreSeparateChoices) {
    start();
    EXPECT_EQ(texts.returnGameLanguage(), "en") << "nothing saved";
    save(saved_keys::kUiLanguage, "ca");
    save(saved_keys::kGameLanguage, "es");
    EXPECT_EQ(texts.returnLanguage(), "ca");
    EXPECT_EQ(texts.returnGameLanguage(), "es");
    EXPECT_EQ(texts.returnLocalString("hello"), "Hola");

    // Unlike the interface language, the game language is not checked against the registered ones.
    save(saved_keys::kGameLanguage, "xx");
    EXPECT_EQ(texts.returnGameLanguage(), "xx") << "used unchanged";
}

TEST_F(TextsTest, AnExplicitLanguageWinsOverTheInterfaceLanguage) {
    start();
    save(saved_keys::kUiLanguage, "es");
    EXPECT_EQ(texts.returnLocalString("hello", "it", std::nullopt), "Ciao");
    // Without an explicit language the saved "es" counts.
    EXPECT_EQ(texts.returnLocalString("hello", std::nullopt, std::nullopt), "Hola");
}

TEST_F(TextsTest, FillsVarAndNamedPlaceholders) {
    start();
    // One value fills both places of ##var##, whether it is a number or a text, and is ignored
    // when the text has none.
    EXPECT_EQ(texts.returnLocalString("count", std::nullopt, 3), "3 and 3");
    EXPECT_EQ(texts.returnLocalString("count", "es", "dos"), "dos y dos");
    EXPECT_EQ(texts.returnLocalString("hello", std::nullopt, 5), "Hello");
    EXPECT_EQ(texts.returnLocalStringWithTable("won", {{"who", "Ana"}, {"n", 12}}), "Ana won 12");
    // A name without a value leaves its placeholder in the text.
    EXPECT_EQ(texts.returnLocalStringWithTable("won", {{"who", "Ana"}}), "Ana won ##n##");
}

TEST_F(TextsTest, AMissingTextIsEmptyNeverTheKeyNorAnotherLanguage) {
    start();
    EXPECT_EQ(texts.returnLocalString("absent"), "");
    // An empty French cell must not fall back on the English "1 and 1".
    EXPECT_EQ(texts.returnLocalString("count", "fr", 1), "") << "empty cell";
    EXPECT_EQ(texts.returnLocalStringWithTable("absent", {{"n", 1}}), "");
}

TEST_F(TextsTest, ASavedInterfaceLanguageThatNamesNoLanguageCountsAsNone) {
    start();
    device.language = "es";
    // "EN" and "en " show that the code must match exactly, in case and in spaces; neither may be
    // read as English.
    for (const char* code : {"de", "", "xx", "EN", "en "}) {
        SCOPED_TRACE(code);
        save(saved_keys::kUiLanguage, code);
        EXPECT_EQ(texts.returnLanguage(), "es");
        EXPECT_EQ(texts.returnLocalString("hello"), "Hola");
    }
    saved.setValue(saved_keys::kUiLanguage, 3, Save::kNow);
    EXPECT_EQ(texts.returnLanguage(), "es") << "a number";
    // Now neither the saved value nor the device names a language, which leaves English as the
    // last resort.
    device.language = "de";
    EXPECT_EQ(texts.returnLocalString("hello"), "Hello") << "then English";
}

TEST_F(TextsTest, AMissingFileLeavesEveryTextEmpty) {
    // The second Texts shares the saved data and the device but sees no files, so only the load
    // can fail.
    MemoryFileSystem no_files;
    Texts bare{saved, device, no_files, kResources};
    bare.register_languages();
    EXPECT_FALSE(bare.load_translation_file().ok());
    EXPECT_EQ(bare.returnLocalString("hello"), "");
}

TEST_F(TextsTest, TextsLoadOnlyForLanguagesRegisteredBefore) {
    // The load succeeds but keeps no column, since no language is known yet. Registering
    // afterwards does not bring the texts back.
    ASSERT_TRUE(texts.load_translation_file().ok());
    texts.register_languages();
    EXPECT_EQ(texts.returnLocalString("hello"), "");
}

TEST_F(TextsTest, SavesTheLastPlayedLanguageAtOnce) {
    texts.setLastPlayedLanguage("fr");
    // A second SavedData over the same files sees only what was written, so the value must have
    // reached them without a separate save.
    SavedData reread{files, kDocs};
    EXPECT_EQ(reread.getValue(saved_keys::kLastPlayedLanguage), SavedValue("fr"));
}

}  // namespace
}  // namespace lumenta
