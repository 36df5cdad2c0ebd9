#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/app_harness.h"

namespace lumenta::testing {

// The whole app headless (the app harness) with saved data given up front, started and waited
// until the menu shows.
class MenuApp final {
  public:
    struct Setup {
        // The saved data to start from (written to "savedData.json" before the start).
        nlohmann::json saved = nlohmann::json::object();
        bool system_dark = false;
        std::optional<bool> reachable = true;
        int api_level = 0;
    };

    explicit MenuApp(Setup setup);
    MenuApp() : MenuApp(Setup{}) {}

    ReplacingFileSystem& files() { return h_.files(); }
    FakeDevice& device() { return h_.device(); }
    Engine& engine() { return h_.engine(); }
    Globals& utils() { return h_.utils(); }

    void run(const std::string& line) { h_.run(line); }
    void tap(const std::string& id, int ms = 600) { h_.tap(id, ms); }
    nlohmann::json dump() { return h_.dump(); }
    nlohmann::json state() { return h_.state(); }
    nlohmann::json overlay() { return h_.overlay(); }
    std::string log() const { return h_.log(); }
    std::string errors() const { return h_.errors(); }

  private:
    static AppSetup app_setup(const Setup& setup);
    AppHarness h_;
};

}  // namespace lumenta::testing
