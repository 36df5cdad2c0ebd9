#pragma once

#include <cstdint>

namespace lumenta {

// The app's one pseudo-random source. The composition root seeds it once (from the clock, or
// from --seed) and hands it by reference to whoever draws; nothing else ever reseeds it.
// Results depend only on the seed and the sequence of calls, on every platform.
class Random final {
  public:
    explicit Random(std::uint64_t seed = 0) { seed_with(seed); }

    // Restarts the sequence from `seed`.
    void seed_with(std::uint64_t seed);

    // A whole number drawn uniformly from [lo, hi], both ends included.
    // REQUIRES: lo <= hi.
    int between(int lo, int hi);

    // A number drawn uniformly from [0, 1).
    double unit();

    // The next raw 64-bit value.
    std::uint64_t next();

  private:
    std::uint64_t state_[4]{};
};

}  // namespace lumenta
