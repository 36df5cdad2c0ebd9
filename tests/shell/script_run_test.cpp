// Scripts given on the command line, run by the whole app headless: bad ones end with a message
// and a failing exit status instead of running for ever or growing without bound.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/device/fake_device.h"
#include "shell/app.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run_script(const std::string& script) {
    testing::TempDir docs;
    CommandLine options;
    options.headless = true;
    options.docs = docs.path().string();
    options.resources = LUMENTA_RESOURCE_DIR;
    options.seed = 1;
    options.script = script;
    std::ostringstream out, err;
    App::Overrides overrides;
    overrides.device = std::make_unique<FakeDevice>();
    App app(options, out, err, std::move(overrides));
    const int status = app.run();
    return {status, out.str(), err.str()};
}

TEST(ScriptRun, AnEndlessLineStopsTheScript) {
    const Outcome r = run_script("/dev/zero");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script: line 1: longer than 65536 bytes"), std::string::npos) << r.err;
}

TEST(ScriptRun, AMissingScriptIsAnError) {
    const Outcome r = run_script("/nonexistent/script.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read the script"), std::string::npos) << r.err;
}

TEST(ScriptRun, HugeNumbersAreRefusedByLineAndLaterWaitsStillEnd) {
    testing::AppHarness h;
    h.start();
    h.run("wait 1e20");
    h.run("drag 1 2 3 4 999999999");
    h.run("wait 2600");
    EXPECT_EQ(h.dump()["scene"], "menu");
    EXPECT_NE(h.errors().find("script: line 1: wait: 1e20 is beyond 3600000 ms"), std::string::npos)
        << h.errors();
    EXPECT_NE(h.errors().find("script: line 2: drag: 999999999"), std::string::npos);
}

}  // namespace
}  // namespace lumenta
