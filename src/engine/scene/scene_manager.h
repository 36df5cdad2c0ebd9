#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.h"
#include "engine/scene/scene.h"
#include "engine/time/scheduler.h"

namespace lumenta {

// How a scene change looks: no effect, or a fade out of the old scene and in of the new one,
// each taking half of `time_ms`.
struct SceneEffect {
    enum class Kind { kNone, kFade };
    Kind kind = Kind::kNone;
    double time_ms = 0;
    static SceneEffect none(double ms = 0) { return {Kind::kNone, ms}; }
    static SceneEffect fade(double ms) { return {Kind::kFade, ms}; }
};

// Scenes by name. Ordinary scenes are created on their first visit and kept for the whole run;
// an overlay is created for each showing, lies over its parent scene and is destroyed after it
// fades out. Only one overlay is shown at a time. Everything happens on the event thread.
class SceneManager final {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    // `scene_layer` and `overlay_layer` are groups of the stage that hold the views.
    SceneManager(Scheduler& scheduler, ErrorGuard& guard, Group& scene_layer, Group& overlay_layer);
    ~SceneManager();

    void register_scene(const std::string& name, Factory factory);
    bool has_scene(const std::string& name) const { return factories_.count(name) > 0; }

    // Goes to the scene `name`, handing `params` to its show phases. Going to the scene that is
    // already current, or to an unknown name, does nothing. An overlay up over the scene left
    // is ended at once, and the timers owned by the left scene's view (its delayed steps) are
    // cancelled.
    void goto_scene(const std::string& name, SceneEffect effect, SceneParams params = {});

    // Shows the overlay `name` over the current scene. When one is already shown it is hidden
    // at once first.
    void show_overlay(const std::string& name, SceneParams params, bool modal, double fade_ms);
    // Fades the overlay out over `fade_ms`, then destroys it.
    void hide_overlay(double fade_ms);

    // The screen changed size: the current scene and the overlay lay themselves out again at
    // once; every other kept scene does so before it is shown next.
    void relayout();
    // How many times the screen changed size.
    int layout_generation() const { return layout_generation_; }

    // The scene that was current before the current one, if any.
    std::optional<std::string> previous() const { return previous_; }
    const std::string& current_name() const { return current_; }
    Scene* current() const;
    Scene* scene(const std::string& name) const;
    // The overlay shown now (also while it fades out), and whether it blocks the scene below.
    Scene* overlay() const { return overlay_.get(); }
    const std::string& overlay_name() const { return overlay_name_; }
    bool overlay_modal() const { return overlay_ && overlay_modal_; }
    // The scene an overlay was shown over.
    Scene* overlay_parent() const { return overlay_parent_; }
    // True while a scene change is under way; touches are not delivered then.
    bool transitioning() const { return transitioning_; }

  private:
    Scene* ensure_created(const std::string& name, const SceneParams& params);
    void finish_overlay();

    Scheduler* scheduler_;
    ErrorGuard* guard_;
    Group* scene_layer_;
    Group* overlay_layer_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> scenes_;
    std::string current_;
    std::optional<std::string> previous_;
    bool transitioning_ = false;
    int layout_generation_ = 0;

    std::unique_ptr<Scene> overlay_;
    std::string overlay_name_;
    bool overlay_modal_ = false;
    bool overlay_hiding_ = false;
    Scene* overlay_parent_ = nullptr;
};

}  // namespace lumenta
