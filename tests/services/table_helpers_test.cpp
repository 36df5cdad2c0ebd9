/*
 * Checks the table helpers on JSON values parsed from literals, and checks that ResourceTables
 * turns a resource file into a decoded table or into no table at all. The helper tests walk rows
 * of JSON text, so a new case is one more row and a failure prints the text of its row. The
 * resource test keeps its files in memory under "/res", the root given to ResourceTables, and asks
 * for them by bare file name.
 */
#include "services/table_helpers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/bounded_json.h"
#include "base/memory_file_system.h"
#include "services/resource_tables.h"

namespace lumenta {
namespace {

using nlohmann::json;

TEST(TableHelpersTest, InTableMatchesKeysAndValues) {
    // Both texts go through the JSON parser, so an item that is a string needs its own quotes:
    // R"("1")" is the text 1, while "1" is the number.
    struct Case {
        const char* table;
        const char* item;
        bool expected;
    };
    const Case cases[] = {
        {R"(["es","en"])", R"("en")", true},
        {R"(["es","en"])", R"("fr")", false},
        // List positions 1..n are keys.
        {R"(["es","en"])", "1", true},
        {R"(["es","en"])", "2.0", true},
        {R"(["es","en"])", "0", false},
        {R"(["es","en"])", "3", false},
        {R"(["es","en"])", "1.5", false},
        {R"([10,20])", "20", true},
        {R"([10,20])", "20.0", true},
        {"[]", "1", false},
        // Object keys are texts: the number 1 is not the key "1".
        {R"({"1":"a","b":2})", R"("1")", true},
        {R"({"1":"a","b":2})", "1", false},
        {R"({"1":"a","b":2})", "2", true},
        {R"({"1":"a","b":2})", R"("a")", true},
        {R"({"1":"a","b":2})", R"("2")", false},
        {R"({"x":[1]})", "[1]", true},
        // Missing arguments and tables that are not tables.
        {"null", R"("en")", false},
        {R"(["en",null])", "null", false},
        {R"("en")", R"("en")", false},
        {"7", "7", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inTable(json::parse(c.table), json::parse(c.item)), c.expected)
            << "inTable(" << c.table << ", " << c.item << ")";
    }
}

TEST(TableHelpersTest, TableLengthCountsListPositionsAndKeys) {
    // A nested list counts as one entry, so {"a":1,"b":[1,2]} has length 2. A plain text is no
    // table and gives 0, whatever its number of characters.
    const std::pair<const char*, std::size_t> cases[] = {
        {R"(["a","b","c"])", 3}, {R"({"a":1,"b":[1,2]})", 2}, {"[]", 0}, {"{}", 0}, {"null", 0},
        {R"("abc")", 0},
    };
    for (const auto& [table, expected] : cases) {
        EXPECT_EQ(tableLength(json::parse(table)), expected) << table;
    }
}

TEST(ResourceTablesTest, GetTableGivesTheDecodedFileOrNone) {
    MemoryFileSystem files;
    files.put("/res/dc.json", R"([{"stars":3}])");
    files.put("/res/broken.json", R"([{"stars":)");
    // The brackets balance, so this is well-formed JSON, 100,000 lists deep; a syntax error cannot
    // be what refuses it.
    files.put("/res/deep.json", std::string(100'000, '[') + std::string(100'000, ']'));
    // Well-formed and only one list deep, but the two brackets and two quotes take it four bytes
    // past max_bytes.
    files.put("/res/huge.json", "[\"" + std::string(JsonLimits{}.max_bytes, 'x') + "\"]");
    const ResourceTables tables(files, "/res");

    EXPECT_EQ(tables.getTable("dc.json"), json::parse(R"([{"stars":3}])"));
    EXPECT_EQ(tables.getTable("broken.json"), std::nullopt);
    EXPECT_EQ(tables.getTable("deep.json"), std::nullopt);
    EXPECT_EQ(tables.getTable("huge.json"), std::nullopt);
    EXPECT_EQ(tables.getTable("missing.json"), std::nullopt);
    // The same file was decoded a few lines above, so no table here also shows that an earlier
    // result is not handed out again when the read fails.
    files.set_fail_reads(true);
    EXPECT_EQ(tables.getTable("dc.json"), std::nullopt);
}

}  // namespace
}  // namespace lumenta
