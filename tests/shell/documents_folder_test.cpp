// The documents folder at start: one game owns it at a time, and what killed saves left there is
// cleared by the owner.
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

}  // namespace
}  // namespace lumenta
