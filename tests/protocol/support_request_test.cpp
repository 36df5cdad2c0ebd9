// The e-mail rule and the support request built from it.
#include "protocol/support_request.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

TEST(SupportRequest, EmailRule) {
    struct Case {
        const char* address;
        bool valid;
    };
    // The valid cases show how narrow the rule is: ASCII letters, digits and dots before a single
    // at sign, then exactly one dot with something on both sides. Dots alone are enough before the
    // sign, while hyphens, underscores, blanks and accented letters are refused everywhere.
    const Case cases[] = {
        {"ana@mail.com", true},
        {"Ana.Maria.77@Mail2.ORG", true},
        {"a@b.c", true},
        {"...@b.c", true},
        {"ana-maria@mail.com", false},
        {"ana_maria@mail.com", false},
        {"ana@mail-box.com", false},
        {"ana@mail.co_uk", false},
        {"ana@mail.co.uk", false},
        {"ana@mail..com", false},
        {"ana@.com", false},
        {"ana@mail.", false},
        {"@mail.com", false},
        {"ana@mail", false},
        {"ana@@mail.com", false},
        {"ana mail@x.com", false},
        {" ana@mail.com", false},
        {"ana@mail.com ", false},
        {"", false},
        {"email", false},
        {"an\xC3\xA1@mail.com", false},
    };
    for (const Case& c : cases) {
        // The quotes in the message make a leading or trailing blank visible when a case fails.
        EXPECT_EQ(support_request::is_valid_email(c.address), c.valid) << "\"" << c.address << "\"";
    }
}

// An address that fails the e-mail rule does not stop the request: it is built without the
// address, and the requester becomes anonymous.
TEST(SupportRequest, NamesTheRequesterOnlyWithAValidAddress) {
    const nlohmann::json named = support_request::build("Great game", "ana@mail.com", "B00C");
    EXPECT_EQ(named, nlohmann::json::parse(R"({"request": {
        "requester": {"name": "ana@mail.com", "email": "ana@mail.com"},
        "subject": "feedback: B00C_lumenta",
        "comment": {"body": "Great game"}}})"));

    // The underscore makes this address invalid. The empty message is kept as an empty body, not
    // left out.
    const nlohmann::json anonymous = support_request::build("", "ana_maria@mail.com", std::nullopt);
    EXPECT_EQ(anonymous, nlohmann::json::parse(R"({"request": {
        "requester": {"name": "Anonymous customer"},
        "subject": "feedback: none_lumenta",
        "comment": {"body": ""}}})"));
    // An id that is present but empty counts as no id, so the subject never starts with a bare
    // "_lumenta".
    EXPECT_EQ(support_request::build("x", "", std::string())["request"]["subject"],
              "feedback: none_lumenta");
}

TEST(SupportRequest, ParsesWhatItBuildsAndRefusesDocumentsOfTheWrongShape) {
    // One address is valid and one is not, so the round trip is checked both with and without the
    // optional e-mail.
    for (const auto& email : {"ana@mail.com", "not an address"}) {
        SCOPED_TRACE(email);
        const auto request = support_request::make("Hola \xC3\xB1", email, "B00C");
        // An empty optional equals no request, so this comparison also proves that the parse
        // succeeded.
        EXPECT_EQ(support_request::parse(support_request::to_json(request)), request);
    }
    // Each text is valid JSON with one thing wrong in its shape: a missing part, or a value of
    // another type. An absent "email" is accepted, but a null one is refused.
    const char* const refused[] = {
        "null",
        "[]",
        R"({"request": 3})",
        R"({"request": {"subject": "s", "comment": {"body": "b"}}})",
        R"({"request": {"requester": {}, "subject": "s", "comment": {"body": "b"}}})",
        R"({"request": {"requester": {"name": 7}, "subject": "s", "comment": {"body": "b"}}})",
        R"({"request": {"requester": {"name": "n", "email": null}, "subject": "s",
            "comment": {"body": "b"}}})",
        R"({"request": {"requester": {"name": "n"}, "subject": ["s"], "comment": {"body": "b"}}})",
        R"({"request": {"requester": {"name": "n"}, "subject": "s", "comment": "b"}})",
        R"({"request": {"requester": {"name": "n"}, "subject": "s", "comment": {}}})",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // A wrong shape must give an empty result and not an exception.
        EXPECT_EQ(support_request::parse(nlohmann::json::parse(text)), std::nullopt);
    }
    // Unknown keys, inside the request and beside it, are ignored, so a sender may add fields
    // without being refused.
    const auto extra = support_request::parse(nlohmann::json::parse(
        R"({"request": {"requester": {"name": "n"}, "subject": "s", "comment": {"body": "b"},
            "priority": "high"}, "other": 1})"));
    ASSERT_TRUE(extra.has_value());
    EXPECT_EQ(extra->body, "b");
    EXPECT_FALSE(extra->requester_email.has_value());
}

}  // namespace
}  // namespace lumenta
