/*
 * Runs one operator command against the server's database and prints the result as plain text.
 * run_admin opens the store first, then goes through a chain of tests that match the command's
 * name together with the number of its arguments; the matching branch does the work and returns.
 * Results go to one stream and errors to the other. The exit code is 0 on success, 1 when the
 * store reports a failure and 2 when the arguments are wrong. The small helpers turn stored
 * microseconds into UTC text and check counts and dates before they reach the store.
 */
#include "server/admin.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "server/backend.h"
#include "server/store/store.h"

namespace lumenta::server {
namespace {

constexpr Micros kSecond = 1'000'000;

// Drops the fraction of a second and formats in UTC, whatever the machine's time zone: 1'500'000
// gives "1970-01-01T00:00:01Z".
std::string iso_time(Micros t) {
    const auto seconds = static_cast<std::time_t>(t / kSecond);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

const char* kind_name(LoginKind kind) {
    switch (kind) {
        case LoginKind::kCustomId:
            return "custom";
        case LoginKind::kIosDeviceId:
            return "ios";
        case LoginKind::kAndroidDeviceId:
            return "android";
    }
    // Reached only by a value outside the enumerators handled above.
    return "?";
}

// Takes digits only, so signs and spaces are refused, while "007" gives 7. The limit of 12 digits
// keeps std::stoll from overflowing and throwing. On refusal, out keeps its old value.
bool parse_count(const std::string& text, std::int64_t& out) {
    if (text.empty() || text.size() > 12 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoll(text);
    return true;
}

// "YYYY-MM-DD" (midnight UTC) to microseconds.
bool parse_date(const std::string& text, Micros& out) {
    std::tm tm{};
    int y = 0, m = 0, d = 0;
    char rest = 0;
    // The final %c catches anything after the day: "2024-03-05" converts three fields and passes,
    // "2024-03-05x" converts four and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // std::tm counts years from 1900 and months from 0, so "2024-03-05" becomes 124, 2 and 5.
    // timegm reads these as UTC, where mktime would apply the local time zone.
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    out = static_cast<Micros>(timegm(&tm)) * kSecond;
    return true;
}

}  // namespace

int run_admin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 3 || args[0] != "--db") {
        err << "lumenta-server admin: usage: admin --db DATABASE COMMAND (see --help)\n";
        return 2;
    }
    const std::string& db = args[1];
    const std::string& command = args[2];
    // The size check above guarantees three arguments, so this start is valid and rest is empty
    // when nothing follows the command.
    const std::vector<std::string> rest(args.begin() + 3, args.end());
    std::unique_ptr<Store> store;
    if (Status s = open_store(db, store); !s.ok()) {
        err << "lumenta-server admin: " << s.message() << "\n";
        return 1;
    }
    // Prints the store's message and yields exit code 1, so a branch can report and leave in one
    // return.
    const auto failed = [&](const Status& s) {
        err << "lumenta-server admin: " << s.message() << "\n";
        return 1;
    };

