#pragma once

#include <cstdint>

namespace lumenta {

enum class TouchPhase { kBegan, kMoved, kEnded, kCancelled };
const char* to_string(TouchPhase phase);

// One touch phase in content units. `id` tells concurrent fingers apart; `x_start`/`y_start`
// are where this touch began.
struct TouchEvent {
    std::int64_t id = 0;
    TouchPhase phase = TouchPhase::kBegan;
    float x = 0;
    float y = 0;
    float x_start = 0;
    float y_start = 0;
};

}  // namespace lumenta
