/*
 * Stores each name in the slot chosen by a running count and publishes it by raising that count,
 * from which readers work out the size and the oldest slot.
 */
#include "crash/breadcrumb_ring.h"

namespace lumenta {

void BreadcrumbRing::push(std::string_view name) {
    std::size_t length = name.size() < kMaxBytes ? name.size() : kMaxBytes;
    // Never end inside a character: step back over continuation bytes of a cut one.
    if (length < name.size()) {
        // name[length] is the first byte dropped. With 62 ASCII letters and "é", it is the second
        // byte of "é", so length goes from 63 to 62.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0U) == 0x80U) {
            --length;
        }
    }
    const std::size_t n = count_.load(std::memory_order_relaxed);
    auto& slot = slots_[n % kSlots];
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        slot[i] = (c < 0x20U || c == 0x7FU) ? '?' : name[i];
    }
    slot[length] = '\0';
    // Raised last, with release order, so a reader that sees the new count also sees the finished
    // name.
    count_.store(n + 1, std::memory_order_release);
}

std::size_t BreadcrumbRing::size() const {
    const std::size_t n = count_.load(std::memory_order_acquire);
    return n < kSlots ? n : kSlots;
}

const char* BreadcrumbRing::at(std::size_t i) const {
    const std::size_t n = count_.load(std::memory_order_acquire);
    // After 40 pushes the oldest kept name is number 8, in slot 8.
    const std::size_t first = n < kSlots ? 0 : n - kSlots;
    return slots_[(first + i) % kSlots].data();
}

std::vector<std::string> BreadcrumbRing::names() const {
    std::vector<std::string> out;
    const std::size_t n = size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(at(i));
    return out;
}

}  // namespace lumenta
