#include "helpers/navigation.h"

namespace lumenta {

void Navigation::changeScene(const std::string& name, SceneParams params) {
    scenes_->goto_scene(name, SceneEffect::fade(kChangeSceneFadeMs), std::move(params));
}

bool Navigation::onKeyEvent(const KeyEvent& event) {
    if (event.phase != KeyEvent::Phase::kDown) return false;
    // The screen on top sees the key first: the overlay when one is up (the scene below gets
    // no key while it is), else the scene.
    Scene* overlay = scenes_->overlay();
    Scene* top = overlay != nullptr ? overlay : scenes_->current();
    if (top != nullptr && event.key != "back" && top->key(event)) return true;
    if (event.key != "back" && event.key != "escape") return false;
    // An overlay on top takes the back key and closes as its cancel would; the scene below
    // stays where it is.
    if (overlay != nullptr && overlay->back_key()) return true;
    const auto previous = scenes_->previous();
    if (!previous) return false;
    const std::string& current = scenes_->current_name();
    if (current == scene_names::kSplash || current == scene_names::kMenu) return false;
    // The splash is never gone back to: a run started straight in a scene has it as the
    // previous one, and home is the menu.
    const std::string target =
        *previous == scene_names::kSplash ? std::string(scene_names::kMenu) : *previous;
    scenes_->goto_scene(target, SceneEffect::none());
    return true;
}

void Navigation::onMemoryWaring(const MemoryWarning& warning) {
    *log_ << "***** Memory: source=" << warning.source << std::endl;
    lowMemory_ = true;
}

}  // namespace lumenta
