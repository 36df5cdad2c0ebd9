#pragma once

#include <string>
#include <string_view>

namespace lumenta::server::tokens {

// A new entity token: 256 bits from the system's cryptographic random source, as 64 lower-case
// hexadecimal digits.
std::string make();

// What the store keeps of a token: its SHA-256, as 64 hexadecimal digits.
std::string hash(std::string_view token);

}  // namespace lumenta::server::tokens
