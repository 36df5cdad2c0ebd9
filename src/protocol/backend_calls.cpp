/*
 * Reads the JSON requests of the game backend into typed structs and builds the JSON of requests
 * and answers. A decoder first makes sure that the body is an object, then pulls out its fields
 * through shared helpers and returns the first failing Status; the output may be partly filled by
 * then, so it counts only after success. A cloud-script body is read twice: once for the function
 * name, then by the decoder of that function's arguments, which starts again from the whole body.
 * Answer data goes into the envelope made by success, except for the leaderboard, which also has a
 * hand-written text form that must stay in step with the tree form. Nothing is kept between calls.
 */
#include "protocol/backend_calls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "base/utf8.h"

namespace lumenta::backend_calls {
namespace {

using nlohmann::json;

// Both views are copied into strings because a string_view cannot be joined with + directly. The
// result reads like "CustomId: missing".
Status field_error(std::string_view field, std::string_view problem) {
    return Status::invalid_argument(std::string(field) + ": " + std::string(problem));
}

// The body must be an object; every decoder starts with this.
Status require_object(const json& body) {
    if (!body.is_object()) return Status::invalid_argument("body: must be a JSON object");
    return Status::success();
}

// What a text field may hold besides valid UTF-8. No text holds NUL: it is valid UTF-8, but
// not every store keeps it (PostgreSQL refuses it), and every store must see the same input.
// Names and ids hold no control character at all.
enum class TextRule { kText, kName };

// UTF-8 is checked first, so the later tests work on well-formed text. Under kText a line feed
// passes, and the NUL test below is what still stops a zero byte.
Status check_text(std::string_view text, std::string_view shown_name, TextRule rule) {
    if (!utf8::is_valid(text)) return field_error(shown_name, "must be valid UTF-8");
    if (rule == TextRule::kName && utf8::has_control_character(text)) {
        return field_error(shown_name, "must not hold control characters");
    }
    if (text.find('\0') != std::string_view::npos) {
        return field_error(shown_name, "must not hold the NUL character");
    }
    return Status::success();
}

// A text field: present (unless optional), a string, valid UTF-8 as `rule` says, at most
// `max_bytes` long.
Status text_field(const json& object, const char* name, std::string_view shown_name,
                  std::size_t max_bytes, TextRule rule, std::optional<std::string>& out) {
    // Cleared first, so that a missing field, a JSON null and a failed check all leave no value.
    // The caller tells the first two from a failure by the Status.
    out.reset();
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return Status::success();
    if (!it->is_string()) return field_error(shown_name, "must be a text");
    const auto& text = it->get_ref<const std::string&>();
    if (Status s = check_text(text, shown_name, rule); !s.ok()) return s;
    // The bound counts bytes, not letters: with 128, a text of 64 letters of two bytes each just
    // fits and one more letter is refused.
    if (text.size() > max_bytes) {
        return field_error(shown_name, "longer than " + std::to_string(max_bytes) + " bytes");
    }
    out = text;
    return Status::success();
}

// Turns the "no value" of text_field into an error. A field that is present but holds an empty
// text still passes; a caller that needs more must test for it, as the login decoder does with its
// id.
Status required_text(const json& object, const char* name, std::string_view shown_name,
                     std::size_t max_bytes, TextRule rule, std::string& out) {
    std::optional<std::string> value;
    if (Status s = text_field(object, name, shown_name, max_bytes, rule, value); !s.ok()) return s;
    if (!value) return field_error(shown_name, "missing");
    out = std::move(*value);
    return Status::success();
}

// A whole number: a JSON integer, or a JSON number without a fraction, within int64.
Status whole_number(const json& object, const char* name, std::string_view shown_name,
                    std::optional<std::int64_t>& out) {
    out.reset();
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return Status::success();
    // The JSON library answers is_number_integer with true for unsigned numbers too, so they are
    // excluded here and get their own range check below. Its parser stores -5 as signed and 5 as
    // unsigned.
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        out = it->get<std::int64_t>();
        return Status::success();
    }
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        // Compared as unsigned, before the cast: 9223372036854775807 passes, while
        // 9223372036854775808 would not fit an int64.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return field_error(shown_name, "out of range");
        }
        out = static_cast<std::int64_t>(v);
        return Status::success();
    }
    // A number written with a point or an exponent arrives as a double: 3.0 gives 3 and 1e3 gives
    // 1000, but 3.5 is refused because its floor is 3.
    if (it->is_number_float()) {
        const double d = it->get<double>();
        if (!std::isfinite(d) || std::floor(d) != d) {
            return field_error(shown_name, "must be a whole number");
        }
        // Casting a double outside the int64 range is undefined behaviour, so the bound stays a
        // little below the true limit of about 9.22e18. The same value written as a plain integer
        // may therefore pass where its float form does not.
        if (d < -9.0e18 || d > 9.0e18) return field_error(shown_name, "out of range");
        out = static_cast<std::int64_t>(d);
        return Status::success();
    }
    return field_error(shown_name, "must be a whole number");
}

