#pragma once

namespace lumenta {

// The shape of the screen, which chooses the screens' layouts: a phone held upright (at least
// 3 : 2 tall), a tablet held upright (taller than wide, less than 3 : 2), or anything wider
// than tall (a desktop window, a tablet or phone on its side).
enum class ScreenForm { kPortrait, kTablet, kLandscape };
// "portrait", "tablet" or "landscape".
const char* to_string(ScreenForm form);

// The logical area every screen is laid out in, and how it maps onto the screen's pixels.
// The nominal area is 320 wide when the screen is taller than 3 : 2 (otherwise 480 / r rounded
// up) and 480 high when it is less tall than 3 : 2 (otherwise 320 * r rounded up), r being
// the portrait aspect ratio. It is scaled to fit the screen whole (letterbox), centred
// horizontally and aligned to the top; `visible_width` / `visible_height` (W and H) are the
// content units the whole screen shows.
struct ContentArea {
    int width = 320;
    int height = 480;
    float scale = 1;     // Screen pixels per content unit.
    float offset_x = 0;  // Screen pixels from the screen's left edge to content x = 0.
    float offset_y = 0;  // Screen pixels from the screen's top edge to content y = 0.
    float visible_width = 320;
    float visible_height = 480;
    float safe_top = 0;  // Content y of the top edge of the screen's safe area.

    // REQUIRES: pixel sizes > 0. `safe_top_pixels` is the safe area's top inset in pixels.
    static ContentArea for_screen(int pixel_width, int pixel_height, int safe_top_pixels = 0);

    // Screen pixels to content units and back.
    float to_content_x(float px) const { return (px - offset_x) / scale; }
    float to_content_y(float py) const { return (py - offset_y) / scale; }
    float to_pixel_x(float cx) const { return cx * scale + offset_x; }
    float to_pixel_y(float cy) const { return cy * scale + offset_y; }
    // The screen's shape, from its visible width and height.
    ScreenForm form() const;
    // Whether pictures with the "@2x" suffix are used.
    bool uses_2x_images() const { return scale >= 1.5F; }
};

}  // namespace lumenta
