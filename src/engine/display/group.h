#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/node.h"

namespace lumenta {

// A node that owns an ordered list of children, drawn first to last. A group is positioned by
// its origin (x, y) and scale; its anchor does not move its children. Its size is the bounding
// box of its visible children.
class Group : public Node {
  public:
    enum class Position { kFront, kBack };

    Group() : Node(NodeKind::kGroup) {}
    ~Group() override;

    // Takes ownership of `child` and puts it on top; returns a plain pointer to it.
    template <typename T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        insert(std::move(child));
        return raw;
    }
    // Destroys `child` if it is one of this group's children.
    void remove(Node* child);
    // Destroys every child.
    void clear();
    // Moves a child to the top or the bottom of the drawing order.
    void move_child(Node* child, Position where);

    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    float width() const override { return children_bounds().width; }
    float height() const override { return children_bounds().height; }
    Rect local_bounds() const override;

    // When set, the children are drawn only inside this rectangle of the group's own
    // coordinates (a scrolling area's viewport). Touches are not clipped by it.
    std::optional<Rect> clip;

  private:
    void insert(std::unique_ptr<Node> child);
    // The children's bounding box in this group's own coordinates.
    Rect children_bounds() const;

    std::vector<std::unique_ptr<Node>> children_;
};

}  // namespace lumenta
