/*
 * Checks the readers that put limits on JSON before parsing it. A scan of the raw text refuses too
 * much depth or size, then read_json takes a text whole or not at all, while
 * read_json_object_members drops single unreadable members and reports their names. Refusals come
 * back as kCorruption, and the tests fill the output beforehand to see that a refused text leaves
 * it alone.
 */
#include "base/bounded_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lumenta {
namespace {

using nlohmann::json;

// nested(2) gives "[[]]". With braces the result is not valid JSON, which does not matter to a
// check that counts depth before anything is parsed.
std::string nested(std::size_t depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(BoundedJson, RefusesDeepNestingBeforeTheParserRecurses) {
    // Far deeper than any stack survives in a recursive parser: the scan must refuse it flat.
    const std::string deep = nested(2'000'000);
    json out = 7;
    const Status s = read_json(deep, out);
    EXPECT_EQ(s.code(), Status::Code::kCorruption);
    // A syntax error has the same code, so the message is what shows that the depth was the
    // reason.
    EXPECT_NE(s.message().find("nested"), std::string::npos) << s.message();
    EXPECT_EQ(out, json(7)) << "a refused text leaves the value as it was";

    std::vector<std::string> bad;
    // This reader forgives a bad member, but depth is judged for the text as a whole: the deep
    // value is not just set aside under "a".
    EXPECT_FALSE(read_json_object_members("{\"a\":" + deep + "}", out, bad).ok());
    nlohmann::ordered_json ordered;
    EXPECT_FALSE(read_json(nested(100'000, '{', '}'), ordered).ok());
}

TEST(BoundedJson, CountsOnlyBracketsOutsideStrings) {
    const JsonLimits limits{.max_depth = 3, .max_bytes = 1000};
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // Depth is the number of brackets open at one moment. "[[[1]],[[2]],[[3]]]" opens seven in all
    // but never more than three together, so it passes. In "]]]][[[[1" a count allowed to fall to
    // -4 would climb back to just 0; held at zero, it reaches 4 and is refused.
    const Case cases[] = {
        {"at the limit", "[[[1]]]", true},
        {"one past it", "[[[[1]]]]", false},
        {"objects count too", R"({"a":{"b":{"c":{}}}})", false},
        {"brackets in a string", R"(["[[[[[[{{{{"])", true},
        {"escaped quote keeps the string open", R"(["\"[[[[[["])", true},
        {"siblings do not add up", "[[[1]],[[2]],[[3]]]", true},
        {"stray closers do not lower the count below zero", "]]]][[[[1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check_json_bounds(c.text, limits).ok(), c.ok);
    }
}

TEST(BoundedJson, RefusesHugeTextsAndInvalidJson) {
    json out;
    EXPECT_EQ(read_json(std::string(101, ' '), out, {.max_depth = 4, .max_bytes = 100}).code(),
              Status::Code::kCorruption);
    // Among these, 1e400 is well-formed but too large for a double, and "{} {}" has text left over
    // after a complete value.
    for (const char* bad : {"", "{", "[1,]", "nan", "1e400", "\"\xff\"", "{} {}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(read_json(bad, out).code(), Status::Code::kCorruption);
    }
    ASSERT_TRUE(read_json(R"({"level_en":3,"list":[1,"x"]})", out).ok());
    EXPECT_EQ(out["level_en"], 3);
}

TEST(BoundedJson, ObjectMembersKeepWhatIsReadableAndNameTheRest) {
    struct Case {
        const char* name;
        std::string text;
        json kept;
        std::vector<std::string> bad;
    };
    // Bad names are listed in the order of the text. In the second case "big" overflows, so a and
    // b are kept and "big" is reported. A key with broken UTF-8 is reported by its raw bytes.
    const Case cases[] = {
        {"all sound", R"({"a":1,"b":"x"})", json{{"a", 1}, {"b", "x"}}, {}},
        {"number out of range", R"({"a":1,"big":1e400,"b":2})", json{{"a", 1}, {"b", 2}}, {"big"}},
        {"NaN and Infinity",
         R"({"n":NaN, "i" : -Infinity ,"ok":[1,{"x":2}]})",
         json{{"ok", json::array({1, json{{"x", 2}}})}},
         {"n", "i"}},
        {"broken UTF-8 in a value",
         "{\"name\":\"A\xc3\",\"level_en\":4}",
         json{{"level_en", 4}},
         {"name"}},
        {"broken UTF-8 in a key", "{\"\xff\":1,\"b\":2}", json{{"b", 2}}, {"\xff"}},
        {"commas and braces inside strings",
         R"({"t":"a,}b","bad":tru,"u":"{"})",
         json{{"t", "a,}b"}, {"u", "{"}},
         {"bad"}},
        {"an empty value", R"({"a": ,"b":1})", json{{"b", 1}}, {"a"}},
        {"empty object", " { } ", json::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json out;
        std::vector<std::string> bad;
        ASSERT_TRUE(read_json_object_members(c.text, out, bad).ok());
        EXPECT_EQ(out, c.kept);
        EXPECT_EQ(bad, c.bad);
    }
}

TEST(BoundedJson, ObjectMembersRefuseWhatIsNotShapedAsAnObject) {
    // A comma before the closing brace refuses the whole text, whereas the missing value in {"a":
    // ,"b":1} above costs only that member. Here neither the value nor the list of bad names may
    // change.
    for (const char* text : {"", "[1,2]", "\"x\"", R"({"a":1)", R"({"a":1,})", R"({a:1})",
                             R"({"a" 1})", R"({"a":1} x)", R"({"a":"open)"}) {
        SCOPED_TRACE(text);
        json out = 5;
        std::vector<std::string> bad;
        EXPECT_EQ(read_json_object_members(text, out, bad).code(), Status::Code::kCorruption);
        EXPECT_EQ(out, json(5));
        EXPECT_TRUE(bad.empty());
    }
}

}  // namespace
}  // namespace lumenta
