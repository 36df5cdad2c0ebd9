/*
 * Turns device and build facts into a platform, a subtype and a vendor. The operating system picks
 * the branch, detect_android settles the Android stores, and the simulator override comes last.
 */
#include "services/platform_detection.h"

namespace lumenta {
namespace text = platform_text;

namespace {

PlatformIdentity detect_android(const PlatformFacts& facts) {
    const std::string_view installer = facts.installer;
    // This pair stands for any unmatched installer, and the branches that set only the subtype
    // keep the platform "other".
    PlatformIdentity id{text::kOther, text::kOther,
                        installer.empty() ? std::string(text::kNoVendor) : facts.installer};
    // Order matters: a build for "amazon" installed by "com.android.vending" becomes "google",
    // because the installer is tested before the target store.
    if (installer == text::kHuaweiAppMarket || installer == text::kHuaweiGameBox) {
        id.platformSubtype = text::kHuawei;
    } else if (installer == text::kGooglePlayStore) {
        id.platform = id.platformSubtype = text::kGoogle;
    } else if (installer == text::kAptoideStore) {
        id.platformSubtype = text::kAptoide;
    } else if (installer == text::kAmazonAppStore ||
               facts.target_store == text::kAmazonTargetStore) {
        id.platform = id.platformSubtype = text::kAmazon;
    } else if (installer == text::kSamsungStore) {
        id.platformSubtype = text::kSamsung;
    }
    return id;
}

}  // namespace

PlatformIdentity detect_platform(const PlatformFacts& facts) {
    PlatformIdentity id;
    switch (facts.os) {
        case OperatingSystem::kIos:
            id = {text::kIos, text::kIos, std::string(text::kNoVendor)};
            break;
        case OperatingSystem::kAndroid:
            id = detect_android(facts);
            break;
        case OperatingSystem::kDesktop:
            id = {text::kOther, text::kOther, std::string(text::kNoVendor)};
            break;
    }
    // Runs after the switch so that the vendor found there survives.
    if (facts.simulator) id.platform = id.platformSubtype = text::kSimulator;
    return id;
}

}  // namespace lumenta
