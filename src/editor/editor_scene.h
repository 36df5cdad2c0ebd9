#pragma once

#include <nlohmann/json_fwd.hpp>

#include "editor/editor_screen.h"
#include "engine/scene/scene.h"

namespace lumenta {

// The scene `editor`: the puzzle editor over the whole screen. No screen of the game leads to
// it; authors open it from the command line (`lumenta --editor`). Each showing opens a fresh
// editor with the default puzzle; hiding it closes the editor and frees the board.
class EditorScene final : public Scene {
  public:
    static constexpr const char* kName = "editor";

    explicit EditorScene(Editor::Deps deps) : editor_(std::move(deps)) {}

    void create(Group& view, const SceneParams& /*params*/) override { view_ = &view; }
    void show(ScenePhase phase, const SceneParams& /*params*/) override {
        if (phase == ScenePhase::kWill) editor_.createEditor(view_);
    }
    void hide(ScenePhase phase) override {
        if (phase == ScenePhase::kDid) editor_.destroyEditor();
    }
    void destroy() override { editor_.destroyEditor(); }
    nlohmann::json dump_state() const override;

    Editor& editor() { return editor_; }

  private:
    Editor editor_;
    Group* view_ = nullptr;
};

}  // namespace lumenta
