#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/display/color.h"
#include "engine/display/geometry.h"

namespace lumenta {

// FNV-1a over the bytes of plain values: what the frame fingerprint and the painter's cache keys
// are made of. Equal inputs give equal hashes within one run; nothing stores them.
struct Hasher {
    std::uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    }
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        value(s.size());
    }
    void color(const Color& c) { value(c.r), value(c.g), value(c.b), value(c.a); }
    void rect(const Rect& r) { value(r.x), value(r.y), value(r.width), value(r.height); }
};

}  // namespace lumenta
