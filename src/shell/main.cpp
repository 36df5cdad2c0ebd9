// The `lumenta` game: parses the command line and runs the app.
#include <SDL.h>

#include <iostream>
#include <string>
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
    lumenta::App app(*options, std::cout, std::cerr);
    return app.run();
}
