#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// One line of a control script, in content units and milliseconds:
//   wait MS | tap X Y | tap-id ID | tap-text TEXT | drag X1 Y1 X2 Y2 [MS] | type TEXT |
//   key back | shot FILE.png | dump | quit
// Blank lines and lines starting with '#' are no commands.
struct ScriptCommand {
    enum class Kind { kWait, kTap, kTapId, kTapText, kDrag, kType, kKey, kShot, kDump, kQuit };
    Kind kind = Kind::kDump;
    std::vector<double> numbers;
    std::string text;
};

// Parses one line. Returns nothing for a blank or comment line; sets `error` and returns
// nothing for a line that is not a command.
std::optional<ScriptCommand> parse_script_line(std::string_view raw, std::string& error);

}  // namespace lumenta
