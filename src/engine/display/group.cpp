#include "engine/display/group.h"

#include <algorithm>

namespace lumenta {

Group::~Group() {
    // Children go first and from the top, so that each sees a live parent while it dies.
    while (!children_.empty()) children_.pop_back();
}

void Group::insert(std::unique_ptr<Node> child) {
    if (!child) return;
    if (child->parent_ != nullptr) return;  // Owned elsewhere; a unique_ptr cannot be, but be safe.
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Group::remove(Node* child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Take it out of the list before it dies, so that its destructor never sees itself listed.
    std::unique_ptr<Node> doomed = std::move(*it);
    children_.erase(it);
    doomed.reset();
}

void Group::clear() {
    std::vector<std::unique_ptr<Node>> doomed = std::move(children_);
    children_.clear();
    while (!doomed.empty()) doomed.pop_back();
}

void Group::move_child(Node* child, Position where) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<Node> moving = std::move(*it);
    children_.erase(it);
    if (where == Position::kFront) {
        children_.push_back(std::move(moving));
    } else {
        children_.insert(children_.begin(), std::move(moving));
    }
}

Rect Group::children_bounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : children_) {
        if (!c->visible) continue;
        const Rect r = c->local_bounds();
        if (!any) {
            x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
            any = true;
        } else {
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.right()), y1 = std::max(y1, r.bottom());
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Group::local_bounds() const {
    const Rect c = children_bounds();
    return {x + c.x * scale_x, y + c.y * scale_y, c.width * scale_x, c.height * scale_y};
}

}  // namespace lumenta
