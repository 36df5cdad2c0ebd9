/*
 * Checks split_csv_line against a table of single lines and the exact cells each must give. The
 * cases cover plain cells, empty ones and the quoting rules, including input that breaks those
 * rules.
 */
#include "helpers/texts/csv_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenta {
namespace {

struct CsvCase {
    const char* name;
    std::string line;
    std::vector<std::string> cells;
};

TEST(CsvLineTest, SplitsCellsByTheRules) {
    // Whole vectors are compared, so the number of cells counts too: "key,,x," must give four, the
    // last one empty, and an empty line gives one empty cell rather than none.
    const CsvCase cases[] = {
        {"plain", "key,one,two", {"key", "one", "two"}},
        {"empty cells", "key,,x,", {"key", "", "x", ""}},
        {"one cell", "key", {"key"}},
        {"empty line", "", {""}},
        {"spaces are text", " a , b", {" a ", " b"}},
        {"quoted comma", R"(k,"Hello, world",x)", {"k", "Hello, world", "x"}},
        {"doubled quote", R"(k,"Say ""hi"", then go")", {"k", R"(Say "hi", then go)"}},
        {"only a doubled quote", R"(k,"""")", {"k", R"(")"}},
        {"empty quoted", R"(k,"",x)", {"k", "", "x"}},
        {"quote inside a plain cell", R"(k,a"b,c)", {"k", R"(a"b)", "c"}},
        {"text after the closing quote is dropped", R"(k,"a"bc,d)", {"k", "a", "d"}},
        {"unclosed quote runs to the end", R"(k,"a,b)", {"k", "a,b"}},
        {"quoted last cell", R"(k,"a")", {"k", "a"}},
    };
    for (const CsvCase& c : cases) {
        // The case name is printed on failure, as all cases share this line.
        EXPECT_EQ(split_csv_line(c.line), c.cells) << c.name;
    }
}

}  // namespace
}  // namespace lumenta
