/*
 * Routes each touch event either to the node that holds its focus or through a walk of the tree
 * from the top down. Focus is kept per touch id as a handle, and is set when a node takes the
 * beginning of a touch. Handlers may destroy nodes while they run, so the walk rechecks handles
 * after each call that can reach one.
 */
#include "engine/input/touch_dispatcher.h"

namespace lumenta {

const char* to_string(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::kBegan:
            return "began";
        case TouchPhase::kMoved:
            return "moved";
        case TouchPhase::kEnded:
            return "ended";
        case TouchPhase::kCancelled:
            return "cancelled";
    }
    return "unknown";
}

bool TouchDispatcher::deliver(Node& node, const TouchEvent& event) {
    bool took = false;
    // Copy the handler: it may remove its own node while it runs.
    TouchHandler handler = node.on_touch;
    // `took` stays false unless the handler returns a value.
    guard_->run([&] { took = handler(node, event); });
    return took;
}

// Walks `node` and its children from the top down; returns true to stop the walk.
bool TouchDispatcher::offer(Node& node, const TouchEvent& event, bool& taken) {
    if (!node.visible) return false;
    // Returning here skips the whole subtree, so children of a hidden or fully transparent group
    // get no touches either.
    if (node.alpha <= 0 && !node.hit_test_transparent) return false;
    NodeHandle self = node.handle();
    if (node.kind() == NodeKind::kGroup) {
        auto& group = static_cast<Group&>(node);
        // Walk a snapshot of handles: handlers may add or remove children.
        std::vector<NodeHandle> kids;
        kids.reserve(group.children().size());
        for (const auto& c : group.children()) kids.push_back(c->handle());
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            // A child destroyed by an earlier handler yields null and is passed over.
            if (Node* child = it->get()) {
                if (offer(*child, event, taken)) return true;
            }
        }
        // A child's handler destroyed this group, so `node` must not be used again; the walk ends
        // with `taken` unchanged.
        if (!self) return true;
    }
    if (!node.on_touch) return false;
    // Tested after the children and only for this node's own handler, so a child is offered the
    // touch whatever the group's bounds.
    if (!node.content_bounds().contains({event.x, event.y})) return false;
    if (deliver(node, event)) {
        taken = true;
        // The handle is checked because the handler may have removed its own node; a later phase
        // taken without focus does not gain it.
        if (event.phase == TouchPhase::kBegan && self) focus_[event.id] = self;
        return true;
    }
    return false;
}

bool TouchDispatcher::dispatch(Group& root, const TouchEvent& event, Group* modal_root,
                               bool blocked) {
    const bool last_phase =
        event.phase == TouchPhase::kEnded || event.phase == TouchPhase::kCancelled;
    if (blocked) {
        // A touch that ends while blocked still gives up its focus, so no stale entry stays
        // behind.
        if (last_phase) focus_.erase(event.id);
        return false;
    }
    // A beginning touch starts afresh, even if its id still has focus from an earlier touch.
    if (event.phase == TouchPhase::kBegan) focus_.erase(event.id);

    const auto focused = focus_.find(event.id);
    if (focused != focus_.end()) {
        Node* target = focused->second.get();
        // Erased before the handler runs, since the handler could change the focus map and
        // invalidate the iterator.
        if (last_phase) focus_.erase(focused);
        if (target != nullptr && target->on_touch) return deliver(*target, event);
        // A living target without a handler still counts as taking the event; a destroyed one does
        // not, and the event is not offered to other nodes.
        return target != nullptr;
    }

    bool taken = false;
    offer(modal_root != nullptr ? static_cast<Node&>(*modal_root) : root, event, taken);
    // A modal overlay swallows what it does not take.
    return taken || modal_root != nullptr;
}

}  // namespace lumenta
