// Request bodies of the backend's REST calls as the server decodes them: any text must be
// refused with a message that names a field, or decode; never crash. What decodes as a login
// or a leaderboard request must decode the same after the game's encoding of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "protocol/backend_calls.h"

namespace calls = lumenta::backend_calls;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)calls::decode_percent_forms(text);
    const auto body = nlohmann::json::parse(text, nullptr, false);
    if (body.is_discarded()) return 0;
    for (const auto kind : {calls::LoginKind::kCustomId, calls::LoginKind::kIosDeviceId,
                            calls::LoginKind::kAndroidDeviceId}) {
        calls::LoginRequest login;
        const lumenta::Status s = calls::decode(body, kind, login);
        if (!s.ok() && s.message().find(':') == std::string::npos) std::abort();
        if (s.ok()) {
            calls::LoginRequest again;
            if (!calls::decode(calls::to_json(login), kind, again).ok() || !(again == login)) {
                std::abort();
            }
        }
    }
    calls::DisplayNameRequest name;
    (void)calls::decode(body, name);
    calls::CloudScriptRequest script;
    (void)calls::decode(body, script);
    calls::UpdateScoreArguments score;
    (void)calls::decode(body, score);
    calls::DefinitionArguments definition;
    (void)calls::decode(body, definition);
    calls::LeaderboardRequest board;
    if (calls::decode(body, board).ok()) {
        calls::LeaderboardRequest again;
        if (!calls::decode(calls::to_json(board), again).ok() ||
            again.StatisticName != board.StatisticName) {
            std::abort();
        }
    }
    calls::ConsumeItemRequest consume;
    (void)calls::decode(body, consume);
    return 0;
}
