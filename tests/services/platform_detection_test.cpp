/*
 * Checks detect_platform against a table of facts and the platform, subtype and vendor they should
 * give. Each row goes through the same three comparisons, so a new rule is covered by adding a
 * row. Several rows hold facts that pull in different directions, which pins the order in which
 * the rules win as well as their results.
 */
#include "services/platform_detection.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(PlatformDetectionTest, FollowsTheInstallerTable) {
    struct Case {
        const char* name;
        PlatformFacts facts;
        const char* platform;
        const char* subtype;
        const char* vendor;
    };
    using Os = OperatingSystem;
    // Rows with two competing facts show the precedence. With the build text "amazon", the
    // installers com.huawei.gamebox and com.android.vending still win, while
    // com.sec.android.app.samsungapps loses and the result is amazon. The final flag overrides
    // platform and subtype but not the vendor, so the Android simulator row still reports
    // com.android.vending.
    const Case cases[] = {
        {"iOS", {Os::kIos, "", "", false}, "ios", "ios", "none"},
        {"iOS ignores an installer",
         {Os::kIos, "com.android.vending", "amazon", false},
         "ios",
         "ios",
         "none"},
        {"desktop", {Os::kDesktop, "", "", false}, "other", "other", "none"},
        {"Huawei market",
         {Os::kAndroid, "com.huawei.appmarket", "", false},
         "other",
         "huawei",
         "com.huawei.appmarket"},
        {"Huawei game box",
         {Os::kAndroid, "com.huawei.gamebox", "amazon", false},
         "other",
         "huawei",
         "com.huawei.gamebox"},
        {"Google Play",
         {Os::kAndroid, "com.android.vending", "", false},
         "google",
         "google",
         "com.android.vending"},
        {"Amazon build from Google Play",
         {Os::kAndroid, "com.android.vending", "amazon", false},
         "google",
         "google",
         "com.android.vending"},
        {"Aptoide",
         {Os::kAndroid, "cm.aptoide.pt", "", false},
         "other",
         "aptoide",
         "cm.aptoide.pt"},
        {"Amazon store",
         {Os::kAndroid, "com.amazon.venezia", "", false},
         "amazon",
         "amazon",
         "com.amazon.venezia"},
        {"Amazon build sideloaded",
         {Os::kAndroid, "org.fdroid.fdroid", "amazon", false},
         "amazon",
         "amazon",
         "org.fdroid.fdroid"},
        {"Amazon build from Samsung",
         {Os::kAndroid, "com.sec.android.app.samsungapps", "amazon", false},
         "amazon",
         "amazon",
         "com.sec.android.app.samsungapps"},
        {"Samsung",
         {Os::kAndroid, "com.sec.android.app.samsungapps", "", false},
         "other",
         "samsung",
         "com.sec.android.app.samsungapps"},
        {"unknown store",
         {Os::kAndroid, "org.fdroid.fdroid", "", false},
         "other",
         "other",
         "org.fdroid.fdroid"},
        {"no installer", {Os::kAndroid, "", "", false}, "other", "other", "none"},
        {"simulator on desktop", {Os::kDesktop, "", "", true}, "simulator", "simulator", "none"},
        {"simulator as Android",
         {Os::kAndroid, "com.android.vending", "", true},
         "simulator",
         "simulator",
         "com.android.vending"},
    };
    for (const Case& c : cases) {
        // Puts the row's name into failure messages; the checks below are shared by all rows, and
        // EXPECT lets the loop go on after a failure.
        SCOPED_TRACE(c.name);
        const PlatformIdentity id = detect_platform(c.facts);
        EXPECT_EQ(id.platform, c.platform);
        EXPECT_EQ(id.platformSubtype, c.subtype);
        EXPECT_EQ(id.vendor, c.vendor);
    }
}

}  // namespace
}  // namespace lumenta
