/*
 * Two recursive walks over a display tree, one listing nodes as JSON with a parent before its
 * children, the other searching children from last to first, and both drop a hidden or fully
 * transparent node together with its whole subtree.
 */
#include "engine/app/screen_dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/display/group.h"
#include "engine/display/text.h"

namespace lumenta {

double round2(double v) {
    // Halves round away from zero: 0.125 becomes 12.5, then 13, and comes out as 0.13.
    return std::round(v * 100.0) / 100.0;
}

void dump_objects(const Node& n, nlohmann::json& out) {
    if (!n.visible || n.alpha <= 0) return;
    const std::string* text =
        n.kind() == NodeKind::kText ? &static_cast<const Text&>(n).text() : nullptr;
    // A node with neither id nor text is left out, but the walk still goes on to its children
    // below.
    if (!n.id.empty() || (text != nullptr && !text->empty())) {
        const Rect b = n.content_bounds();
        nlohmann::json o = {{"kind", to_string(n.kind())},
                            {"id", n.id},
                            {"x", round2(b.x)},
                            {"y", round2(b.y)},
                            {"width", round2(b.width)},
                            {"height", round2(b.height)},
                            {"fill", to_hex(n.fill)}};
        o["text"] = text != nullptr ? *text : "";
        if (n.fill.a < 1) o["alpha"] = round2(n.fill.a);
        out.push_back(std::move(o));
    }
    if (n.kind() == NodeKind::kGroup) {
        for (const auto& c : static_cast<const Group&>(n).children()) dump_objects(*c, out);
    }
}

const Node* find_top(const Node& n, const std::function<bool(const Node&)>& match) {
    if (!n.visible || n.alpha <= 0) return nullptr;
    if (n.kind() == NodeKind::kGroup) {
        const auto& kids = static_cast<const Group&>(n).children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (const Node* hit = find_top(**it, match)) return hit;
        }
    }
    // A group is tried only after its children have failed to match, so a child wins over its
    // parent.
    return match(n) ? &n : nullptr;
}

}  // namespace lumenta
