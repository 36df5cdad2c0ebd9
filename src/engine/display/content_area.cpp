#include "engine/display/content_area.h"

#include <algorithm>
#include <cmath>

namespace lumenta {

const char* to_string(ScreenForm form) {
    switch (form) {
        case ScreenForm::kPortrait:
            return "portrait";
        case ScreenForm::kTablet:
            return "tablet";
        case ScreenForm::kLandscape:
            return "landscape";
    }
    return "portrait";
}

ScreenForm ContentArea::form() const {
    // A hair of slack: a 2 : 3 screen's visible area can come out a rounding error short.
    constexpr float kSlack = 0.01F;
    if (2 * visible_height >= 3 * visible_width - kSlack) return ScreenForm::kPortrait;
    if (visible_height >= visible_width) return ScreenForm::kTablet;
    return ScreenForm::kLandscape;
}

ContentArea ContentArea::for_screen(int pixel_width, int pixel_height, int safe_top_pixels) {
    ContentArea a;
    const int pw = std::max(1, pixel_width);
    const int ph = std::max(1, pixel_height);
    // Compare in integers: 2 * ph against 3 * pw decides r against 1.5 without rounding.
    const long long lhs = 2LL * ph;
    const long long rhs = 3LL * pw;
    const double r = static_cast<double>(ph) / pw;
    // Round up, but forgive the last bits of floating error (480 / (4/3) is 360, not 361).
    const auto ceil_exact = [](double v) { return static_cast<int>(std::ceil(v - 1e-9)); };
    a.width = lhs > rhs ? 320 : ceil_exact(480.0 / r);
    a.height = lhs < rhs ? 480 : ceil_exact(320.0 * r);
    a.scale = std::min(static_cast<float>(pw) / static_cast<float>(a.width),
                       static_cast<float>(ph) / static_cast<float>(a.height));
    a.offset_x = (static_cast<float>(pw) - static_cast<float>(a.width) * a.scale) / 2;
    a.offset_y = 0;
    a.visible_width = static_cast<float>(pw) / a.scale;
    a.visible_height = static_cast<float>(ph) / a.scale;
    a.safe_top = static_cast<float>(std::max(0, safe_top_pixels)) / a.scale;
    return a;
}

}  // namespace lumenta