    if (command == "players" && rest.empty()) {
        // Reads the accounts in pages of up to 1000, passing the last id of one page as the start
        // of the next. Only an empty page ends the loop, so 1000 accounts take two calls. Rows are
        // printed as they come, so a failure on a later page leaves the earlier ones in the
        // output.
        PlayerId after = 0;
        for (;;) {
            std::vector<Account> page;
            if (Status s = store->list_accounts(after, 1000, page); !s.ok()) return failed(s);
            if (page.empty()) break;
            for (const Account& a : page) {
                out << Backend::public_id(a.id) << '\t' << kind_name(a.kind) << '\t'
                    << a.display_name << '\t' << iso_time(a.created_at) << '\n';
            }
            after = page.back().id;
        }
        return 0;
    }
    if (command == "grant" && rest.size() == 3) {
        const auto player = Backend::parse_public_id(rest[0]);
        std::int64_t count = 0;
        // Nothing is granted unless the id parses, the item has a name and the count is a number;
        // the tests run in that order and the first failure stops them.
        if (!player || rest[1].empty() || !parse_count(rest[2], count)) {
            err << "lumenta-server admin: grant PLAYER_ID ITEM COUNT (COUNT a whole number)\n";
            return 2;
        }
        InventoryItem item;
        if (Status s = store->grant_item(*player, rest[1], count, item); !s.ok()) return failed(s);
        out << Backend::public_id(item.instance_id) << '\t' << item.name << '\t'
            << item.remaining_uses << '\n';
        return 0;
    }
    if (command == "leaderboard" &&
        (rest.size() == 1 || (rest.size() == 3 && rest[1] == "--top"))) {
        std::int64_t top = 10;
        // parse_count lets 0 through, so the lower bound is tested here. After it, top is positive
        // and the cast to std::size_t below keeps its value.
        if (rest.size() == 3 && (!parse_count(rest[2], top) || top < 1)) {
            err << "lumenta-server admin: --top takes a whole number from 1\n";
            return 2;
        }
        std::vector<RankedScore> rows;
        if (Status s = store->top_scores(rest[0], static_cast<std::size_t>(top), rows); !s.ok()) {
            return failed(s);
        }
        for (const RankedScore& r : rows) {
            // Positions are stored from 0 and shown from 1.
            out << r.position + 1 << '\t' << Backend::public_id(r.score.player) << '\t'
                << r.display_name << '\t' << r.score.value << '\t' << iso_time(r.score.reached_at)
                << '\n';
        }
        return 0;
    }
    if (command == "support-requests" &&
        (rest.empty() || (rest.size() == 2 && rest[0] == "--since"))) {
        // Without --since the listing starts at the epoch, 1970-01-01.
        Micros since = 0;
        if (rest.size() == 2 && !parse_date(rest[1], since)) {
            err << "lumenta-server admin: --since takes a date YYYY-MM-DD\n";
            return 2;
        }
        std::vector<SupportRequest> requests;
        if (Status s = store->list_support_requests(since, requests); !s.ok()) return failed(s);
        for (const SupportRequest& r : requests) {
            out << "#" << r.id << "  " << iso_time(r.received_at) << "  " << r.requester_name;
            if (r.requester_email) out << " <" << *r.requester_email << ">";
            out << "\n  " << r.subject << "\n";
            // The body is indented line by line so that one request cannot pass for another.
            std::string::size_type start = 0;
            // With <=, an empty body still prints one bare margin line, and "a\n" prints a line
            // for "a" and an empty one. On the last line end is npos, and substr cuts the
            // oversized length to what is left.
            while (start <= r.body.size()) {
                const auto end = r.body.find('\n', start);
                out << "  | " << r.body.substr(start, end - start) << "\n";
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        return 0;
    }
    if (command == "crashes" && (rest.empty() || (rest.size() == 2 && rest[0] == "--since"))) {
        Micros since = 0;
        if (rest.size() == 2 && !parse_date(rest[1], since)) {
            err << "lumenta-server admin: --since takes a date YYYY-MM-DD\n";
            return 2;
        }
        std::vector<CrashReport> reports;
        if (Status s = store->list_crash_reports(since, reports); !s.ok()) return failed(s);
        for (const CrashReport& r : reports) {
            out << "#" << r.id << "  " << iso_time(r.received_at) << "  "
                << Backend::public_id(r.player) << "  " << r.version << "  " << r.platform
                << "\n  crashed " << iso_time(r.crashed_at) << ": " << r.reason << "\n";
            out << "  breadcrumbs:";
            // The first breadcrumb follows a space and later ones " > ", as in "breadcrumbs: menu
            // > board". With none, the label stands alone.
            for (std::size_t i = 0; i < r.breadcrumbs.size(); ++i) {
                out << (i == 0 ? " " : " > ") << r.breadcrumbs[i];
            }
            out << "\n";
            // Line by line under a margin, so that one report cannot pass for another.
            std::string::size_type start = 0;
            // With < instead of <=, an empty backtrace prints nothing and a closing newline adds
            // no empty line.
            while (start < r.backtrace.size()) {
                const auto end = r.backtrace.find('\n', start);
                out << "  | " << r.backtrace.substr(start, end - start) << "\n";
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        return 0;
    }
    // A known command with the wrong number of arguments, such as "players x", matches no branch
    // and ends here too.
    err << "lumenta-server admin: unknown command (see --help)\n";
    return 2;
}

}  // namespace lumenta::server