// Like required_text: an absent or null number becomes the "missing" error, and `out` is written
// only on success.
Status required_number(const json& object, const char* name, std::string_view shown_name,
                       std::int64_t& out) {
    std::optional<std::int64_t> value;
    if (Status s = whole_number(object, name, shown_name, value); !s.ok()) return s;
    if (!value) return field_error(shown_name, "missing");
    out = *value;
    return Status::success();
}

// Leaves `out` untouched when the field is absent or null, so the caller must set the default
// beforehand.
Status optional_bool(const json& object, const char* name, bool& out) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return Status::success();
    if (!it->is_boolean()) return field_error(name, "must be true or false");
    out = it->get<bool>();
    return Status::success();
}

// `FunctionParameter`.`value1` of a cloud-script body; null when the body lacks it.
const json* arguments_of(const json& body, Status& status) {
    // The assignment also overwrites whatever the caller's status held, so after a non-null return
    // it is a success.
    if (status = require_object(body); !status.ok()) return nullptr;
    const auto p = body.find("FunctionParameter");
    if (p == body.end()) {
        status = field_error("FunctionParameter", "missing");
        return nullptr;
    }
    // A JSON null ends here as "must be an object", unlike the text and number fields, where null
    // counts as missing.
    if (!p->is_object()) {
        status = field_error("FunctionParameter", "must be an object");
        return nullptr;
    }
    const auto v = p->find("value1");
    if (v == p->end()) {
        status = field_error("FunctionParameter.value1", "missing");
        return nullptr;
    }
    if (!v->is_object()) {
        status = field_error("FunctionParameter.value1", "must be an object");
        return nullptr;
    }
    // Points into `body` itself, with no copy made, so it may be used only while the body lives
    // and is not changed.
    return &*v;
}

constexpr std::size_t kMaxIdBytes = 128;

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit: 'b' is 1 + 10 = 11. Callers
// must test for the negative value before doing sums with it.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The whole path must match, letter case included; a trailing slash or a query already gives no
// kind.
std::optional<LoginKind> login_kind_of_path(std::string_view path) {
    if (path == kLoginWithCustomId) return LoginKind::kCustomId;
    if (path == kLoginWithIosDeviceId) return LoginKind::kIosDeviceId;
    if (path == kLoginWithAndroidDeviceId) return LoginKind::kAndroidDeviceId;
    return std::nullopt;
}

namespace {
// The decoder and to_json both take the key from here, so the two directions cannot drift apart.
const char* id_field(LoginKind kind) {
    switch (kind) {
        case LoginKind::kCustomId:
            return "CustomId";
        case LoginKind::kIosDeviceId:
            return "DeviceId";
        case LoginKind::kAndroidDeviceId:
            return "AndroidDeviceId";
    }
    // Reached only when `kind` holds none of the listed values; without it that path would leave
    // the function with no return value.
    return "CustomId";
}
}  // namespace

