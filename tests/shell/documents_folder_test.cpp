// The documents folder: one game owns it at a time, what killed saves left there is cleared by
// the owner, and saves that fail are told to the player.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::TempDir;

TEST(DocumentsFolder, ASecondGameOnTheSameFolderRefusesToStart) {
    TempDir docs;
    {
        AppHarness first(720, 1280, docs.path().string());
        ASSERT_TRUE(first.app().ok());

        AppHarness second(720, 1280, docs.path().string());
        EXPECT_FALSE(second.app().ok());
        EXPECT_TRUE(second.app().documents_busy());
        EXPECT_NE(second.log().find("in use by another lumenta"), std::string::npos)
            << second.log();
        EXPECT_EQ(second.app().run(), 1);

        // The first one plays and saves as ever.
        first.start();
        first.run("wait 2100");
        EXPECT_TRUE(std::filesystem::exists(docs.path() / "savedData.json"));
    }
    AppHarness after(720, 1280, docs.path().string());
    EXPECT_TRUE(after.app().ok()) << "the folder is free once the first game has ended";
}

TEST(DocumentsFolder, TheOwnerClearsTemporariesThatKilledSavesLeft) {
    TempDir docs;
    std::ofstream(docs.path() / "savedData.json") << R"({"level_en":3})";
    std::ofstream(docs.path() / "savedData.json.tmp-00000000deadbeef") << R"({"lev)";
    AppHarness h(720, 1280, docs.path().string());
    ASSERT_TRUE(h.app().ok());
    EXPECT_FALSE(std::filesystem::exists(docs.path() / "savedData.json.tmp-00000000deadbeef"));
    EXPECT_TRUE(std::filesystem::exists(docs.path() / "savedData.json"));
}

TEST(DocumentsFolder, FailingSavesAreToldOnceAndSoIsTheirRecovery) {
    AppHarness h;
    h.device().language = "es";
    h.files().fail_writes = true;
    h.start();
    h.run("wait 1000");
    EXPECT_TRUE(h.dump()["overlay"].is_null()) << "the splash is left alone";
    h.run("wait 1700");
    const auto box = h.overlay();
    ASSERT_EQ(box["name"], "levelEnd") << h.dump();
    EXPECT_EQ(box["params"]["header"], "Información");
    EXPECT_EQ(box["params"]["subHeader"], h.utils().returnLocalString("savingFails"));
    EXPECT_NE(box["params"]["subHeader"].get<std::string>().find("guardar"), std::string::npos);
    h.tap("cancelMessage");
    EXPECT_TRUE(h.dump()["overlay"].is_null());

    // More failures in the same run say nothing more.
    h.utils().setValue("sound", 0, true);
    h.run("wait 600");
    EXPECT_TRUE(h.dump()["overlay"].is_null());

    // The next save that works says so, and wrote what waited in memory.
    h.files().fail_writes = false;
    h.utils().setValue("sound", 1, true);
    h.run("wait 600");
    EXPECT_EQ(h.overlay()["params"]["subHeader"], "Tu progreso vuelve a guardarse.");
    std::ifstream file(h.docs() / "savedData.json");
    const std::string saved((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(saved.find(R"("darkMode":0)"), std::string::npos) << saved;
}

}  // namespace
}  // namespace lumenta
