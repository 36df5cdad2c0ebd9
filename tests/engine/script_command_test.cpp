// The control-script language.
#include "engine/script/script_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lumenta {
namespace {

TEST(ScriptCommand, ParsesEveryCommand) {
    using Kind = ScriptCommand::Kind;
    std::string error;
    // numbers is how many numbers the line must yield, and text is the exact remainder expected
    // for commands that take words.
    struct Case {
        const char* line;
        Kind kind;
        std::size_t numbers;
        const char* text;
    };
    // Besides the commands themselves, the rows cover blanks around a line, the optional fifth
    // number of drag, inner spaces and non-ASCII letters kept in the text, and the "\r" that a
    // CRLF file leaves at the end.
    const Case cases[] = {
        {"wait 250", Kind::kWait, 1, ""},
        {"  tap 10.5 20  ", Kind::kTap, 2, ""},
        {"tap-id playButton", Kind::kTapId, 0, "playButton"},
        {"tap-text Jugar ahora", Kind::kTapText, 0, "Jugar ahora"},
        {"drag 1 2 3 4", Kind::kDrag, 4, ""},
        {"drag 1 2 3 4 500", Kind::kDrag, 5, ""},
        {"type hola, ¿qué tal?", Kind::kType, 0, "hola, ¿qué tal?"},
        {"key back", Kind::kKey, 0, "back"},
        {"key escape", Kind::kKey, 0, "escape"},
        {"key left", Kind::kKey, 0, "left"},
        {"key down", Kind::kKey, 0, "down"},
        {"key enter", Kind::kKey, 0, "enter"},
        {"key space", Kind::kKey, 0, "space"},
        {"shot out/a b.png", Kind::kShot, 0, "out/a b.png"},
        {"dump\r", Kind::kDump, 0, ""},
        {"quit", Kind::kQuit, 0, ""},
        {"resize 1280 720", Kind::kResize, 2, ""},
    };
    for (const Case& c : cases) {
        const auto cmd = parse_script_line(c.line, error);
        // ASSERT rather than EXPECT, because the checks below dereference cmd.
        ASSERT_TRUE(cmd.has_value()) << c.line << ": " << error;
        EXPECT_EQ(cmd->kind, c.kind) << c.line;
        EXPECT_EQ(cmd->numbers.size(), c.numbers) << c.line;
        EXPECT_EQ(cmd->text, c.text) << c.line;
    }
}

TEST(ScriptCommand, SkipsBlankAndCommentLinesAndNamesWhatIsWrong) {
    std::string error;
    for (const char* quiet : {"", "   ", "# a comment"}) {
        // An empty result has two meanings, and the error text tells them apart: no text for a
        // line to be skipped, some text for a line that is wrong.
        EXPECT_FALSE(parse_script_line(quiet, error).has_value());
        EXPECT_TRUE(error.empty()) << quiet;
    }
    // These are an unknown command, missing, surplus, negative or unreadable numbers, a missing
    // text, and key names outside the list. Key names are case-sensitive: "left" is accepted
    // above, "Left" is not.
    for (const char* bad : {"jump 1", "wait", "wait soon", "wait -5", "tap 1", "tap 1 2 3",
                            "drag 1 2 3", "drag 1 2 3 4 -1", "key home", "key Left", "key",
                            "tap-id", "wait nan", "resize 1280", "resize 1 2 3"}) {
        EXPECT_FALSE(parse_script_line(bad, error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ScriptCommand, RefusesNumbersBeyondTheirBoundsAndNamesThem) {
    struct Case {
        const char* line;
        const char* error;  // empty: accepted
    };
    // The bounds themselves are accepted: 3600000 passes and 3600001 does not. The message quotes
    // the number as it was written, so 1e20 is not spelled out. 1e400 does not fit a double and is
    // reported as not a number, like inf, rather than as beyond the bound.
    const Case cases[] = {
        {"wait 3600000", ""},
        {"wait 3600001", "wait: 3600001 is beyond 3600000 ms"},
        {"wait 1e20", "wait: 1e20 is beyond 3600000 ms"},
        {"drag 1 2 3 4 60000", ""},
        {"drag 1 2 3 4 999999999", "drag: 999999999 is beyond 60000 ms"},
        {"drag 1 2 3 4 1e300", "drag: 1e300 is beyond 60000 ms"},
        {"tap -100000 100000", ""},
        {"tap 1e12 5", "tap: 1e12 is beyond 100000 units either way"},
        {"drag 0 0 -3e38 0", "drag: -3e38 is beyond 100000 units either way"},
        {"wait inf", "wait: not a number: inf"},
        {"wait 1e400", "wait: not a number: 1e400"},
        {"resize 16384 1", ""},
        {"resize 0 720", "resize: 0 is not a whole number of pixels from 1 to 16384"},
        {"resize 1280 16385", "resize: 16385 is not a whole number of pixels from 1 to 16384"},
        {"resize 1280.5 720", "resize: 1280.5 is not a whole number of pixels from 1 to 16384"},
        {"resize -720 1280", "resize: -720 is not a whole number of pixels from 1 to 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh string for each case, so that an expected "" proves that this line left no
        // message.
        std::string error;
        const auto cmd = parse_script_line(c.line, error);
        EXPECT_EQ(cmd.has_value(), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptCommand, ReadsLinesUpToTheLengthBound) {
    const std::string longest(kMaxScriptLineBytes, 'x');
    // Five lines: one ending in CRLF, an empty one, one of exactly the allowed length, one that
    // the "y" makes a byte too long, and a short one after it.
    std::istringstream in("wait 1\r\n\n" + longest + "\n" + longest + "y\nwait 2\n");
    std::string line;
    EXPECT_EQ(read_script_line(in, line), ScriptLineRead::kLine);
    // The reader splits at "\n" and leaves the "\r" in place; parse_script_line drops it, as the
    // "dump\r" case shows.
    EXPECT_EQ(line, "wait 1\r");
    EXPECT_EQ(read_script_line(in, line), ScriptLineRead::kLine);
    // An empty line is still kLine, not kEnd, so a blank line in the middle does not end a script.
    EXPECT_EQ(line, "");
    EXPECT_EQ(read_script_line(in, line), ScriptLineRead::kLine);
    EXPECT_EQ(line.size(), kMaxScriptLineBytes);
    EXPECT_EQ(read_script_line(in, line), ScriptLineRead::kTooLong);

    std::istringstream last("dump");
    // A last line without a newline still counts as a line; the end is reported by the next call.
    EXPECT_EQ(read_script_line(last, line), ScriptLineRead::kLine);
    EXPECT_EQ(line, "dump");
    EXPECT_EQ(read_script_line(last, line), ScriptLineRead::kEnd);
    std::istringstream empty;
    EXPECT_EQ(read_script_line(empty, line), ScriptLineRead::kEnd);
}

}  // namespace
}  // namespace lumenta