Status decode(const json& body, LoginKind kind, LoginRequest& out) {
    if (Status s = require_object(body); !s.ok()) return s;
    // The reset matters for a reused struct: an absent CreateAccount leaves its old value alone,
    // and OS is written only for the Android login.
    out = LoginRequest{};
    out.kind = kind;
    const char* id = id_field(kind);
    if (Status s = required_text(body, id, id, kMaxIdBytes, TextRule::kName, out.id); !s.ok())
        return s;
    // An empty id is refused because it would not tell one player from another; an empty TitleId
    // is let through.
    if (out.id.empty()) return field_error(id, "empty");
    if (Status s =
            required_text(body, "TitleId", "TitleId", kMaxIdBytes, TextRule::kName, out.TitleId);
        !s.ok()) {
        return s;
    }
    if (Status s = optional_bool(body, "CreateAccount", out.CreateAccount); !s.ok()) return s;
    // For the other two kinds an OS field counts as unknown: it is ignored whatever its type.
    if (kind == LoginKind::kAndroidDeviceId) {
        if (const auto it = body.find("OS"); it != body.end() && !it->is_null()) {
            if (!it->is_number()) return field_error("OS", "must be a number");
            out.OS = it->get<double>();
        }
    }
    return Status::success();
}

json to_json(const LoginRequest& request) {
    json body = {{id_field(request.kind), request.id},
                 {"TitleId", request.TitleId},
                 {"CreateAccount", request.CreateAccount}};
    // Left out rather than written as null when there is no value; the decoder reads both the same
    // way.
    if (request.OS) body["OS"] = *request.OS;
    return body;
}

// The kText rule lets line feeds and other control characters except NUL into the name, and an
// empty name passes too. Rules stricter than 1024 bytes of valid text are up to the caller.
Status decode(const json& body, DisplayNameRequest& out) {
    if (Status s = require_object(body); !s.ok()) return s;
    return required_text(body, "DisplayName", "DisplayName", 1024, TextRule::kText,
                         out.DisplayName);
}

// Checks the shape of the call and keeps only the function name. Whether that name is known is not
// tested here.
Status decode(const json& body, CloudScriptRequest& out) {
    if (Status s = require_object(body); !s.ok()) return s;
    if (Status s = required_text(body, "FunctionName", "FunctionName", 128, TextRule::kName,
                                 out.FunctionName);
        !s.ok()) {
        return s;
    }
    Status s;
    // Only the presence and type of value1 matter at this point, so the pointer is dropped; the
    // status has been filled by the call.
    if (arguments_of(body, s) == nullptr) return s;
    std::optional<std::string> revision;
    if (s = text_field(body, "RevisionSelection", "RevisionSelection", 128, TextRule::kName,
                       revision);
        !s.ok()) {
        return s;
    }
    // This value and `revision` exist just to have their types checked and are then thrown away.
    bool generate = false;
    return optional_bool(body, "GeneratePlayStreamEvent", generate);
}

// The shown names carry the full path, so an error tells where in the nested body the field sits.
// The score may be any int64, negative ones included.
Status decode(const json& body, UpdateScoreArguments& out) {
    Status s;
    const json* args = arguments_of(body, s);
    if (args == nullptr) return s;
    if (s = required_text(*args, "leaderboard", "FunctionParameter.value1.leaderboard", 128,
                          TextRule::kName, out.leaderboard);
        !s.ok()) {
        return s;
    }
    return required_number(*args, "score", "FunctionParameter.value1.score", out.score);
}

Status decode(const json& body, DefinitionArguments& out) {
    Status s;
    const json* args = arguments_of(body, s);
    if (args == nullptr) return s;
    if (s = required_text(*args, "ln", "FunctionParameter.value1.ln", 16, TextRule::kName, out.ln);
        !s.ok()) {
        return s;
    }
    // Held apart from `out`, so that out.word is written only after decoding and the second check
    // have passed. The 1024 bytes bound the raw text, where an escaped "ñ" takes six bytes;
    // decoding never makes a text longer, so the result keeps the bound too.
    std::string raw;
    if (s = required_text(*args, "word", "FunctionParameter.value1.word", 1024, TextRule::kName,
                          raw);
        !s.ok()) {
        return s;
    }
    auto decoded = decode_percent_forms(raw);
    if (!decoded) {
        return field_error("FunctionParameter.value1.word", "has a broken percent form");
    }
    // A percent form may spell a control character that the raw text did not hold.
    if (s = check_text(*decoded, "FunctionParameter.value1.word", TextRule::kName); !s.ok()) {
        return s;
    }
    out.word = std::move(*decoded);
    return Status::success();
}

