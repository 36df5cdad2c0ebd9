/*
 * Places a node in the display tree by walking its parent pointers: rectangles are mapped outwards
 * group by group, points inwards, and visibility and alpha are combined on the way up. Reordering
 * and removal are handed to the parent group, which owns the node. Handles share one small cell
 * with the node, and the destructor nulls it.
 */
#include "engine/display/node.h"

#include "engine/display/group.h"

namespace lumenta {

const char* to_string(NodeKind kind) {
    switch (kind) {
        case NodeKind::kGroup:
            return "group";
        case NodeKind::kRect:
            return "rect";
        case NodeKind::kCircle:
            return "circle";
        case NodeKind::kLine:
            return "line";
        case NodeKind::kImage:
            return "image";
        case NodeKind::kSprite:
            return "sprite";
        case NodeKind::kText:
            return "text";
    }
    return "node";
}

// The cell normally expires with the node; if another lock still keeps it alive, the null written
// by the destructor is what comes back.
Node* NodeHandle::get() const {
    const auto life = life_.lock();
    return life ? *life : nullptr;
}

Node::Node(NodeKind kind) : kind_(kind), life_(std::make_shared<Node*>(this)) {}

Node::~Node() {
    *life_ = nullptr;
}

Rect Node::local_bounds() const {
    // At x 100 with width 40, scale 2 and anchor 0.5, the scaled width is 80 and the left edge 100
    // - 0.5 * 80 = 60.
    const float w = width() * scale_x;
    const float h = height() * scale_y;
    return {x - anchor_x * w, y - anchor_y * h, w, h};
}

Rect Node::content_bounds() const {
    Rect r = local_bounds();
    for (const Group* g = parent_; g != nullptr; g = g->parent()) {
        // Each group scales first and then shifts: x 10 inside a group at 100 with scale 2 becomes
        // 120.
        r = {g->x + r.x * g->scale_x, g->y + r.y * g->scale_y, r.width * g->scale_x,
             r.height * g->scale_y};
    }
    return r;
}

Point Node::to_parent_space(Point p) const {
    // Undo the parents' transforms from the outermost inwards.
    const Group* chain[64];
    int depth = 0;
    for (const Group* g = parent_; g != nullptr && depth < 64; g = g->parent()) chain[depth++] = g;
    for (int i = depth - 1; i >= 0; --i) {
        const Group* g = chain[i];
        // Shift back, then unscale: 120 in a group at 100 with scale 2 gives 10. A zero scale
        // counts as 1 to avoid dividing by zero.
        p.x = (p.x - g->x) / (g->scale_x == 0 ? 1 : g->scale_x);
        p.y = (p.y - g->y) / (g->scale_y == 0 ? 1 : g->scale_y);
    }
    return p;
}

bool Node::effectively_visible() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible) return false;
    }
    return true;
}

float Node::effective_alpha() const {
    float a = 1;
    for (const Node* n = this; n != nullptr; n = n->parent_) a *= n->alpha;
    return a;
}

void Node::to_front() {
    if (parent_ != nullptr) parent_->move_child(this, Group::Position::kFront);
}

void Node::to_back() {
    if (parent_ != nullptr) parent_->move_child(this, Group::Position::kBack);
}

void Node::remove_self() {
    if (parent_ != nullptr) parent_->remove(this);
}

}  // namespace lumenta
