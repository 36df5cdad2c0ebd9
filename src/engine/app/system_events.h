#pragma once

#include <string>

namespace lumenta {

// What the operating system tells the app about its life.
enum class SystemEventType {
    kApplicationStart,
    kApplicationSuspend,
    kApplicationResume,
    kApplicationExit
};
const char* to_string(SystemEventType type);

struct SystemEvent {
    SystemEventType type = SystemEventType::kApplicationStart;
};

// A hardware key, by name: "back" (Backspace on desktop, the back button on Android),
// "escape", the arrows "left", "right", "up" and "down", "enter" and "space". Escape is a key
// of its own so that a screen can take it first (to cancel a half-made selection); what it
// leaves goes the way of "back".
struct KeyEvent {
    enum class Phase { kDown, kUp };
    std::string key;
    Phase phase = Phase::kDown;
    // A key held down sends its down phase again; arrows move on, other keys ignore it.
    bool repeat = false;
};

// The key names a backend or a script may send.
inline constexpr const char* kKeyNames[] = {"back", "escape", "left",  "right",
                                            "up",   "down",   "enter", "space"};

// The low-memory notice.
struct MemoryWarning {
    std::string source = "system";
};

}  // namespace lumenta
