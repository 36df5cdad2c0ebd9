/*
 * Answers a request for the scene's state with its editor's dump.
 */
#include "editor/editor_scene.h"

#include <nlohmann/json.hpp>

namespace lumenta {

nlohmann::json EditorScene::dump_state() const {
    return editor_.dump_state();
}

}  // namespace lumenta
