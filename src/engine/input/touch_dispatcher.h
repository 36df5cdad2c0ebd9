#pragma once

#include <cstdint>
#include <map>

#include "engine/core/error_guard.h"
#include "engine/display/group.h"
#include "engine/input/touch_event.h"

namespace lumenta {

// Delivers touches to display objects. A touch that begins goes to the topmost visible object
// under the finger that has a handler, then to the ones below it until one takes it (returns
// true). The object that took a touch keeps its focus: the touch's later phases go to it alone,
// wherever the finger is. While `modal_root` is set, only objects inside it get touches and
// every other touch is swallowed; while `blocked` is set, no touch is delivered at all.
class TouchDispatcher final {
  public:
    explicit TouchDispatcher(ErrorGuard& guard) : guard_(&guard) {}

    // Returns true when some object took the event.
    bool dispatch(Group& root, const TouchEvent& event, Group* modal_root, bool blocked);

    // Drops every focus (for example when the scene changes under a finger).
    void clear_focus() { focus_.clear(); }
    bool has_focus(std::int64_t touch_id) const { return focus_.count(touch_id) > 0; }

  private:
    bool offer(Node& node, const TouchEvent& event, bool& taken);
    bool deliver(Node& node, const TouchEvent& event);

    ErrorGuard* guard_;
    std::map<std::int64_t, NodeHandle> focus_;
};

}  // namespace lumenta
