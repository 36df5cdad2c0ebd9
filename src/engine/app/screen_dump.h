#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/display/node.h"

namespace lumenta {

// The part of a screen's dump that lists objects: every visible node with an id or a text,
// first drawn first, as {kind, id, x, y, width, height, fill, text[, alpha]} in content units.
void dump_objects(const Node& root, nlohmann::json& out);

// The topmost (last drawn) visible node under `root` for which `match` holds, or null.
const Node* find_top(const Node& root, const std::function<bool(const Node&)>& match);

// A number rounded to two decimals, as dumps show them.
double round2(double v);

}  // namespace lumenta