// The doubled braces around value1 make an object with one key; with single braces the JSON
// library would build a two-element array, which arguments_of refuses.
json cloud_script_body(std::string_view function_name, json arguments) {
    return {{"FunctionName", function_name},
            {"FunctionParameter", {{"value1", std::move(arguments)}}},
            {"RevisionSelection", "Live"},
            {"GeneratePlayStreamEvent", false}};
}

// Works byte by byte: "año" is the bytes 61 C3 B1 6F and becomes "a%C3%B1o". The text is not
// checked for valid UTF-8.
std::string cleanWord(std::string_view word) {
    // The six letters by their second UTF-8 byte; all of them begin with 0xC3.
    static constexpr std::array<std::pair<char, std::string_view>, 6> kEscaped = {{
        {'\xB1', "%C3%B1"},  // ñ
        {'\xA1', "%C3%A1"},  // á
        {'\xA9', "%C3%A9"},  // é
        {'\xAD', "%C3%AD"},  // í
        {'\xB3', "%C3%B3"},  // ó
        {'\xBA', "%C3%BA"},  // ú
    }};
    std::string out;
    // An estimate only: an escaped letter grows from two bytes to six, so a word made mostly of
    // such letters outgrows it and the string reallocates.
    out.reserve(word.size() * 2);
    for (std::size_t i = 0; i < word.size(); ++i) {
        // The literal has the same type as word[i], so the comparison holds whether char is signed
        // or not. The length test keeps a 0xC3 at the very end from reading past the word; it is
        // copied as it is.
        if (word[i] == '\xC3' && i + 1 < word.size()) {
            const char second = word[i + 1];
            const auto* hit = std::find_if(kEscaped.begin(), kEscaped.end(),
                                           [second](const auto& e) { return e.first == second; });
            if (hit != kEscaped.end()) {
                out += hit->second;
                // Steps over the second byte, which the percent form already covers. Without a
                // hit, as for "Ñ" (C3 91), both bytes are copied in two turns of the loop.
                ++i;
                continue;
            }
        }
        out.push_back(word[i]);
    }
    return out;
}

