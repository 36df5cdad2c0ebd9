/*
 * Hands the arguments, the standard streams and a seed taken from the clock to PuzzleCli, and
 * returns its status as the exit code.
 */
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "puzzle_cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Declared before cli, which keeps a reference to it.
    lumenta::DiskFileSystem files;
    // Like the game, an unseeded run draws its seed from the clock.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seed = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    lumenta::PuzzleCli cli(files, LUMENTA_RESOURCE_DIR, seed);
    return cli.run(args, std::cin, std::cout, std::cerr);
}
