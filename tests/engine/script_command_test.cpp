// The control-script language.
#include "engine/script/script_command.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(ScriptCommand, ParsesEveryCommand) {
    using Kind = ScriptCommand::Kind;
    std::string error;
    struct Case {
        const char* line;
        Kind kind;
        std::size_t numbers;
        const char* text;
    };
    const Case cases[] = {
        {"wait 250", Kind::kWait, 1, ""},
        {"  tap 10.5 20  ", Kind::kTap, 2, ""},
        {"tap-id playButton", Kind::kTapId, 0, "playButton"},
        {"tap-text Jugar ahora", Kind::kTapText, 0, "Jugar ahora"},
        {"drag 1 2 3 4", Kind::kDrag, 4, ""},
        {"drag 1 2 3 4 500", Kind::kDrag, 5, ""},
        {"type hola, ¿qué tal?", Kind::kType, 0, "hola, ¿qué tal?"},
        {"key back", Kind::kKey, 0, "back"},
        {"shot out/a b.png", Kind::kShot, 0, "out/a b.png"},
        {"dump\r", Kind::kDump, 0, ""},
        {"quit", Kind::kQuit, 0, ""},
    };
    for (const Case& c : cases) {
        const auto cmd = parse_script_line(c.line, error);
        ASSERT_TRUE(cmd.has_value()) << c.line << ": " << error;
        EXPECT_EQ(cmd->kind, c.kind) << c.line;
        EXPECT_EQ(cmd->numbers.size(), c.numbers) << c.line;
        EXPECT_EQ(cmd->text, c.text) << c.line;
    }
}

TEST(ScriptCommand, SkipsBlankAndCommentLinesAndNamesWhatIsWrong) {
    std::string error;
    for (const char* quiet : {"", "   ", "# a comment"}) {
        EXPECT_FALSE(parse_script_line(quiet, error).has_value());
        EXPECT_TRUE(error.empty()) << quiet;
    }
    for (const char* bad : {"jump 1", "wait", "wait soon", "wait -5", "tap 1", "tap 1 2 3",
                            "drag 1 2 3", "drag 1 2 3 4 -1", "key home", "tap-id", "wait nan"}) {
        EXPECT_FALSE(parse_script_line(bad, error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace lumenta
