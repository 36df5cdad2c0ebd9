#include "engine/sdl/desktop_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace lumenta {
namespace {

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
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var); v != nullptr) {
            std::string lang = two_letters(v);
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
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : "lumenta:" + machine)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) id.push_back(hex[(h >> (60 - 4 * i)) & 0xF]);
    return id;
}

// The first line a fixed program prints, or none when it cannot run or takes too long. The
// program is started directly (no shell, no search path) with its output on a pipe.
std::optional<std::string> first_line_of(const char* const* argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    constexpr int kTimeoutMs = 300;
    constexpr std::size_t kMaxBytes = 256;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    bool finished = false;
    while (out.size() < kMaxBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[kMaxBytes];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            finished = n == 0;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out.substr(0, out.find('\n'));
}

bool contains_dark(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("dark") != std::string::npos;
}

// A desktop setting of the interface schema through the desktop's settings tool, or none.
std::optional<std::string> desktop_interface_setting(const char* key) {
    for (const char* tool : {"/usr/bin/gsettings", "/bin/gsettings"}) {
        if (access(tool, X_OK) != 0) continue;
        const char* const argv[] = {tool, "get", "org.gnome.desktop.interface", key, nullptr};
        return first_line_of(argv);
    }
    return std::nullopt;
}

// The desktop's colour-scheme preference: the GTK_THEME variable when set ("Adwaita:dark"),
// then the colour scheme ("'prefer-dark'"), then a dark theme name ("'Adwaita-dark'"); light
// when the desktop offers none of these.
bool desktop_prefers_dark() {
    if (const char* theme = std::getenv("GTK_THEME"); theme != nullptr) return contains_dark(theme);
    if (const auto scheme = desktop_interface_setting("color-scheme")) {
        if (contains_dark(*scheme)) return true;
        if (scheme->find("light") != std::string::npos) return false;
    }
    const auto theme = desktop_interface_setting("gtk-theme");
    return theme && contains_dark(*theme);
}

}  // namespace

DesktopDevice::DesktopDevice(Options options)
    : options_(std::move(options)), language_(system_language()), device_id_(stable_device_id()) {
    // The first answer is sought on a worker too, while the window opens; the first screen
    // waits for it a little at most (see system_dark_mode).
    if (!options_.dark_override) {
        dark_checked_ = std::chrono::steady_clock::now();
        dark_refresh_ = std::async(std::launch::async, desktop_prefers_dark);
    }
}

bool DesktopDevice::system_dark_mode() const {
    if (options_.dark_override) return *options_.dark_override;
    // Before the first answer the caller is choosing the first screen's colours: worth a short
    // wait so that a dark desktop does not see a light screen flash first. Later checks never
    // wait; they take the last answer and ask anew in the background.
    const auto wait = dark_waited_ ? std::chrono::milliseconds(0) : kFirstDarkModeWait;
    dark_waited_ = true;
    if (dark_refresh_.valid() && dark_refresh_.wait_for(wait) == std::future_status::ready) {
        dark_cache_ = dark_refresh_.get();
    }
    const auto now = std::chrono::steady_clock::now();
    if (!dark_refresh_.valid() && now - dark_checked_ >= kDarkModeFreshness) {
        dark_checked_ = now;
        dark_refresh_ = std::async(std::launch::async, desktop_prefers_dark);
    }
    return dark_cache_.value_or(false);
}

std::optional<bool> DesktopDevice::network_reachable() const {
    if (options_.offline) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    bool up = false;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0)
            up = true;
    }
    freeifaddrs(list);
    return up;
}

}  // namespace lumenta
