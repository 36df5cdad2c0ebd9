/*
 * Parses small configuration texts into GameSettings and checks the colour sets that come out. A
 * good text fills the sets in the order of the file, a bad one is refused with a status and leaves
 * the object as it was. A file that can't be found is no error for the caller: the result is empty
 * and the log says why.
 */
#include "helpers/game_settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/memory_file_system.h"

namespace lumenta {
namespace {

// Repeats one colour to make a list of the length a set must have: five("X") gives "[X,X,X,X,X]".
std::string five(const std::string& color) {
    return "[" + color + "," + color + "," + color + "," + color + "," + color + "]";
}

TEST(GameSettingsTest, ReadsColorSetsInTheFilesOrderAndIgnoresOtherSections) {
    GameSettings settings;
    // "zeta" stands before "alpha" on purpose: a reader that sorted its keys would swap them and
    // fail the check of the first set.
    const std::string text = R"({"later": {"x": 1}, "colors": {"zeta": )" +
                             five(R"({"rgb": "#FF0000", "alpha": 0.25})") + R"(, "alpha": )" +
                             five(R"({"rgb": "#00ff00"})") + "}}";
    ASSERT_TRUE(GameSettings::parse(text, settings).ok());
    ASSERT_EQ(settings.colors.sets().size(), 2U);
    EXPECT_EQ(settings.colors.sets()[0].name, "zeta");
    // Colours are counted from one, so 5 is the last; 0, 6 and an unknown set name give no colour.
    EXPECT_EQ(settings.colors.color("zeta", 5), Color::rgb255(255, 0, 0, 0.25F));
    EXPECT_EQ(settings.colors.color("alpha", 1), Color::rgb255(0, 255, 0));
    EXPECT_FALSE(settings.colors.color("alpha", 0));
    EXPECT_FALSE(settings.colors.color("alpha", 6));
    EXPECT_FALSE(settings.colors.color("beta", 1));
}

// Each text is wrong in one way only, so a case that passes by mistake points to the check that is
// gone.
TEST(GameSettingsTest, RefusesMalformedFilesAndKeepsWhatItHad) {
    const std::string good = R"({"rgb": "#102030"})";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{"},
        {"not an object", "[]"},
        {"no colours", R"({"settings": {}})"},
        {"colours not an object", R"({"colors": []})"},
        {"four colours",
         R"({"colors": {"s": [)" + good + "," + good + "," + good + "," + good + "]}}"},
        {"a set not a list", R"({"colors": {"s": "red"}})"},
        {"a bad hex", R"({"colors": {"s": )" + five(R"({"rgb": "#12345G"})") + "}}"},
        {"a short hex", R"({"colors": {"s": )" + five(R"({"rgb": "#123"})") + "}}"},
        {"a colour not an object", R"({"colors": {"s": )" + five(R"("#102030")") + "}}"},
        {"alpha over one",
         R"({"colors": {"s": )" + five(R"({"rgb": "#102030", "alpha": 2})") + "}}"},
        {"alpha a text",
         R"({"colors": {"s": )" + five(R"({"rgb": "#102030", "alpha": "1"})") + "}}"},
    };
    for (const auto& c : cases) {
        // Filled with a good set first, so that a parse which cleared or half replaced the object
        // before failing would lose "kept".
        GameSettings settings;
        ASSERT_TRUE(
            GameSettings::parse(R"({"colors": {"kept": )" + five(good) + "}}", settings).ok());
        EXPECT_EQ(GameSettings::parse(c.text, settings).code(), Status::Code::kCorruption)
            << c.name;
        EXPECT_NE(settings.colors.find("kept"), nullptr) << c.name;
    }
}

TEST(GameSettingsTest, AMissingFileGivesAnEmptyConfigurationAndALogLine) {
    // Left empty, so the load finds no file.
    MemoryFileSystem files;
    std::ostringstream log;
    const GameSettings settings = GameSettings::load(files, "/res", log);
    EXPECT_TRUE(settings.colors.sets().empty());
    // Looks for one word only, so the rest of the message can change freely.
    EXPECT_NE(log.str().find("gameSettings"), std::string::npos);
}

}  // namespace
}  // namespace lumenta
