// The `lumenta` command line: what it accepts and how it refuses the rest.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(CommandLine, ReadsTheOptionsOfScriptedRuns) {
    std::string error;
    // `--set` may be repeated: the assignments stay in the order given, as unsplit text, and "c="
    // with nothing after the sign is kept. `--scene game` has to be among these arguments, because
    // `--lang`, `--type` and `--stars` are refused without it.
    const auto c = CommandLine::parse({"--headless", "--size", "720x1280", "--seed", "7", "--set",
                                       "a=b", "--set", "c=", "--scene", "game", "--lang", "fr",
                                       "--type", "noList", "--stars", "2", "--system-dark", "1"},
                                      error);
    // An assertion rather than an expectation, since the lines below dereference the result.
    ASSERT_TRUE(c.has_value()) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->width, 720);
    EXPECT_EQ(c->height, 1280);
    EXPECT_EQ(c->seed, 7U);
    EXPECT_EQ(c->settings, (std::vector<std::string>{"a=b", "c="}));
    EXPECT_EQ(c->scene, "game");
    EXPECT_EQ(c->language, "fr");
    EXPECT_EQ(c->game_type, GameType::kNoList);
    EXPECT_EQ(c->stars, 2);
    EXPECT_EQ(c->system_dark, true);

    const auto plain = CommandLine::parse({}, error);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->game_type, std::nullopt) << "no type unless one is named";
}

TEST(CommandLine, RefusesWhatItCannotUseAndSaysWhy) {
    struct Case {
        // Only the beginning of the expected message, so a row may stop before the list of
        // choices.
        std::vector<std::string> args;
        const char* reason;
    };
    // Values are matched exactly, so "Classic" fails where "classic" passes. With several
    // misplaced options one is reported: `--stars 2 --lang es` on the menu scene names `--stars`.
    // The "." of the last row is the working directory, a folder that exists wherever the test
    // runs.
    const Case cases[] = {
        {{"--type", "classic2"}, "--type expects one of: classic, noList, lastPlayed"},
        {{"--type", "Classic"}, "--type expects one of"},
        {{"--type"}, "--type needs a value"},
        {{"--size", "720"}, "--size expects WxH"},
        {{"--size", "0x100"}, "--size expects WxH"},
        {{"--seed", "-1"}, "--seed expects a whole number"},
        {{"--stars", "101"}, "--stars expects a whole number up to 100"},
        {{"--system-dark", "yes"}, "--system-dark expects 0 or 1"},
        {{"--frames", "many"}, "--frames expects a whole number"},
        {{"--docs"}, "--docs needs a value"},
        {{"--fast"}, "unknown option: --fast"},
        {{"--scene", "nosuch"}, "--scene expects one of: splash, menu, game, eventLeaderboard"},
        {{"--scene", "game", "--lang", "de"}, "--lang expects one of: es, en, fr, it, pt, ca"},
        {{"--lang", "es"}, "--lang needs --scene game"},
        {{"--scene", "menu", "--stars", "2", "--lang", "es"}, "--stars needs --scene game"},
        {{"--type", "noList", "--scene", "splash"}, "--type needs --scene game"},
        {{"--script", "."}, "--script expects a file or -, and . is a folder"},
    };
    for (const Case& c : cases) {
        // Names the row by its first two arguments; the size check keeps rows with a single
        // argument, such as `--docs`, from reading past the end.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error).has_value());
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the message begins with the reason.
        EXPECT_EQ(error.rfind(c.reason, 0), 0U) << error;
    }
}

}  // namespace
}  // namespace lumenta
