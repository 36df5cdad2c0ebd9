/*
 * Checks TextStore from CSV text to look-up. The fixture registers two languages, each test loads
 * its own small file, and the results are read back by key and language code. Together the tests
 * fix which columns and rows are kept, how a later row replaces an earlier one, and what odd or
 * broken input turns into.
 */
#include "helpers/texts/text_store.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace lumenta {
namespace {

class TextStoreTest : public ::testing::Test {
  protected:
    TextStoreTest() {
        store.register_language("English", "en");
        store.register_language("French", "fr");
    }
    // The marker keeps a missing text apart from one that is present but empty, a difference
    // several tests rely on.
    std::string text(std::string_view key, std::string_view code) {
        return store.lookup(key, code).value_or("<none>");
    }
    TextStore store;
};

TEST_F(TextStoreTest, ReadsColumnsByTheHeaderAndDropsUnregisteredOnes) {
    store.load_csv("key,fr,de,en\nhello,Bonjour,Hallo,Hello\n");
    EXPECT_EQ(text("hello", "en"), "Hello");
    EXPECT_EQ(text("hello", "fr"), "Bonjour");
    EXPECT_EQ(text("hello", "de"), "<none>");
}

TEST_F(TextStoreTest, ALaterRowReplacesTheEarlierOneWhole) {
    // The second row for k has an empty cell for fr, so the result is "" and not the earlier
    // "premier".
    store.load_csv("key,en,fr\nk,first,premier\nk,second,\nother,o,o\n");
    EXPECT_EQ(text("k", "en"), "second");
    EXPECT_EQ(text("k", "fr"), "");
    EXPECT_EQ(text("other", "fr"), "o");

    store.load_csv("key,en\nk,third\n");
    EXPECT_EQ(text("k", "fr"), "<none>") << "a row without a cell for fr drops fr's text";
}

TEST_F(TextStoreTest, KeepsQuotedCellsAndSkipsEmptyLines) {
    // The count is 2 because neither the header nor the two empty lines are rows.
    const std::size_t rows = store.load_csv("key,en\n\nq,\"Hi, \"\"you\"\"\"\n\nlast,end");
    EXPECT_EQ(rows, 2U);
    EXPECT_EQ(text("q", "en"), "Hi, \"you\"");
    EXPECT_EQ(text("last", "en"), "end") << "the last line needs no line feed";
}

TEST_F(TextStoreTest, ShortAndLongRowsAreSafe) {
    // Against a header of three cells, the row "short" has no cell for fr, while the extra c and d
    // of "long" have no column and are dropped.
    store.load_csv("key,en,fr\nshort,only\nlong,a,b,c,d\nbare\n");
    EXPECT_EQ(text("short", "en"), "only");
    EXPECT_EQ(text("short", "fr"), "<none>");
    EXPECT_EQ(text("long", "fr"), "b");
    EXPECT_EQ(text("bare", "en"), "<none>");
}

TEST_F(TextStoreTest, MissingKeysAndLanguagesGiveNone) {
    store.load_csv("key,en\nk,v\n");
    EXPECT_FALSE(store.lookup("absent", "en"));
    EXPECT_FALSE(store.lookup("k", "it")) << "not registered";
    TextStore empty;
    empty.load_csv("");
    EXPECT_TRUE(empty.keys().empty());
}

TEST_F(TextStoreTest, FillsPlaceholdersOnLookUp) {
    store.load_csv("key,en\nwon,##who## scored ##n##\n");
    EXPECT_EQ(store.lookup("won", "en", {{"who", "Ana"}, {"n", 42}}), "Ana scored 42");
}

TEST_F(TextStoreTest, InvalidUtf8BecomesReplacementCharacters) {
    // Each bad byte becomes one mark: the cut-off pair E2 82 gives two, and so does C0 AF in the
    // key. The literal is split before "b" because b is a hex digit and would be read as part of
    // \xFF.
    store.load_csv(
        "key,en\nbad,a\xC3(\xFF"
        "b\xE2\x82\n\xC0\xAFkey,x\n");
    const std::string bad = text("bad", "en");
    EXPECT_TRUE(utf8::is_valid(bad));
    EXPECT_EQ(bad,
              "a\xEF\xBF\xBD(\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
    const auto keys = store.keys();
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[1], "\xEF\xBF\xBD\xEF\xBF\xBDkey");
}

TEST_F(TextStoreTest, RegistersEachCodeOnceInOrder) {
    // The second "en" is ignored, so there are three languages and the first keeps its name.
    store.register_language("Again", "en");
    store.register_language("Catalan", "ca");
    ASSERT_EQ(store.languages().size(), 3U);
    EXPECT_EQ(store.languages()[0].name, "English");
    EXPECT_EQ(store.languages()[2].code, "ca");
}

}  // namespace
}  // namespace lumenta
