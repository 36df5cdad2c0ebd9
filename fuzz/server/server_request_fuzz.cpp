// Whole requests as the backend handles them, over a real SQLite store: the first byte picks
// the call (and whether the token of a signed-in player goes with it), the rest is the body.
// Every answer must be a JSON envelope with the HTTP status as its code. The same bytes are
// also read as a definitions file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/backend.h"
#include "server/tokens.h"

namespace {

using namespace lumenta::server;

struct World {
    std::unique_ptr<Store> store;
    ServerSettings settings;
    Definitions definitions;
    std::unique_ptr<Backend> backend;
    std::string token;
    std::filesystem::path dir;

    World() {
        dir = std::filesystem::temp_directory_path() /
              ("lumenta-fuzz-server-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (!open_store("sqlite:" + (dir / "fuzz.db").string() + "?sync=normal", store).ok()) {
            std::abort();
        }
        settings.per_address_limit = {};
        settings.per_player_limit = {};
        Definitions::LoadReport report;
        definitions.add_language("es", "a\xC3\xB1o\tPer\xC3\xADodo.\n", "es.tsv", report);
        backend = std::make_unique<Backend>(*store, settings, definitions, nullptr);
        if (!backend->start().ok()) std::abort();
        const auto login =
            backend->handle({"/Client/LoginWithCustomID",
                             R"({"CustomId":"fuzz","TitleId":"4C554D","CreateAccount":true})",
                             std::nullopt, "127.0.0.1"});
        token = nlohmann::json::parse(login.body)["data"]["EntityToken"]["EntityToken"];
    }
    ~World() {
        backend.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

constexpr const char* kPaths[] = {
    "/Client/LoginWithCustomID",
    "/Client/LoginWithIOSDeviceID",
    "/Client/LoginWithAndroidDeviceID",
    "/Client/UpdateUserTitleDisplayName",
    "/Client/ExecuteCloudScript",
    "/Client/GetLeaderboardAroundPlayer",
    "/Client/GetUserInventory",
    "/Client/ConsumeItem",
    "/api/v2/requests.json",
    "/Client/Unknown",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    BackendRequest request;
    request.path = kPaths[pick % std::size(kPaths)];
    request.body = body;
    if (pick & 0x80) request.token = world.token;
    request.address = "127.0.0.1";
    const BackendReply reply = world.backend->handle(request);
    const auto answer = nlohmann::json::parse(reply.body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) std::abort();
    if (reply.status != 201 && answer.value("code", 0) != reply.status) std::abort();

    Definitions definitions;
    Definitions::LoadReport report;
    definitions.add_language("xx", body, "xx.tsv", report);
    return 0;
}
