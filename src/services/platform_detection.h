#pragma once

#include <string>
#include <string_view>

// Which store platform the app runs on, worked out from plain facts about the device, so that
// the choice can be tested without one.
namespace lumenta {

// The texts of the store platforms and their finer subtypes.
namespace platform_text {
inline constexpr std::string_view kIos = "ios";
inline constexpr std::string_view kGoogle = "google";
inline constexpr std::string_view kAmazon = "amazon";
inline constexpr std::string_view kOther = "other";
inline constexpr std::string_view kSimulator = "simulator";
// Subtypes beyond the platform texts above.
inline constexpr std::string_view kHuawei = "huawei";
inline constexpr std::string_view kAptoide = "aptoide";
inline constexpr std::string_view kSamsung = "samsung";

// The vendor before any installer is known.
inline constexpr std::string_view kNoVendor = "none";
// The vendor that start-up sets on iOS.
inline constexpr std::string_view kAppleStoreVendor = "com.apple.store";
// Installer package names of the Android stores that the detection tells apart.
inline constexpr std::string_view kHuaweiAppMarket = "com.huawei.appmarket";
inline constexpr std::string_view kHuaweiGameBox = "com.huawei.gamebox";
inline constexpr std::string_view kGooglePlayStore = "com.android.vending";
inline constexpr std::string_view kAptoideStore = "cm.aptoide.pt";
inline constexpr std::string_view kAmazonAppStore = "com.amazon.venezia";
inline constexpr std::string_view kSamsungStore = "com.sec.android.app.samsungapps";
// The build target store that makes an Android build an Amazon one.
inline constexpr std::string_view kAmazonTargetStore = "amazon";
}  // namespace platform_text

enum class OperatingSystem { kIos, kAndroid, kDesktop };

// What the detection is told about the device and the build.
struct PlatformFacts {
    OperatingSystem os = OperatingSystem::kDesktop;
    // Package name of the store app that installed the game (Android); may be empty.
    std::string installer;
    // The store this build was made for, e.g. "amazon"; may be empty.
    std::string target_store;
    // A developer run (the development simulator).
    bool simulator = false;
};

// The outcome, in the texts the rest of the app compares against.
struct PlatformIdentity {
    std::string_view platform;         // one of the five platform texts
    std::string_view platformSubtype;  // a platform text or a subtype text
    std::string vendor;                // the installer, "none" when not known
};

// iOS gives "ios"/"ios" and a desktop build "other"/"other", both with the vendor "none". On
// Android the vendor is the installer, and the installer picks the pair: the Huawei stores
// "other"/"huawei", Google Play "google"/"google", Aptoide "other"/"aptoide", the Amazon store
// or an Amazon build "amazon"/"amazon", Samsung "other"/"samsung", anything else
// "other"/"other", the first matching of these in this order. A simulator run gives
// "simulator"/"simulator" whatever the device, keeping the vendor.
PlatformIdentity detect_platform(const PlatformFacts& facts);

}  // namespace lumenta
