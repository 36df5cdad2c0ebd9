/*
 * Makes random tokens and hashes them with OpenSSL, writing both as lower-case hexadecimal text; a
 * failure in either throws, so no caller gets text made from an unfilled buffer.
 */
#include "server/tokens.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace lumenta::server::tokens {
namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0x3A becomes "3a".
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::string make() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Without a working random source no token may be handed out at all.
        throw std::runtime_error("the random source failed");
    }
    return hex(bytes.data(), bytes.size());
}

std::string hash(std::string_view token) {
    // Sized for the largest digest OpenSSL has; EVP_Digest reports the length used, 32 bytes here,
    // and only those are turned into digits.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return hex(digest.data(), size);
}

}  // namespace lumenta::server::tokens
