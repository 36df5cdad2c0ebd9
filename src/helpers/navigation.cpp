#include "helpers/navigation.h"

namespace lumenta {

void Navigation::changeScene(const std::string& name, SceneParams params) {
    scenes_->goto_scene(name, SceneEffect::fade(kChangeSceneFadeMs), std::move(params));
}

bool Navigation::onKeyEvent(const KeyEvent& event) {
    if (event.key != "back" || event.phase != KeyEvent::Phase::kDown) return false;
    // An overlay on top takes the key first and closes as its cancel would; the scene below
    // stays where it is.
    if (Scene* overlay = scenes_->overlay(); overlay != nullptr && overlay->back_key()) {
        return true;
    }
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
