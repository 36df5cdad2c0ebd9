// The backend's answers are outside input: the fuzzer's bytes answer the client's sign-in,
// the game services' login, an item use, an inventory read and a cloud call. Nothing may
// crash, and the account must stay consistent (counts of items never read past the record).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "account/account.h"
#include "base/memory_file_system.h"
#include "net/fake_http_client.h"
#include "services/event_dispatcher.h"

namespace {

using namespace lumenta;

void answer_all(FakeHttpClient& http, const std::string& body, int status) {
    for (const RequestId id : http.pending()) http.answer(id, status, body);
    http.deliver();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MemoryFileSystem files;
    SavedData saved(files, "/docs");
    EventDispatcher events;
    PrivacyFlags privacy(saved);
    FakeHttpClient http;
    Random random(1);
    std::ostringstream log;
    std::vector<std::function<void()>> timers;
    Account account(Account::Deps{
        .saved = saved,
        .events = events,
        .privacy = privacy,
        .http = &http,
        .random = random,
        .log = log,
        .title_id = "4C554D",
        .timeout = std::chrono::milliseconds(1000),
        .user_names = {"Sunny"},
        .platformSubtype = "other",
        .device_id = "d",
        .android_api_level = 0,
        .app_version = "1",
        .after = [&timers](double,
                           std::function<void()> work) { timers.push_back(std::move(work)); },
        .start_secondary = {},
        .log_event = {},
        .platform = {},
    });
    account.startBackend();
    account.set_endpoint("http://127.0.0.1:9");
    // The first byte picks the status; the rest is the body of every answer.
    const int status = size > 0 && (data[0] & 1) != 0 ? 200 : 500;
    answer_all(http, text, status);
    account.backEndUseConsumable("reveal");
    account.backEndGetUserIventory();
    if (GameServices* services = account.gameServices()) {
        services->executeCloudScript("retrieveDef", {{"ln", "en"}, {"word", "cat"}});
    }
    answer_all(http, text, status);
    answer_all(http, text, status);
    (void)account.getUserVgood("reveal");
    (void)account.getDisplayName();
    return 0;
}
