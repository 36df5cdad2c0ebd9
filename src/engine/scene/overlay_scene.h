#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/node.h"
#include "engine/scene/overlay_parent.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/push_button.h"

namespace lumenta {

// The base of every overlay: it takes the scene below as its parent, closes itself by the
// overlay convention, tells the parent when its background may go, and describes itself for
// `dump` (its parameters, its box and its buttons).
//
// Closing: a button handler calls one of the close_* operations. Each starts the 400 ms fade
// and then makes its call on the parent; the parent may show another overlay from that call,
// which destroys this one at once, so a handler must not use the overlay after calling them.
// Once it is closing the overlay ignores further close requests.
class OverlayScene : public Scene {
  public:
    // When the parent's `removeOverlayBackground` is called.
    enum class BackgroundRemoval { kWhenHidden, kAsHidingStarts };

    void create(Group& view, const SceneParams& params) final;
    void hide(ScenePhase phase) final;
    // Closes the overlay by `cancel_by_back`; while it is closing already the key is taken and
    // nothing more happens.
    bool back_key() final;
    // Empties the view and builds it again for the new screen: `build` is called once more with
    // no parameters, so an overlay keeps the ones it took (and whatever it changed in them
    // since), and `keep_for_rebuild` / `restore_after_rebuild` carry what lives in its views.
    void relayout() final;
    // {"name": the overlay's name, "params": ..., "box": {x, y, width, height} or null,
    // "buttons": [{id, label, x, y, width, height}], "closing": bool}, plus what `extra_state`
    // adds.
    nlohmann::json dump_state() const final;

    // The scene below, or null when it does not take overlay calls.
    OverlayParent* parent() const { return parent_; }
    bool closing() const { return closing_; }

  protected:
    explicit OverlayScene(SceneManager& scenes,
                          BackgroundRemoval removal = BackgroundRemoval::kWhenHidden)
        : scenes_(&scenes), removal_(removal) {}

    // Builds the overlay's view; the parent is known by then.
    virtual void build(Group& view, const SceneParams& params) = 0;
    // The parameters the overlay took, for `dump`.
    virtual nlohmann::json params_json() const;
    // More of the overlay's own state for `dump`.
    virtual void extra_state(nlohmann::json& state) const;

    // Before a relayout empties the view: copy out what the views hold that `build` cannot make
    // again (typed text, a scroll position). After the new `build`: put it back.
    virtual void keep_for_rebuild() {}
    virtual void restore_after_rebuild() {}

    // What the back key means here: the overlay's own cancel. By default it closes quietly.
    virtual void cancel_by_back() { close_quietly(); }

    // The box and the buttons that `dump` reports.
    void set_box(const Node& box) { box_ = box.handle(); }
    void add_button(const PushButton& button) { buttons_.push_back(button.handle()); }

    // Hides with the fade and calls `overlayAction(id, subId, entry)` on the parent.
    void close_with_action(const std::string& id, const std::optional<std::string>& subId = {},
                           const OverlayEntry& entry = {});
    // Hides with the fade and, with an id, calls `cancelAction(id)` on the parent.
    void close_with_cancel(const std::optional<std::string>& cancel_action_id);
    // Hides with the fade and calls nothing but `removeOverlayBackground`.
    void close_quietly() { begin_close(); }
    // Starts the fade; false when the overlay was closing already.
    bool begin_close();

  private:
    SceneManager* scenes_;
    BackgroundRemoval removal_;
    OverlayParent* parent_ = nullptr;
    bool closing_ = false;
    bool background_removed_ = false;
    NodeHandle box_;
    std::vector<NodeHandle> buttons_;
};

}  // namespace lumenta
