#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

// The server's storage: one interface, several stores (the embedded SQLite file, a shared
// PostgreSQL database) that pass the same test suite. Nothing here knows SQL; each store speaks
// its own dialect behind it.
//
// Common rules for every store:
// - Thread safety: every operation may be called from many threads at once (a store keeps a
//   pool of connections or serialises as it needs). No operation blocks for longer than the
//   store's busy timeout; past it the operation answers an io_error status.
// - Durability: an operation that answered success has committed; a crash (kill -9, power
//   loss with the file system's guarantees) after the answer never loses it.
// - Atomicity: each operation below is one transaction. Either all of its writes are visible
//   or none is; no other caller ever sees a half-done operation.
// - Times are microseconds since the Unix epoch, always given by the caller (the store never
//   reads the clock), so that tests decide them.
// - Ids (players, item instances, support requests) are assigned by the store, positive,
//   unique within one database, never reused.
// - Texts are stored and returned byte for byte; the caller validates them before.
// - Failures: io_error for a database that cannot be reached or written, corruption for data
//   that breaks the schema, invalid_argument for a call that breaks its REQUIRES; not_found only
//   where an operation says so.
namespace lumenta::server {

using PlayerId = std::int64_t;
using ItemInstanceId = std::int64_t;
using Micros = std::int64_t;

// How a device identifies itself when it logs in. The pair (kind, login id) names at most one
// account.
enum class LoginKind { kCustomId = 1, kIosDeviceId = 2, kAndroidDeviceId = 3 };

struct Account {
    PlayerId id = 0;
    LoginKind kind = LoginKind::kCustomId;
    std::string login_id;
    std::string display_name;  // "" until the player sets one
    Micros created_at = 0;
    friend bool operator==(const Account&, const Account&) = default;
};

// One owned item. `remaining_uses` is never negative.
struct InventoryItem {
    ItemInstanceId instance_id = 0;
    std::string name;  // the item's DisplayName, such as "reveal" or "wc_background"
    std::int64_t remaining_uses = 0;
    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

// What a new account receives in the transaction that creates it.
struct Grant {
    std::string name;
    std::int64_t count = 0;  // >= 0
    friend bool operator==(const Grant&, const Grant&) = default;
};

struct LoginResult {
    Account account;
    bool newly_created = false;
};

enum class ConsumeOutcome {
    kConsumed,      // remaining_uses was lowered by the count
    kNotFound,      // no such item, or it is another player's
    kInsufficient,  // fewer uses left than the count; nothing changed
};

struct ConsumeResult {
    ConsumeOutcome outcome = ConsumeOutcome::kNotFound;
    std::int64_t remaining_uses = 0;  // after the call; 0 for kNotFound
};

// A player's best score of one statistic and the moment it was first reached.
struct Score {
    PlayerId player = 0;
    std::int64_t value = 0;
    Micros reached_at = 0;
    friend bool operator==(const Score&, const Score&) = default;
};

struct ScoreUpdate {
    bool improved = false;  // the new score beat the stored best (or there was none)
    Score best;             // the best after the call
};

// One row of a leaderboard, in rank order.
struct RankedScore {
    std::int64_t position = 0;  // from 0
    Score score;
    std::string display_name;
    friend bool operator==(const RankedScore&, const RankedScore&) = default;
};

// What changed since a change number: the data an in-memory rank index needs to stay current.
struct ScoreChange {
    std::string statistic;
    Score score;
    std::int64_t change = 0;
};
struct NameChange {
    PlayerId player = 0;
    std::string display_name;
    std::int64_t change = 0;
};
struct ChangeBatch {
    std::vector<ScoreChange> scores;  // ascending by change
    std::vector<NameChange> names;    // ascending by change
    // The highest change number the batch covers: pass it to the next call. Equal to the
    // `after` argument when nothing changed.
    std::int64_t last_change = 0;
};

struct SupportRequest {
    std::int64_t id = 0;  // assigned by add_support_request
    std::string requester_name;
    std::optional<std::string> requester_email;
    std::string subject;
    std::string body;
    std::string address;  // the client's address as the server saw it
    Micros received_at = 0;
    friend bool operator==(const SupportRequest&, const SupportRequest&) = default;
};

// One crash report of the game, as the player of a token sent it.
struct CrashReport {
    std::int64_t id = 0;  // assigned by add_crash_report
    PlayerId player = 0;
    std::string user_id;  // the id the game's reporter was started with; may be empty
    std::string version;
    std::string platform;
    std::string reason;
    std::vector<std::string> breadcrumbs;  // oldest first; no name holds a line feed
    std::string backtrace;
    Micros crashed_at = 0;
    Micros received_at = 0;
    friend bool operator==(const CrashReport&, const CrashReport&) = default;
};

class Store {
  public:
    virtual ~Store() = default;

    // The schema version the database is at. Opening a store migrates an older database to
    // the newest version in one transaction per step (a crash mid-way leaves the last complete
    // version) and refuses a database newer than the program with invalid_argument.
    virtual Status schema_version(int& out) = 0;

    // --- Accounts -------------------------------------------------------------------------

    // Finds the account of (kind, login_id); when there is none and `create` is true, creates
    // it with the grants (in order, each a new item) in the same transaction. Concurrent logins
    // of the same pair create one account: every caller gets the same id, exactly one of them
    // sees newly_created. not_found when there is none and `create` is false.
    virtual Status login(LoginKind kind, std::string_view login_id, bool create,
                         const std::vector<Grant>& grants, Micros now, LoginResult& out) = 0;

