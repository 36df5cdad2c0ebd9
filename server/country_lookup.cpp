/*
 * Turns the text of a client address into a two-letter country code. open() fills up to two GeoIP
 * handles, country() parses the address to choose between them while holding the mutex, and the
 * destructor releases them. A handle left null leads to "NA".
 */
#include "server/country_lookup.h"

#include <GeoIP.h>
#include <arpa/inet.h>

#include <cstring>

namespace lumenta::server {

CountryLookup::~CountryLookup() {
    if (v4_ != nullptr) GeoIP_delete(static_cast<GeoIP*>(v4_));
    if (v6_ != nullptr) GeoIP_delete(static_cast<GeoIP*>(v6_));
}

Status CountryLookup::open(const std::string& ipv4_path, const std::string& ipv6_path) {
    const auto open_one = [](const std::string& path, void*& out) -> Status {
        if (path.empty()) return Status::success();
        GeoIP* db = GeoIP_open(path.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
        if (db == nullptr) return Status::io_error("cannot open the GeoIP database " + path);
        out = db;
        return Status::success();
    };
    // If the IPv6 file fails after the IPv4 one opened, v4_ stays set; the destructor frees it.
    if (Status s = open_one(ipv4_path, v4_); !s.ok()) return s;
    return open_one(ipv6_path, v6_);
}

std::string CountryLookup::country(std::string_view address) const {
    // inet_pton needs a terminated string, which a string_view does not promise.
    std::string text(address);
    const char* code = nullptr;
    std::lock_guard lock(mutex_);
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        if (v4_ != nullptr)
            code = GeoIP_country_code_by_ipnum(static_cast<GeoIP*>(v4_), ntohl(v4.s_addr));
    } else if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        // An IPv4 address mapped into IPv6 is looked up as IPv4.
        static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
        // Without an IPv4 database a mapped address falls through to the IPv6 one.
        if (std::memcmp(v6.s6_addr, kMapped, sizeof kMapped) == 0 && v4_ != nullptr) {
            std::uint32_t ip = 0;
            for (int i = 12; i < 16; ++i) ip = (ip << 8) | v6.s6_addr[i];
            code = GeoIP_country_code_by_ipnum(static_cast<GeoIP*>(v4_), ip);
        } else if (v6_ != nullptr) {
            code = GeoIP_country_code_by_ipnum_v6(static_cast<GeoIP*>(v6_), v6);
        }
    }
    // The database names some blocks with codes that are no country ("A1", "A2", "O1", "--").
    if (code == nullptr || std::strlen(code) != 2 || code[0] == '-' ||
        (code[1] >= '0' && code[1] <= '9')) {
        return "NA";
    }
    return code;
}

}  // namespace lumenta::server
