#pragma once

#include <any>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/app/system_events.h"

namespace lumenta {

class Group;
class SceneManager;

enum class ScenePhase { kWill, kDid };
const char* to_string(ScenePhase phase);

// Parameters handed to a scene or an overlay. Each screen defines its own parameter struct and
// reads it with `std::any_cast`; an empty `std::any` means none were given.
using SceneParams = std::any;

// A screen. The scene manager creates it once (an overlay: once per showing), hands it a view
// group to fill in `create`, and then calls `show` and `hide`, each twice: "will" before the
// transition and "did" after it. `destroy` comes just before the view is removed.
class Scene {
  public:
    virtual ~Scene() = default;

    virtual void create(Group& view, const SceneParams& params) = 0;
    virtual void show(ScenePhase /*phase*/, const SceneParams& /*params*/) {}
    virtual void hide(ScenePhase /*phase*/) {}
    virtual void destroy() {}
    // The screen changed size and the content area was worked out again: the screen lays its
    // view out anew for it, keeping its state (what the player did, typed or opened). The
    // scene manager calls it for the current scene and the overlay at once, and for a kept
    // scene that was out of sight just before it is shown again.
    virtual void relayout() {}

    // The back key while this screen is on top. Returns true when the screen handled it (an
    // overlay closes itself as its cancel would); false leaves it to the app's navigation.
    virtual bool back_key() { return false; }
    // Any other key (arrows, Enter, Space, Escape) while this screen is on top, before the
    // app's navigation sees it. Returns true when the screen used it; an Escape it leaves acts
    // as the back key.
    virtual bool key(const KeyEvent& /*event*/) { return false; }

    // The scene's own state for `dump`; an empty object by default.
    virtual nlohmann::json dump_state() const;

    // Set by the scene manager before `create`.
    const std::string& scene_name() const { return name_; }
    Group* view() const { return view_; }

  private:
    friend class SceneManager;
    std::string name_;
    Group* view_ = nullptr;
    // The screen size this scene was last laid out for (see SceneManager::relayout).
    int layout_generation_ = 0;
};

}  // namespace lumenta