    // not_found when there is no such player.
    virtual Status find_account(PlayerId player, Account& out) = 0;

    // The accounts in id order, `limit` at most, starting after `after_id`.
    virtual Status list_accounts(PlayerId after_id, std::size_t limit,
                                 std::vector<Account>& out) = 0;

    // Sets the display name; the change gets a new change number (see changes_since).
    // not_found when there is no such player.
    virtual Status set_display_name(PlayerId player, std::string_view name) = 0;

    // --- Tokens ---------------------------------------------------------------------------
    // Only a hash of each token is ever given to the store; the token itself never is.

    // Records a token hash for the player, valid until `expires_at`. A player may hold several
    // tokens (several devices); each stays valid until it expires.
    virtual Status put_token(std::string_view token_hash, PlayerId player, Micros expires_at) = 0;

    // The player of a token hash that has not expired at `now` (expires_at > now), and the
    // token's expiry; not_found otherwise.
    virtual Status find_token(std::string_view token_hash, Micros now, PlayerId& player,
                              Micros& expires_at) = 0;

    // Deletes the tokens that have expired at `now`; `removed` counts them.
    virtual Status delete_expired_tokens(Micros now, std::int64_t& removed) = 0;

    // --- Inventory ------------------------------------------------------------------------

    // The player's items in the order they were first granted (an empty list for a player
    // without items or without an account).
    virtual Status list_items(PlayerId player, std::vector<InventoryItem>& out) = 0;

    // Adds `count` (>= 0) uses to the player's first item of that name, or creates the item
    // with `count` uses when the player has none; `out` is the item after the grant.
    // not_found when there is no such player.
    virtual Status grant_item(PlayerId player, std::string_view name, std::int64_t count,
                              InventoryItem& out) = 0;

    // Takes `count` (>= 1) uses from the player's item in one atomic step: of any number of
    // concurrent calls exactly those that find enough uses succeed, and the uses never go
    // below zero.
    virtual Status consume_item(PlayerId player, ItemInstanceId item, std::int64_t count,
                                ConsumeResult& out) = 0;

    // The daily grant: when the player's last daily grant was on an earlier day than `day`
    // (days counted from the epoch; no grant yet counts as earlier), records `day` and grants
    // as grant_item does, in one transaction, and sets `granted`; otherwise changes nothing.
    // Concurrent calls for the same day grant once.
    virtual Status claim_daily_grant(PlayerId player, std::int64_t day, std::string_view name,
                                     std::int64_t count, bool& granted) = 0;

    // --- Scores ---------------------------------------------------------------------------

    // Keeps the best: when the player has no score of the statistic or `value` is higher than
    // it, stores `value` reached at `now` and gives the change a new change number; an equal
    // or lower value changes nothing (the earlier moment keeps its place among ties).
    // Concurrent submissions leave the highest value. not_found when there is no such player.
    virtual Status submit_score(PlayerId player, std::string_view statistic, std::int64_t value,
                                Micros now, ScoreUpdate& out) = 0;

    // not_found when the player has no score of the statistic.
    virtual Status find_score(PlayerId player, std::string_view statistic, Score& out) = 0;

    // The first `count` rows of the statistic's board. Rank order: higher value first; equal
    // values by earlier reached_at; then by lower player id. This query may scan; the server
    // reads leaderboards through its in-memory index and uses this for the operator and for
    // tests, which compare the index against it.
    virtual Status top_scores(std::string_view statistic, std::size_t count,
                              std::vector<RankedScore>& out) = 0;

    // --- Changes for in-memory indexes --------------------------------------------------------
    //
    // Every write of a score (submit_score that improved) and every display-name change takes a
    // change number from one counter of the database. Change numbers grow with commit order:
    // once a reader has seen change n, every change numbered below n is already visible to it
    // (a store whose counter is handed out before commit, as a database sequence is, must hold
    // the counter until commit or otherwise make late commits impossible to miss). Several
    // server processes on one database therefore each rebuild their index at start from
    // changes_since(0) and then poll changes_since(last) to stay current; a process applies its
    // own writes at once as well, so it always reads its own writes.

    // The changes numbered above `after`, each list ascending, `limit` changes at most in all
    // (0: no limit). Every change numbered above `after` and up to `last_change` is in the
    // batch, unless a newer change of the same (player, statistic) or the same player's name,
    // also in the batch, supersedes it: only the latest state need be reported.
    virtual Status changes_since(std::int64_t after, std::size_t limit, ChangeBatch& out) = 0;

    // --- Support desk ---------------------------------------------------------------------

    // Stores the request; `id` is its new id (the request's own id field is ignored).
    virtual Status add_support_request(const SupportRequest& request, std::int64_t& id) = 0;

    // The requests received at or after `since`, oldest first.
    virtual Status list_support_requests(Micros since, std::vector<SupportRequest>& out) = 0;

    // --- Crash reports --------------------------------------------------------------------

    // Stores the report; `id` is its new id (the report's own id field is ignored).
    // REQUIRES: no breadcrumb holds a line feed.
    virtual Status add_crash_report(const CrashReport& report, std::int64_t& id) = 0;

    // The reports received at or after `since`, oldest first.
    virtual Status list_crash_reports(Micros since, std::vector<CrashReport>& out) = 0;
};

// Opens the store that a `--db` value names: "sqlite:PATH" or a "postgresql://" URL. Creates
// and migrates the database as needed. invalid_argument for any other form, or when this
// program was built without the store that the value asks for.
Status open_store(std::string_view url, std::unique_ptr<Store>& out);

}  // namespace lumenta::server
