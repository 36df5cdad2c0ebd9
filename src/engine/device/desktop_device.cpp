/*
 * Answers questions about a desktop computer from SDL, environment variables, the machine id file
 * and the network interfaces. The language and the device id are worked out once, in the
 * constructor. Dark mode and network state are looked up at each call, after the options that can
 * override them.
 */
#include "engine/device/desktop_device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace lumenta {
namespace {

// Takes the leading letters of a locale tag: "en_US.UTF-8" gives "en", while "C" is too short and
// gives "".
std::string two_letters(std::string_view tag) {
    std::string out;
    for (char c : tag) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out.size() >= 2 ? out.substr(0, 2) : "";
}

std::string system_language() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string lang = locales[0].language != nullptr ? two_letters(locales[0].language) : "";
        // The caller owns the array from SDL, and `lang` already holds its own copy of the text.
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var); v != nullptr) {
            const std::string lang = two_letters(v);
            if (!lang.empty() && lang != "c") return lang;
        }
    }
    return "en";
}

// A stable id for this computer that does not expose the machine id itself.
std::string stable_device_id() {
    std::ifstream in("/etc/machine-id");
    std::string machine;
    std::getline(in, machine);
    // The prefix and both constants shape the result, so changing any of them gives every computer
    // a new id.
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : "lumenta:" + machine) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Takes four bits at a time from the top, shifting by 60 down to 0, so leading zeros stay and
    // the id has 16 digits.
    for (int i = 0; i < 16; ++i) id.push_back(hex[(h >> (60 - 4 * i)) & 0xF]);
    return id;
}

}  // namespace

DesktopDevice::DesktopDevice(Options options)
    : options_(std::move(options)), language_(system_language()), device_id_(stable_device_id()) {}

bool DesktopDevice::system_dark_mode() const {
    if (options_.dark_override) return *options_.dark_override;
    if (const char* theme = std::getenv("GTK_THEME"); theme != nullptr) {
        return std::string_view(theme).find(":dark") != std::string_view::npos;
    }
    return false;
}

std::optional<bool> DesktopDevice::network_reachable() const {
    if (options_.offline) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    bool up = false;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // Loopback is skipped since it is normally up even without a network.
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0) up = true;
    }
    freeifaddrs(list);
    return up;
}

}  // namespace lumenta
