#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// The cells of one line of the translation file (the line without its line feed). Cells are
// separated by commas. A cell that begins with a double quote runs to the next double quote
// that is not doubled; inside it commas are text and two double quotes stand for one, and
// anything between its closing quote and the next comma is dropped. A quoted cell that is
// never closed runs to the end of the line. Any other cell runs to the next comma.
std::vector<std::string> split_csv_line(std::string_view line);

}  // namespace lumenta
