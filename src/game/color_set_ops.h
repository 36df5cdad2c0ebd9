#pragma once

#include <functional>

namespace lumenta {

class Node;

// The two colour-set operations of the hub that the game's views use, so that a view receives
// these and not the whole hub: `fill` is `setObjectColor` (resolves the saved colour set, then
// fills the node with colour `index`, 1 to 5) and `stroke` is `setObjectStrokeColor` (outlines
// it with colour `index` of the set last resolved). Both accept a null node and change nothing.
struct ColorSetOps {
    std::function<void(Node* node, int index)> fill;
    std::function<void(Node* node, int index)> stroke;
};

}  // namespace lumenta
