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

// A hardware key. The back key (Escape or Backspace on desktop, the back button on Android) is
// called "back".
struct KeyEvent {
    enum class Phase { kDown, kUp };
    std::string key;
    Phase phase = Phase::kDown;
};

// The low-memory notice.
struct MemoryWarning {
    std::string source = "system";
};

}  // namespace lumenta
