#pragma once

#include "engine/assets/asset_catalog.h"
#include "engine/audio/sound_player.h"
#include "engine/device/device.h"
#include "engine/display/content_area.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "engine/widgets/text_input_focus.h"

namespace lumenta {

// What a screen (a scene, an overlay, a view of one) may use of the engine: the scene manager,
// the clock, text measurement, the pictures and sheets, sound, the content area, the keyboard
// focus, the stage's colour and the device facts. It holds references only and is cheap to
// copy; everything it names is owned by the composition root and outlives every screen.
struct ScreenContext {
    SceneManager& scenes;
    Scheduler& scheduler;
    TextMeasurer& text;
    AssetCatalog& assets;
    SoundPlayer& sound;
    // Changes in place when the screen is resized.
    const ContentArea& content;
    TextInputFocus& text_focus;
    Stage& stage;
    Device& device;
};

}  // namespace lumenta
