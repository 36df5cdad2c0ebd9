/*
 * Pins down which URLs a transfer may use, first for bare host text through is_loopback_host(),
 * then for whole URLs through CheckedUrl::check(), which needs an opened CurlLibrary. In the
 * tables https passes for remote hosts, plain http passes only for this machine, other schemes are
 * unsupported and text without a usable URL is malformed. The host that counts is the one libcurl
 * reads, not one that merely appears in the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/curl/checked_url.h"

namespace lumenta {
namespace {

TEST(IsLoopbackHost, AcceptsOnlyNamesOfThisMachine) {
    struct Case {
        const char* host;
        bool loopback;
    };
    static const Case kCases[] = {
        {"localhost", true},
        {"LOCALHOST", true},
        {"LocalHost", true},
        {"127.0.0.1", true},
        {"127.255.255.254", true},
        {"127.0.0.0", true},
        {"::1", true},
        {"[::1]", true},
        {"[0:0:0:0:0:0:0:1]", true},
        {"[0000::0001]", true},
        {"", false},
        {"localhost.", false},
        {"localhost.evil.example", false},
        {"evil.localhost", false},
        {"127.0.0.1.evil.example", false},
        {"evil.example.127.0.0.1", false},
        {"128.0.0.1", false},
        {"126.0.0.1", false},
        {"10.0.0.1", false},
        {"127.0.0", false},
        {"127.0.0.1.1", false},
        {"127.0.0.256", false},
        {"127.0.0.", false},
        {".127.0.0.1", false},
        {"127..0.1", false},
        {"0127.0.0.1", false},
        {"127.0.0.01", false},
        {"127.1", false},
        {"0x7f.0.0.1", false},
        {"2130706433", false},
        {"+127.0.0.1", false},
        {"[::2]", false},
        {"[::]", false},
        {"[::ffff:127.0.0.1]", false},
        {"[::1%lo]", false},
        {"[::1", false},
        {"::1]", false},
        {"[[::1]]", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(is_loopback_host(c.host), c.loopback);
    }
}

TEST(CheckedUrl, JudgesTheHostThatATransferWouldUse) {
    const auto lib = CurlLibrary::open();
    // Has to stop the test on failure, as *lib is dereferenced below.
    ASSERT_TRUE(lib);
    struct Case {
        std::string url;
        UrlVerdict verdict;
        const char* host;  // as libcurl reads it; checked when not null
    };
    const Case kCases[] = {
        {"https://api.example.com/Client/Login", UrlVerdict::kAllowed, "api.example.com"},
        {"HTTPS://API.Example.com/x", UrlVerdict::kAllowed, nullptr},
        {"https://10.1.2.3:8443/x?y=1", UrlVerdict::kAllowed, "10.1.2.3"},
        {"http://127.0.0.1:8080/x", UrlVerdict::kAllowed, "127.0.0.1"},
        {"http://127.9.8.7/", UrlVerdict::kAllowed, "127.9.8.7"},
        {"HTTP://LOCALHOST/x", UrlVerdict::kAllowed, nullptr},
        {"HtTp://localhost:1/", UrlVerdict::kAllowed, "localhost"},
        {"http://[::1]:9/x", UrlVerdict::kAllowed, "[::1]"},
        {"http://user:pw@127.0.0.1/", UrlVerdict::kAllowed, "127.0.0.1"},
        // libcurl reads the backslash as part of the user name, so the host is 127.0.0.1.
        {"http://evil.example\\@127.0.0.1/", UrlVerdict::kAllowed, "127.0.0.1"},
        {"http://api.example.com/x", UrlVerdict::kInsecure, "api.example.com"},
        {"http://127.0.0.1.evil.example/", UrlVerdict::kInsecure, "127.0.0.1.evil.example"},
        {"http://localhost@evil.example/", UrlVerdict::kInsecure, "evil.example"},
        {"http://localhost:80@evil.example/", UrlVerdict::kInsecure, "evil.example"},
        {"http://127.0.0.1\\@evil.example/", UrlVerdict::kInsecure, "evil.example"},
        {"http://localhost.evil.example/", UrlVerdict::kInsecure, nullptr},
        {"http://[::1%25lo]/", UrlVerdict::kInsecure, nullptr},
        {"http://[::ffff:127.0.0.1]/", UrlVerdict::kInsecure, nullptr},
        {"http://10.0.0.1/", UrlVerdict::kInsecure, "10.0.0.1"},
        {"ftp://127.0.0.1/", UrlVerdict::kUnsupportedScheme, nullptr},
        {"file:///etc/hosts", UrlVerdict::kUnsupportedScheme, nullptr},
        {"gopher://localhost/", UrlVerdict::kUnsupportedScheme, nullptr},
        {"", UrlVerdict::kMalformed, ""},
        {"api.example.com/x", UrlVerdict::kMalformed, ""},
        {"//api.example.com/x", UrlVerdict::kMalformed, ""},
        {" https://api.example.com/", UrlVerdict::kMalformed, ""},
        {"https://api example.com/", UrlVerdict::kMalformed, ""},
        {"https://api.example.com:99999/", UrlVerdict::kMalformed, ""},
        {std::string("http://127.0.0.1/\0@evil.example/", 32), UrlVerdict::kMalformed, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.url);
        const CheckedUrl checked = CheckedUrl::check(*lib, c.url);
        EXPECT_EQ(checked.verdict(), c.verdict);
        // A null host skips the comparison; the malformed rows use "" instead, which demands that
        // no host is reported.
        if (c.host != nullptr) {
            EXPECT_EQ(checked.host(), c.host);
        }
        // A handle exists exactly when the URL is allowed, and a refusal text exactly when it is
        // not, so callers can go by either.
        EXPECT_EQ(checked.handle() != nullptr, c.verdict == UrlVerdict::kAllowed);
        EXPECT_EQ(checked.refusal().empty(), c.verdict == UrlVerdict::kAllowed);
    }
}

// The refusal text must repeat neither host nor query, so that showing or logging it does not give
// away a token carried in the URL.
TEST(CheckedUrl, RefusalNamesNeitherUrlNorQuery) {
    const auto lib = CurlLibrary::open();
    ASSERT_TRUE(lib);
    const CheckedUrl checked = CheckedUrl::check(*lib, "http://api.example.com/x?token=s3cr3t");
    // Asserted first because an allowed URL has an empty refusal, in which the two searches below
    // would find nothing and pass without proving anything.
    ASSERT_EQ(checked.verdict(), UrlVerdict::kInsecure);
    EXPECT_EQ(checked.refusal().find("s3cr3t"), std::string::npos);
    EXPECT_EQ(checked.refusal().find("api.example.com"), std::string::npos);
}

}  // namespace
}  // namespace lumenta
