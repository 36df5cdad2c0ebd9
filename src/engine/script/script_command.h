#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// One line of a control script, in content units and milliseconds:
//   wait MS | tap X Y | tap-id ID | tap-text TEXT | drag X1 Y1 X2 Y2 [MS] | type TEXT |
//   key NAME | shot FILE.png | dump | resize W H | quit
// where NAME is one of the keys of KeyEvent: back, escape, left, right, up, down, enter, space,
// and `resize` takes the new screen size in pixels.
// Blank lines and lines starting with '#' are no commands.
struct ScriptCommand {
    enum class Kind {
        kWait,
        kTap,
        kTapId,
        kTapText,
        kDrag,
        kType,
        kKey,
        kShot,
        kDump,
        kResize,
        kQuit
    };
    Kind kind = Kind::kDump;
    std::vector<double> numbers;
    std::string text;
};

// Bounds of a line's numbers, so that no script can overflow a conversion or stall the loop.
inline constexpr double kMaxScriptWaitMs = 3'600'000;    // one hour of game time per wait
inline constexpr double kMaxScriptDragMs = 60'000;       // one minute per drag
inline constexpr double kMaxScriptCoordinate = 100'000;  // content units, either sign
inline constexpr double kMaxScriptScreenSide = 16'384;   // pixels, for `resize`
// The longest line read; a longer one stops the script.
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{64} * 1024;

// Parses one line. Returns nothing for a blank or comment line; sets `error` and returns
// nothing for a line that is not a command, or whose numbers pass the bounds above.
std::optional<ScriptCommand> parse_script_line(std::string_view raw, std::string& error);

// What reading one line of a script gave.
enum class ScriptLineRead { kLine, kEnd, kTooLong };

// Reads the next line of `in` into `line` (without its line feed), holding no more than
// kMaxScriptLineBytes: a longer line gives kTooLong and is not read further. kEnd at the end of
// the input (a last line without a line feed is still kLine).
ScriptLineRead read_script_line(std::istream& in, std::string& line);

}  // namespace lumenta
