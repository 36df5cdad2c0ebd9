#include "helpers/navigation.h"

namespace lumenta {

void Navigation::changeScene(const std::string& name, SceneParams params) {
    scenes_->goto_scene(name, SceneEffect::fade(kChangeSceneFadeMs), std::move(params));
}

bool Navigation::onKeyEvent(const KeyEvent& event) {
    if (event.key != "back" || event.phase != KeyEvent::Phase::kDown) return false;
    const auto previous = scenes_->previous();
    if (!previous) return false;
    const std::string& current = scenes_->current_name();
    if (current == scene_names::kSplash || current == scene_names::kMenu) return false;
    scenes_->goto_scene(*previous, SceneEffect::none());
    return true;
}

void Navigation::onMemoryWaring(const MemoryWarning& warning) {
    *log_ << "***** Memory: source=" << warning.source << std::endl;
    lowMemory_ = true;
}

}  // namespace lumenta
