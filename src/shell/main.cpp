// The `lumenta` game: parses the command line and runs the app.
#include <SDL.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = lumenta::CommandLine::parse(args, error);
    if (!options) {
        std::cerr << "lumenta: " << error << "\n" << lumenta::CommandLine::usage();
        return 2;
    }
    if (options->help) {
        std::cout << lumenta::CommandLine::usage();
        return 0;
    }
    lumenta::AppOverrides overrides;
    overrides.crash_handlers = true;
    lumenta::App app(*options, std::cout, std::cerr, std::move(overrides));
    if (app.documents_busy() && !options->headless) {
        // A player who started the game twice from a menu sees no console: say it in a box.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "lumenta",
                                 "lumenta is already running. Close the other window first; "
                                 "two games at once would save over each other's progress.",
                                 nullptr);
    }
    return app.run();
}
