#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_type.h"

namespace lumenta {

// The options of the `lumenta` command.
struct CommandLine {
    bool headless = false;
    int width = 450;
    int height = 800;
    std::string docs;       // documents directory; empty for the user's data directory
    std::string resources;  // resource directory; empty for the built-in one
    std::optional<std::uint64_t> seed;
    std::vector<std::string> settings;  // NAME=VALUE overrides
    std::optional<bool> system_dark;
    bool offline = false;
    bool simulator = false;
    std::string script;  // file, or "-" for standard input
    bool software_renderer = false;
    int exit_after_frames = 0;
    bool help = false;
    // Enter this scene straight after the start instead of the splash and the menu.
    std::optional<std::string> scene;
    // Open the puzzle editor for authors after the start; without --size the screen is then a
    // desktop one (1280x800).
    bool editor = false;
    std::string language = "en";
    // With --scene game: none unless --type names a game type.
    std::optional<GameType> game_type;
    int stars = 0;
    // For testing the crash reporter: the back key crashes the game this way (see CrashDrill).
    // Never set in a player's run.
    std::optional<std::string> crash_drill;

    // Parses argv. On a bad option returns nothing and puts the reason in `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            std::string& error);
    // The text of --help.
    static std::string usage();
};

}  // namespace lumenta
