#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/input/touch_event.h"

namespace lumenta {

class Group;
class Node;

// What a node is, so that drawing and dumps can tell the kinds apart without RTTI games.
enum class NodeKind { kGroup, kRect, kCircle, kLine, kImage, kSprite, kText };
const char* to_string(NodeKind kind);

// A weak reference to a node: timers, fades and listeners hold one of these, never a raw
// pointer, so that nothing reaches a node after it was removed.
class NodeHandle final {
  public:
    NodeHandle() = default;
    Node* get() const;
    explicit operator bool() const { return get() != nullptr; }

  private:
    friend class Node;
    explicit NodeHandle(std::weak_ptr<Node*> life) : life_(std::move(life)) {}
    std::weak_ptr<Node*> life_;
};

// Handles a touch that reached this node; returns true when it took the touch, which stops it
// from going on to the nodes below.
using TouchHandler = std::function<bool(Node& self, const TouchEvent& event)>;

// The base of every display object. A node is owned by its parent group; the parent pointer is
// a plain back-pointer. Position (x, y) is where the anchor point lies in the parent's
// coordinates; the anchor is given as fractions of the node's size (0.5, 0.5 is its centre).
class Node {
  public:
    explicit Node(NodeKind kind);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeKind kind() const { return kind_; }
    Group* parent() const { return parent_; }
    NodeHandle handle() const { return NodeHandle(life_); }

    // The node's own size before scaling, in content units.
    virtual float width() const = 0;
    virtual float height() const = 0;

    // The node's rectangle in its parent's coordinates (scale applied).
    virtual Rect local_bounds() const;
    // The node's rectangle in content units, through every parent group.
    Rect content_bounds() const;
    // Maps a point in content units into this node's parent's coordinates.
    Point to_parent_space(Point p) const;

    // Visible and not fully transparent, here and in every parent.
    bool effectively_visible() const;
    // Alpha multiplied through every parent.
    float effective_alpha() const;

    // Moves the node to the top or the bottom of its parent's drawing order.
    void to_front();
    void to_back();
    // Removes the node from its parent, destroying it. `this` is gone afterwards.
    void remove_self();

    std::string id;
    float x = 0;
    float y = 0;
    float anchor_x = 0.5F;
    float anchor_y = 0.5F;
    float scale_x = 1;
    float scale_y = 1;
    float alpha = 1;
    bool visible = true;
    // Lets a visible but fully transparent node still take touches.
    bool hit_test_transparent = false;
    Color fill;
    Color stroke{0, 0, 0, 1};
    float stroke_width = 0;
    TouchHandler on_touch;

  private:
    friend class Group;
    NodeKind kind_;
    Group* parent_ = nullptr;
    std::shared_ptr<Node*> life_;
};

}  // namespace lumenta
