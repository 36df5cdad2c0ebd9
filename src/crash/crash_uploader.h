#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <ostream>

#include "net/http_types.h"

namespace lumenta {

// Sends the crash reports that earlier runs left in the "crashes" folder to the backend, once
// per run, and removes each report the backend took. A report stays for the next start when
// it could not be sent: no answer (the backend is down), a server error, a refused token or too
// many requests. A report the backend refuses as such (any other 4xx), a file that is no
// report, and a report left half-written are removed, as no later start could send them. Event
// thread only.
class CrashUploader final {
  public:
    // Posts one report call body, signed as the player; `done` receives the outcome later.
    using Send = std::function<void(const nlohmann::json& body,
                                    std::function<void(const HttpResponse&)> done)>;

    // The most reports sent in one start; when more wait, the oldest beyond them are removed
    // (a run that crashes at every start says the same thing each time).
    static constexpr std::size_t kMaxPerStart = 10;

    struct Deps {
        std::filesystem::path documents;
        Send send;
        std::ostream& log;
    };

    explicit CrashUploader(Deps deps);
    ~CrashUploader();
    CrashUploader(const CrashUploader&) = delete;
    CrashUploader& operator=(const CrashUploader&) = delete;

    // Sends what waits, the first time it is called; later calls do nothing. A child-directed
    // player's reports are removed unsent: nothing about such a player leaves the device, and
    // a report kept would go out once the flag changed, with data of the time it was set.
    void send_pending(bool child_directed);

    bool done_once() const { return done_once_; }
    // Reports sent and not yet answered.
    std::size_t in_flight() const { return in_flight_; }

  private:
    void on_answer(const std::filesystem::path& file, const HttpResponse& response);
    void remove(const std::filesystem::path& file, const char* why);

    Deps deps_;
    bool done_once_ = false;
    std::size_t in_flight_ = 0;
    // Cleared when the uploader goes, so that a late answer does nothing.
    std::shared_ptr<CrashUploader*> alive_;
};

}  // namespace lumenta
