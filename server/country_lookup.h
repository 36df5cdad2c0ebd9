#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/status.h"

namespace lumenta::server {

// The country of a client's address, from the legacy GeoIP country databases (one for IPv4,
// one for IPv6, either may be absent). "NA" when the address is unknown, private or loopback,
// or no database was opened.
class CountryLookup {
  public:
    CountryLookup() = default;
    ~CountryLookup();
    CountryLookup(const CountryLookup&) = delete;
    CountryLookup& operator=(const CountryLookup&) = delete;

    // Opens the databases whose paths are not empty; a path that cannot be opened is an
    // io_error naming it.
    Status open(const std::string& ipv4_path, const std::string& ipv6_path);

    std::string country(std::string_view address) const;

  private:
    mutable std::mutex mutex_;
    void* v4_ = nullptr;
    void* v6_ = nullptr;
};

}  // namespace lumenta::server
