#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

// The REST calls of the game backend as typed values with their JSON forms. The game sends the
// requests and reads the answers; the server reads the requests and writes the answers. Every
// decoder checks every field it knows: a missing field or a wrong type gives an
// invalid_argument status whose message starts with the field's name (such as
// "CustomId: missing"); fields it does not know are ignored.
namespace lumenta::backend_calls {

inline constexpr std::string_view kLoginWithCustomId = "/Client/LoginWithCustomID";
inline constexpr std::string_view kLoginWithIosDeviceId = "/Client/LoginWithIOSDeviceID";
inline constexpr std::string_view kLoginWithAndroidDeviceId = "/Client/LoginWithAndroidDeviceID";
inline constexpr std::string_view kUpdateDisplayName = "/Client/UpdateUserTitleDisplayName";
inline constexpr std::string_view kExecuteCloudScript = "/Client/ExecuteCloudScript";
inline constexpr std::string_view kGetLeaderboardAroundPlayer =
    "/Client/GetLeaderboardAroundPlayer";
inline constexpr std::string_view kGetUserInventory = "/Client/GetUserInventory";
inline constexpr std::string_view kConsumeItem = "/Client/ConsumeItem";
// The header that carries the entity token of the last login.
inline constexpr std::string_view kTokenHeader = "X-Authorization";

inline constexpr std::string_view kUpdateScore = "updateScore2";
inline constexpr std::string_view kRetrieveDefinition = "retrieveDef";

// --- Requests ---------------------------------------------------------------------------------

enum class LoginKind { kCustomId, kIosDeviceId, kAndroidDeviceId };

// The login kind of a login path; none for other paths.
std::optional<LoginKind> login_kind_of_path(std::string_view path);

// The three logins: `CustomId`, `DeviceId` or `AndroidDeviceId` (by kind) as `id`; `TitleId`;
// `CreateAccount` (false when absent); `OS` of the Android login (a number, optional).
struct LoginRequest {
    LoginKind kind = LoginKind::kCustomId;
    std::string id;
    std::string TitleId;
    bool CreateAccount = false;
    std::optional<double> OS;
    friend bool operator==(const LoginRequest&, const LoginRequest&) = default;
};
Status decode(const nlohmann::json& body, LoginKind kind, LoginRequest& out);
nlohmann::json to_json(const LoginRequest& request);

struct DisplayNameRequest {
    std::string DisplayName;
};
Status decode(const nlohmann::json& body, DisplayNameRequest& out);

// `FunctionName`, and `FunctionParameter` that must be an object with the object `value1`
// (the function's arguments, read by the decoders below); the other fields the game sends
// (`RevisionSelection`, `GeneratePlayStreamEvent`) are checked for their type when present.
struct CloudScriptRequest {
    std::string FunctionName;
};
Status decode(const nlohmann::json& body, CloudScriptRequest& out);

// Arguments of "updateScore2", read from the whole cloud-script body. `score` must be a whole
// number (a number with a fraction is refused).
struct UpdateScoreArguments {
    std::string leaderboard;
    std::int64_t score = 0;
};
Status decode(const nlohmann::json& body, UpdateScoreArguments& out);

// Arguments of "retrieveDef", read from the whole cloud-script body: `ln` and `word`, with
// the word's percent forms decoded.
struct DefinitionArguments {
    std::string ln;
    std::string word;
};
Status decode(const nlohmann::json& body, DefinitionArguments& out);

// The cloud-script body of a call, as the game sends it.
nlohmann::json cloud_script_body(std::string_view function_name, nlohmann::json arguments);

// The word as "retrieveDef" is sent it: every "ñ", "á", "é", "í", "ó" and "ú" (lower case,
// precomposed) becomes the percent forms of its two UTF-8 bytes, in upper-case hexadecimal
// ("ñ" is "%C3%B1"). Every other character, capitals and other accented letters included,
// stays as it is. decode_percent_forms gives the word back.
std::string cleanWord(std::string_view word);

// The word with every "%XX" (two hexadecimal digits of either case) turned into its byte; none
// when a "%" is not followed by two hexadecimal digits or the result is not valid UTF-8.
std::optional<std::string> decode_percent_forms(std::string_view word);

struct LeaderboardRequest {
    std::string StatisticName;
    std::int64_t MaxResultsCount = 0;  // 1 to 100
    std::optional<std::string> CharacterId;
};
Status decode(const nlohmann::json& body, LeaderboardRequest& out);
nlohmann::json to_json(const LeaderboardRequest& request);

struct ConsumeItemRequest {
    std::string ItemInstanceId;
    std::int64_t ConsumeCount = 0;  // 1 and up
};
Status decode(const nlohmann::json& body, ConsumeItemRequest& out);

// --- Answers ----------------------------------------------------------------------------------

struct InventoryItem {
    std::string DisplayName;
    std::string ItemInstanceId;
    std::int64_t RemainingUses = 0;
    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};
nlohmann::json to_json(const InventoryItem& item);
nlohmann::json to_json(const std::vector<InventoryItem>& items);

// `data` of a login: `EntityToken` {`EntityToken`, `TokenExpiration`}, `OlvarId`,
// `NewlyCreated`, `InfoResultPayload` {`UserInventory`, `location` {`country`}}.
struct LoginAnswer {
    std::string EntityToken;
    std::string TokenExpiration;  // ISO 8601, UTC
    std::string OlvarId;
    bool NewlyCreated = false;
    std::vector<InventoryItem> UserInventory;
    std::string country;
};
nlohmann::json to_json(const LoginAnswer& answer);

struct LeaderboardEntry {
    std::int64_t Position = 0;
    std::string DisplayName;
    std::int64_t StatValue = 0;
    std::string PlayerId;
    friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;
};
// `data` of the leaderboard call: {`Leaderboard`: [{`Position`, `DisplayName`, `StatValue`,
// `Profile` {`PlayerId`}}...]}.
nlohmann::json leaderboard_data(const std::vector<LeaderboardEntry>& entries);

// The whole success answer of the leaderboard call as JSON text, written straight from the
// entries (the same text as success(leaderboard_data(entries)).dump(), without building a JSON
// tree: this answer is the server's hottest path). Invalid UTF-8 in a name is replaced by
// U+FFFD.
std::string leaderboard_answer_text(const std::vector<LeaderboardEntry>& entries);

// `data` of a cloud-script call: {`FunctionName`, [`FunctionResult`]}.
nlohmann::json cloud_script_data(std::string_view function_name,
                                 const std::optional<std::string>& result);

// The answer envelopes: {"code":200,"status":"OK","data":...} and
// {"code":C,"status":S,"error":E,"errorMessage":M}.
nlohmann::json success(nlohmann::json data, int code = 200, std::string_view status = "OK");
nlohmann::json failure(int code, std::string_view status, std::string_view error,
                       std::string_view message);

}  // namespace lumenta::backend_calls
