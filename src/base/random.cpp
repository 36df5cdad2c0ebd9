/*
 * Turns a seed into four 64-bit words of state and advances them on every raw draw, from which
 * whole numbers and fractions are made. A bounded draw may use several raw ones.
 */
#include "base/random.h"

#include <cassert>

namespace lumenta {
namespace {

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31U);
}

// Requires k from 1 to 63; zero would shift by 64, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << static_cast<unsigned>(k)) | (x >> static_cast<unsigned>(64 - k));
}

}  // namespace

void Random::seed_with(std::uint64_t seed) {
    // xoshiro256** seeded through splitmix64, so that nearby seeds give unrelated sequences.
    for (auto& s : state_) s = splitmix(seed);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17U;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::between(int lo, int hi) {
    assert(lo <= hi && "Random::between needs lo <= hi");
    // Widened first, since the full int range gives a span of 2^32.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely whatever the span.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t draw = next();
    while (draw >= limit) draw = next();
    // For 1 to 6 the span is 6, so a draw of 14 gives 1 + 2 = 3.
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

double Random::unit() {
    // 53 bits fit a double exactly, so the result stays below 1.
    return static_cast<double>(next() >> 11U) * 0x1.0p-53;
}

}  // namespace lumenta
