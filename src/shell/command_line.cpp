/*
 * Turns the argument list into a CommandLine, or into a single error text that names the first
 * problem met. One pass over the arguments fills the fields, with small helpers that check
 * numbers, sizes and names before a value is kept. Rules that join several options wait until the
 * pass is over, so the order of options on the command line does not matter to them. The usage
 * text is partly built from the same game type list that the parser's error message uses.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "crash/crash_drill.h"
#include "helpers/scene_names.h"

namespace lumenta {
namespace {

// Succeeds only when the whole text is decimal digits that fit 64 bits: "12x" stops before the
// end, "-1" and "" do not parse, and a number too large reports an error. After a failure `out`
// may still have changed ("12x" leaves 12 in it), so callers must look at the result first.
bool parse_uint(const std::string& s, std::uint64_t& out) {
    const auto* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

// Splits at the first 'x': "720x1280" gives 720 and 1280, while "1x2x3" fails because "2x3" is no
// number. Both sides must lie in 1 to 16384, which also keeps the casts to int in range. `w` and
// `h` are written only on success.
bool parse_size(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t a = 0, b = 0;
    if (!parse_uint(s.substr(0, x), a) || !parse_uint(s.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The names of the game types, separated by `separator`.
std::string game_type_names(std::string_view separator) {
    std::string out;
    for (const GameType type : kAllGameTypes) {
        if (!out.empty()) out += separator;
        out += game_type_name(type);
    }
    return out;
}

// The scenes --scene may name, and the game languages --lang may.
constexpr std::array<std::string_view, 4> kScenes = {
    scene_names::kSplash, scene_names::kMenu, scene_names::kGame, scene_names::kEventLeaderboard};
// usage() spells these codes out by hand, so a change here needs one there too; the error for
// --lang is built from this array.
constexpr std::array<std::string_view, 6> kLanguages = {"es", "en", "fr", "it", "pt", "ca"};

// N is deduced from the argument, so the scene and language arrays can differ in length.
template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
    std::string out;
    for (const std::string_view name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

// The game types come from kAllGameTypes, but the rest is fixed text: the default sizes shown must
// be kept in step with the field defaults and with the editor size set in parse().
std::string CommandLine::usage() {
    return "usage: lumenta [options]\n"
           "  --headless            run without a window, on a virtual clock\n"
           "  --size WxH            screen size in pixels (default 450x800)\n"
           "  --docs DIR            documents directory (saved data, puzzles)\n"
           "  --resources DIR       resource directory (default: the built-in one)\n"
           "  --seed N              seed of the random source instead of the clock\n"
           "  --set NAME=VALUE      override a setting of config.json (may repeat)\n"
           "  --system-dark 0|1     the system's dark-mode state (headless: 0 unless given)\n"
           "  --offline             the device reports no network connection\n"
           "  --simulator           run as the development simulator platform\n"
           "  --script FILE|-       play a control script (- reads standard input)\n"
           "                        lines: wait MS | tap X Y | tap-id ID | tap-text TEXT |\n"
           "                        drag X1 Y1 X2 Y2 [MS] | type TEXT | key NAME |\n"
           "                        shot FILE.png | dump | resize W H | quit\n"
           "  --software            draw with SDL's software renderer\n"
           "  --frames N            exit after presenting N frames (for timing)\n"
           "  --scene NAME          go straight to a scene after the start (e.g. game)\n"
           "  --editor              open the puzzle editor for authors (1280x800 without --size)\n"
           "  --lang CODE           with --scene game: the game language (es en fr it pt ca)\n"
           "  --type TYPE           with --scene game: the game type (" +
           game_type_names(" ") +
           ")\n"
           "  --stars N             with --scene game: the stars (hidden letters, bonus)\n"
           "  --crash-drill KIND    testing only: the back key crashes the game on purpose\n"
           "                        (segv abort exception overflow), leaving a crash report\n"
           "  --help                show this text\n";
}

// Stops at the first bad argument; `error` is written only then. When an option with a value is
// repeated the last one wins, except --set, which collects them all in order.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine c;
    // The size fields start with defaults, so they alone cannot tell "--size 450x800" from no
    // --size at all.
    bool sized = false;
    // The first of --lang, --type and --stars given, which only mean something with a game.
    std::string game_option;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read it
        // as an option. Whatever comes next is taken, even with a leading dash, which is how
        // "--script -" gets through. `a` still refers to the option itself, so the message names
        // the right one.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--offline") {
            c.offline = true;
        } else if (a == "--simulator") {
            c.simulator = true;
        } else if (a == "--software") {
            c.software_renderer = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the list still ends in an
            // error.
            c.help = true;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parse_size(v, c.width, c.height)) {
                error = "--size expects WxH, e.g. 720x1280";
                return std::nullopt;
            }
            sized = true;
        } else if (a == "--docs") {
            if (!value(c.docs)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(c.resources)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
            std::error_code ec;
            // With the error code overload a failed check does not throw and counts as "not a
            // folder"; a missing file therefore passes here.
            if (c.script != "-" && std::filesystem::is_directory(c.script, ec)) {
                error = "--script expects a file or -, and " + c.script + " is a folder";
                return std::nullopt;
            }
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            c.settings.push_back(v);
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!parse_uint(v, s)) {
                error = "--seed expects a whole number";
                return std::nullopt;
            }
            // The field is optional, so an explicit 0 stays distinct from no seed given.
            c.seed = s;
        } else if (a == "--system-dark") {
            if (!value(v)) return std::nullopt;
            if (v != "0" && v != "1") {
                error = "--system-dark expects 0 or 1";
                return std::nullopt;
            }
            c.system_dark = v == "1";
        } else if (a == "--editor") {
            c.editor = true;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (!one_of(kScenes, v)) {
                error = "--scene expects one of: " + joined(kScenes);
                return std::nullopt;
            }
            c.scene = v;
        } else if (a == "--lang") {
            if (!value(c.language)) return std::nullopt;
            if (!one_of(kLanguages, c.language)) {
                error = "--lang expects one of: " + joined(kLanguages);
                return std::nullopt;
            }
            // Keeps the first such option for the message: "--stars 3 --lang fr" without a scene
            // reports --stars.
            if (game_option.empty()) game_option = a;
        } else if (a == "--type") {
            if (!value(v)) return std::nullopt;
            if (game_option.empty()) game_option = a;
            // An unknown name gives an empty optional, which is then the sign of failure.
            c.game_type = parse_game_type(v);
            if (!c.game_type) {
                error = "--type expects one of: " + game_type_names(", ");
                return std::nullopt;
            }
        } else if (a == "--stars") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            // The limit is checked on the 64-bit value, before the cast to int.
            if (!parse_uint(v, n) || n > 100) {
                error = "--stars expects a whole number up to 100";
                return std::nullopt;
            }
            c.stars = static_cast<int>(n);
            if (game_option.empty()) game_option = a;
        } else if (a == "--crash-drill") {
            if (!value(v)) return std::nullopt;
            // The result is used only to check the name; the field keeps the text as given.
            if (!parse_crash_drill(v)) {
                error = std::string("--crash-drill expects one of: ") + crash_drill_names();
                return std::nullopt;
            }
            c.crash_drill = v;
        } else if (a == "--frames") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!parse_uint(v, n) || n > 1000000) {
                error = "--frames expects a whole number";
                return std::nullopt;
            }
            c.exit_after_frames = static_cast<int>(n);
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop so that "--lang fr --scene game" works in either order. A scene that
    // was never given compares unequal too, so it also ends here.
    if (!game_option.empty() && c.scene != scene_names::kGame) {
        error = game_option + " needs --scene game";
        return std::nullopt;
    }
    // Also waits for the loop: "--editor --size 600x400" and the reverse order both keep 600x400.
    if (c.editor && !sized) {
        // The editor is a tool for authors at a desk.
        c.width = 1280;
        c.height = 800;
    }
    return c;
}

}  // namespace lumenta
