/*
 * Checks how PrivacyFlags turns a country into privacy flags and stores them through SavedData,
 * using an in-memory savedData.json. The run-time copies are separate from the saved table: they
 * hold defaults until set_flags runs, which fills them and writes the file once. Further set_flags
 * calls in the same run are refused, while childDirected works without set_flags.
 */
#include "services/privacy_flags.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/memory_file_system.h"
#include "services/saved_value_printer.h"

namespace lumenta {
namespace {

using nlohmann::json;

const std::filesystem::path kFlagsFile = "/docs/savedData.json";

TEST(PrivacyFlagsTest, RunTimeCopiesHoldTheirDefaultsUntilTheFlagsAreSet) {
    MemoryFileSystem files;
    // Each saved value is the opposite of the default expected below, so loading the file into the
    // copies too early would fail the test.
    files.put(kFlagsFile, R"({"targetedAds":0,"doNotSell":1,"subjectToGDPR":1})");
    SavedData saved(files, "/docs");
    const PrivacyFlags flags(saved);
    EXPECT_FALSE(flags.flags_set());
    EXPECT_EQ(flags.targetedAds(), 1);
    EXPECT_EQ(flags.doNotSell(), 0);
    EXPECT_EQ(flags.subjectToGDPR(), 0);
    EXPECT_EQ(flags.subjectToCOPPA(), 0);
}

TEST(PrivacyFlagsTest, TheCountryDecidesTheFlagsAndDefaults) {
    struct Case {
        const char* name;
        std::optional<std::string_view> country;
        const char* saved_before;
        int gdpr, coppa, targeted_ads, do_not_sell;
        const char* file_after;
    };
    // The country decides both subjectTo flags outright, while the other choices are filled in
    // only when none is saved. In the last row FR turns a saved subjectToGDPR of 0 into 1, yet
    // targetedAds stays 1, although DE with an empty table gives 0.
    const Case cases[] = {
        {"no location", std::nullopt, "{}", 0, 0, 1, 0,
         R"({"subjectToGDPR":0,"subjectToCOPPA":0,"doNotSell":0,"childDirected":0,"targetedAds":1,"version":"24.09.02"})"},
        {"EU country", "DE", "{}", 1, 0, 0, 0,
         R"({"subjectToGDPR":1,"subjectToCOPPA":0,"doNotSell":0,"childDirected":0,"targetedAds":0,"version":"24.09.02"})"},
        {"UK", "GB", "{}", 1, 0, 0, 0,
         R"({"subjectToGDPR":1,"subjectToCOPPA":0,"doNotSell":0,"childDirected":0,"targetedAds":0,"version":"24.09.02"})"},
        {"US", "US", "{}", 0, 1, 1, 0,
         R"({"subjectToGDPR":0,"subjectToCOPPA":1,"doNotSell":0,"childDirected":0,"targetedAds":1,"version":"24.09.02"})"},
        {"choices already saved are kept", "FR",
         R"({"targetedAds":1,"doNotSell":1,"childDirected":1,"subjectToGDPR":0,"version":"1.0"})",
         1, 0, 1, 1,
         R"({"subjectToGDPR":1,"subjectToCOPPA":0,"doNotSell":1,"childDirected":1,"targetedAds":1,"version":"24.09.02"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        files.put(kFlagsFile, c.saved_before);
        SavedData saved(files, "/docs");
        PrivacyFlags flags(saved);

        EXPECT_TRUE(flags.set_flags(c.country, "24.09.02"));
        EXPECT_EQ(flags.subjectToGDPR(), c.gdpr);
        EXPECT_EQ(flags.subjectToCOPPA(), c.coppa);
        EXPECT_EQ(flags.targetedAds(), c.targeted_ads);
        EXPECT_EQ(flags.doNotSell(), c.do_not_sell);
        // Both sides are parsed, so key order and spacing in the file don't matter.
        EXPECT_EQ(json::parse(*files.contents(kFlagsFile)), json::parse(c.file_after));
        // All six keys must go out in one write; the put above is not counted.
        EXPECT_EQ(files.writes(kFlagsFile), 1u);
    }
}

TEST(PrivacyFlagsTest, ASecondCallInARunDoesNothing) {
    MemoryFileSystem files;
    SavedData saved(files, "/docs");
    PrivacyFlags flags(saved);
    ASSERT_TRUE(flags.set_flags(std::nullopt, "24.09.02"));
    const std::string file = *files.contents(kFlagsFile);

    // Country and version both differ from the first call, so any effect would show in the flags
    // or in the file.
    EXPECT_FALSE(flags.set_flags("IT", "24.09.03"));
    EXPECT_EQ(flags.subjectToGDPR(), 0);
    EXPECT_EQ(flags.targetedAds(), 1);
    EXPECT_EQ(files.contents(kFlagsFile), file);
    EXPECT_EQ(files.writes(kFlagsFile), 1u);
}

TEST(PrivacyFlagsTest, ChildDirectedSavesAValueOrReturnsTheSavedOne) {
    MemoryFileSystem files;
    SavedData saved(files, "/docs");
    PrivacyFlags flags(saved);
    // None means never saved, which differs from a saved 0.
    EXPECT_EQ(flags.childDirected(), std::nullopt);
    EXPECT_EQ(flags.childDirected(1), SavedValue(1));
    EXPECT_EQ(flags.childDirected(), SavedValue(1));
    EXPECT_EQ(json::parse(*files.contents(kFlagsFile)), json::parse(R"({"childDirected":1})"));
}

}  // namespace
}  // namespace lumenta