// Makes a single pass and does not decode its own output again: "%2541" gives "%41", not "A".
std::optional<std::string> decode_percent_forms(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out.push_back(word[i]);
            continue;
        }
        // Both digits must lie inside the word: "%41" has i + 2 = 2 below its size 3 and goes on,
        // while "%4" stops here.
        if (i + 2 >= word.size()) return std::nullopt;
        const int hi = hex_value(word[i + 1]);
        const int lo = hex_value(word[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "%C3" gives 12 * 16 + 3 = 195, the byte 0xC3.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    // Checked on the whole result, since one percent form may be only part of a letter: "%C3%B1"
    // is valid together, "%C3" alone is not.
    if (!utf8::is_valid(out)) return std::nullopt;
    return out;
}

Status decode(const json& body, LeaderboardRequest& out) {
    if (Status s = require_object(body); !s.ok()) return s;
    out = LeaderboardRequest{};
    if (Status s = required_text(body, "StatisticName", "StatisticName", 128, TextRule::kName,
                                 out.StatisticName);
        !s.ok()) {
        return s;
    }
    if (Status s = required_number(body, "MaxResultsCount", "MaxResultsCount", out.MaxResultsCount);
        !s.ok()) {
        return s;
    }
    // Runs after the value is stored, so a refused count such as 101 stays in `out`.
    if (out.MaxResultsCount < 1 || out.MaxResultsCount > 100) {
        return field_error("MaxResultsCount", "must be from 1 to 100");
    }
    return text_field(body, "CharacterId", "CharacterId", kMaxIdBytes, TextRule::kName,
                      out.CharacterId);
}

json to_json(const LeaderboardRequest& request) {
    json body = {{"StatisticName", request.StatisticName},
                 {"MaxResultsCount", request.MaxResultsCount}};
    if (request.CharacterId) body["CharacterId"] = *request.CharacterId;
    return body;
}

// ConsumeCount has no upper bound here beyond int64; comparing it with the uses an item has left
// is the caller's work.
Status decode(const json& body, ConsumeItemRequest& out) {
    if (Status s = require_object(body); !s.ok()) return s;
    if (Status s = required_text(body, "ItemInstanceId", "ItemInstanceId", kMaxIdBytes,
                                 TextRule::kName, out.ItemInstanceId);
        !s.ok()) {
        return s;
    }
    if (Status s = required_number(body, "ConsumeCount", "ConsumeCount", out.ConsumeCount);
        !s.ok()) {
        return s;
    }
    if (out.ConsumeCount < 1) return field_error("ConsumeCount", "must be 1 or more");
    return Status::success();
}

json to_json(const InventoryItem& item) {
    return {{"DisplayName", item.DisplayName},
            {"ItemInstanceId", item.ItemInstanceId},
            {"ItemId", item.DisplayName},
            {"RemainingUses", item.RemainingUses}};
}

json to_json(const std::vector<InventoryItem>& items) {
    // Starts as an array, so an empty inventory is written as [] and not as null, which a
    // default-made json would give.
    json list = json::array();
    for (const auto& item : items) list.push_back(to_json(item));
    return list;
}

// The outer EntityToken is an object that holds the token text under the same key, so a reader
// must go down two levels to reach it.
json to_json(const LoginAnswer& answer) {
    return {{"EntityToken",
             {{"EntityToken", answer.EntityToken}, {"TokenExpiration", answer.TokenExpiration}}},
            {"OlvarId", answer.OlvarId},
            {"NewlyCreated", answer.NewlyCreated},
            {"InfoResultPayload",
             {{"UserInventory", to_json(answer.UserInventory)},
              {"location", {{"country", answer.country}}}}}};
}

// The tree form of the leaderboard. A field added or renamed here must be changed in
// leaderboard_answer_text as well, or the two answers will differ.
json leaderboard_data(const std::vector<LeaderboardEntry>& entries) {
    json list = json::array();
    for (const auto& e : entries) {
        list.push_back({{"Position", e.Position},
                        {"DisplayName", e.DisplayName},
                        {"StatValue", e.StatValue},
                        {"Profile", {{"PlayerId", e.PlayerId}}}});
    }
    return {{"Leaderboard", std::move(list)}};
}

namespace {

// Appends `text` as a JSON string the way the JSON library writes one: the quote, the backslash
// and control characters escaped (\b \f \n \r \t, others as \u00XX), everything else as it is.
void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        // With a signed char, the bytes of letters such as "ñ" would be negative and fall under
        // the c < 0x20 test below; as unsigned they stay 0x80 and up and are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0x0F]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

}  // namespace

std::string leaderboard_answer_text(const std::vector<LeaderboardEntry>& entries) {
    // Keys in the order the JSON library writes them (sorted), so both forms are the same text.
    std::string out = R"({"code":200,"data":{"Leaderboard":[)";
    // A guess at the usual size of one entry plus the closing text, to avoid repeated growth;
    // longer names only cost another allocation.
    out.reserve(out.size() + entries.size() * 110 + 32);
    bool first = true;
    for (const auto& e : entries) {
        if (!first) out.push_back(',');
        first = false;
        out += R"({"DisplayName":)";
        // The library is called only for a name with broken UTF-8. Its default error handler would
        // throw on such a name, so the replacing one is asked for explicitly; that call writes the
        // quotes as well.
        if (utf8::is_valid(e.DisplayName)) {
            append_json_string(out, e.DisplayName);
        } else {
            out += json(e.DisplayName).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        out += R"(,"Position":)";
        out += std::to_string(e.Position);
        out += R"(,"Profile":{"PlayerId":)";
        append_json_string(out, e.PlayerId);
        out += R"(},"StatValue":)";
        out += std::to_string(e.StatValue);
        out.push_back('}');
    }
    out += R"(]},"status":"OK"})";
    return out;
}

// No result means no FunctionResult key at all, while an empty text as result is still written, so
// a reader can tell the two apart.
json cloud_script_data(std::string_view function_name, const std::optional<std::string>& result) {
    json data = {{"FunctionName", function_name}};
    if (result) data["FunctionResult"] = *result;
    return data;
}

json success(json data, int code, std::string_view status) {
    return {{"code", code}, {"status", status}, {"data", std::move(data)}};
}

// Carries no `data` key, and success carries no `error`, so a reader can tell the envelopes apart
// by their keys as well as by the code.
json failure(int code, std::string_view status, std::string_view error, std::string_view message) {
    return {{"code", code}, {"status", status}, {"error", error}, {"errorMessage", message}};
}

}  // namespace lumenta::backend_calls
