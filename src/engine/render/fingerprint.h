#pragma once

#include <cstdint>

#include "engine/display/content_area.h"
#include "engine/display/stage.h"

namespace lumenta {

// A value that changes whenever anything that would be drawn changes: the stage colour, the
// content area and every visible node's kind, geometry, colours, texts, pictures and clips.
// Hidden subtrees count only as hidden. The loop paints only when it differs from the last.
std::uint64_t fingerprint(const Stage& stage, const ContentArea& area);

}  // namespace lumenta
