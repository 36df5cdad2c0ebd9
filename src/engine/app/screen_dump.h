#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/display/node.h"

namespace lumenta {

// The part of a screen's dump that lists objects: every visible node under `n` (and `n`) with
// an id or a text,
// first drawn first, as {kind, id, x, y, width, height, fill, text[, alpha]} in content units.
void dump_objects(const Node& n, nlohmann::json& out);

// The topmost (last drawn) visible node at or under `n` for which `match` holds, or null.
const Node* find_top(const Node& n, const std::function<bool(const Node&)>& match);

// A number rounded to two decimals, as dumps show them.
double round2(double v);
inline double round2(float v) {
    return round2(static_cast<double>(v));
}

}  // namespace lumenta
