/*
 * Answers a POST with an HTTP status and a JSON body. handle() takes a request through the path
 * check, the per-address limit and JSON parsing; login and support requests branch off there, and
 * the other calls first need a token that resolves to a player. Handlers decode and check the
 * body, then go to the store, and the in-memory leaderboards are changed after the store has
 * accepted a write. start() has to load those leaderboards before requests come in. Threads share
 * the index, the limiters, the token cache and two atomic timestamps that pace the periodic work.
 */
#include "server/backend.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "protocol/backend_calls.h"
#include "protocol/crash_report_call.h"
#include "protocol/support_request.h"
#include "server/tokens.h"

namespace lumenta::server {
namespace {

using nlohmann::json;
namespace calls = backend_calls;

constexpr Micros kSecond = 1'000'000;
// 86,400,000,000 microseconds, too many for 32 bits, so day arithmetic has to stay in Micros.
constexpr Micros kDay = kSecond * 24 * 3600;
// Expired tokens are removed at most this often.
constexpr Micros kTokenSweepEvery = 600 * kSecond;
// Tokens whose players are kept in memory: about 200 bytes each.
constexpr std::size_t kTokenCacheEntries = 100'000;

// Microseconds since the Unix epoch; the clock used when the constructor is given none.
Micros system_now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Codes without a case fall back by range: 502 gives "InternalServerError", 418 gives
// "BadRequest". A new success code therefore needs a case of its own.
const char* status_text(int code) {
    switch (code) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 413:
            return "PayloadTooLarge";
        case 429:
            return "TooManyRequests";
        case 503:
            return "ServiceUnavailable";
        default:
            return code >= 500 ? "InternalServerError" : "BadRequest";
    }
}

// JSON text of an answer; invalid UTF-8 (which the checks keep out) would become U+FFFD rather
// than an exception.
std::string text_of(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The same code goes into the envelope and the HTTP status, so the two cannot disagree.
BackendReply fail(int code, std::string_view error, std::string_view message) {
    return {code, text_of(calls::failure(code, status_text(code), error, message))};
}

BackendReply invalid(const Status& s) {
    return fail(400, "InvalidParams", s.message());
}

BackendReply ok(json data, int code = 200) {
    return {code, text_of(calls::success(std::move(data), code, status_text(code)))};
}

// UTC, with the fraction of a second dropped: 1'999'999 becomes second 1 and ends in "00:00:01Z".
// gmtime_r fills the caller's tm, so concurrent requests share no buffer.
std::string iso_time(Micros t) {
    const std::time_t seconds = static_cast<std::time_t>(t / kSecond);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // The format yields 20 characters for a four-digit year, plus the terminating NUL.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// The wire protocol and the store each have their own LoginKind. A kind added to the protocol
// needs a case here, or it would be looked up as a custom id.
LoginKind store_kind(calls::LoginKind kind) {
    switch (kind) {
        case calls::LoginKind::kCustomId:
            return LoginKind::kCustomId;
        case calls::LoginKind::kIosDeviceId:
            return LoginKind::kIosDeviceId;
        case calls::LoginKind::kAndroidDeviceId:
            return LoginKind::kAndroidDeviceId;
    }
    return LoginKind::kCustomId;
}

// Keeps the store's order and replaces numeric instance ids with the hexadecimal form that
// consume_item() parses back.
std::vector<calls::InventoryItem> public_items(const std::vector<InventoryItem>& items) {
    std::vector<calls::InventoryItem> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        out.push_back({item.name, Backend::public_id(item.instance_id), item.remaining_uses});
    }
    return out;
}

// Spaces, tabs and line ends at either end.
std::string_view trim(std::string_view text) {
    // Compares single bytes, so wider Unicode spaces such as U+00A0 stay in place.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // Still a view into the caller's text, which must outlive it; a text of nothing but blanks
    // comes back empty.
    return text;
}

// The first field of a support request that is missing or of the wrong type, for the answer.
std::string support_problem(const json& doc) {
    // Returns a pointer into the document, or null when the parent is null, the key is absent or
    // the value is no object.
    const auto object = [](const json* j, const char* key) -> const json* {
        if (j == nullptr || !j->is_object()) return nullptr;
        const auto it = j->find(key);
        return it != j->end() && it->is_object() ? &*it : nullptr;
    };
    const auto text = [](const json* j, const char* key) {
        if (j == nullptr) return false;
        const auto it = j->find(key);
        return it != j->end() && it->is_string();
    };
    // Checks run from the outside in, so each lookup starts from an object already proved to
    // exist. For {"request":{"requester":{"name":5}}} the answer is "request.requester.name: must
    // be a text".
    const json* request = object(&doc, "request");
    if (request == nullptr) return "request: must be an object";
    const json* requester = object(request, "requester");
    if (requester == nullptr) return "request.requester: must be an object";
    if (!text(requester, "name")) return "request.requester.name: must be a text";
    // The address may be left out, but once the key is there its value must be a string; a JSON
    // null is reported too.
    if (requester->contains("email") && !text(requester, "email")) {
        return "request.requester.email: must be a text";
    }
    if (!text(request, "subject")) return "request.subject: must be a text";
    const json* comment = object(request, "comment");
    if (comment == nullptr) return "request.comment: must be an object";
    if (!text(comment, "body")) return "request.comment.body: must be a text";
    // Reached when the parser refused the body for a reason that none of the checks above finds.
    return "request: malformed";
}

}  // namespace

// Keeps references to the store, settings and definitions without copying them. An empty
// std::function tests false, which is how a missing clock is replaced by system_now.
Backend::Backend(Store& store, const ServerSettings& settings, const Definitions& definitions,
                 const CountryLookup* countries, Clock clock)
    : store_(store),
      settings_(settings),
      definitions_(definitions),
      countries_(countries),
      clock_(clock ? std::move(clock) : Clock(system_now)),
      index_(settings.leaderboards),
      per_address_(settings.per_address_limit.per_second, settings.per_address_limit.burst),
      per_player_(settings.per_player_limit.per_second, settings.per_player_limit.burst),
      tokens_(kTokenCacheEntries) {}

Status Backend::start() {
    // The load below reads the store anyway, so stamping the time here makes the first
    // sync_leaderboards() wait a full refresh interval.
    last_sync_ = clock_();
    return index_.load(store_);
}

// Keep this list in step with the dispatch in handle(): a path accepted here but without a branch
// there would end up in consume_item().
bool Backend::knows_path(std::string_view path) {
    return calls::login_kind_of_path(path).has_value() || path == calls::kUpdateDisplayName ||
           path == calls::kExecuteCloudScript || path == calls::kGetLeaderboardAroundPlayer ||
           path == calls::kGetUserInventory || path == calls::kConsumeItem ||
           path == support_request::kPath || path == crash_report_call::kPath;
}

// The tests run top to bottom, with the range test after the exact codes: 502 becomes
// "InternalError", while 400 matches nothing and becomes "InvalidRequest".
BackendReply Backend::error_reply(int status, std::string_view message) {
    const char* error = status == 404   ? "NotFound"
                        : status == 413 ? "RequestTooLarge"
                        : status == 405 ? "MethodNotAllowed"
                        : status == 429 ? "TooManyRequests"
                        : status >= 500 ? "InternalError"
                                        : "InvalidRequest";
    return fail(status, error, message);
}

std::string Backend::public_id(std::int64_t id) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(16, '0');
    auto v = static_cast<std::uint64_t>(id);
    // Writes from the last digit to the first, four bits at a time: 255 gives fourteen zeros and
    // then "FF". The condition tests i before decrementing it, so the body sees 15 down to 0 and
    // the unsigned index never wraps there.
    for (std::size_t i = 16; i-- > 0; v >>= 4) text[i] = kDigits[v & 0x0F];
    return text;
}

// More lenient than public_id(): either letter case and missing leading zeros are accepted, so
// "ff" and "00000000000000FF" both give 255.
std::optional<std::int64_t> Backend::parse_public_id(std::string_view text) {
    // Sixteen hexadecimal digits fill exactly 64 bits, so this limit keeps the sum below from
    // overflowing.
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint64_t>(d);
    }
    // "8000000000000000" is one above INT64_MAX and would not fit the signed id. Zero is refused
    // as well, so a caller never gets it as an id.
    if (v == 0 || v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

// Any code other than kInvalidArgument becomes a 503 that invites a retry. Callers for whom
// kNotFound is an ordinary result, such as login() and the token lookup, must test for it before
// coming here.
BackendReply Backend::store_failure(const Status& status) {
    std::fprintf(stderr, "lumenta-server: store: %s\n", status.message().c_str());
    // A value the store refuses is the request's fault, and trying again will not help. The
    // decoders keep out what they know a store refuses, so this is a last line; the store's
    // own message stays in the log, as it may name the schema.
    if (status.code() == Status::Code::kInvalidArgument) {
        return fail(400, "InvalidParams", "the request holds a value the server cannot store");
    }
    return fail(503, "StoreUnavailable", "the server cannot reach its data; try again");
}

BackendReply Backend::handle(const BackendRequest& request) {
    // Unknown paths are turned away before they use up any of the address's allowance.
    if (!knows_path(request.path)) return error_reply(404, "no such call");
    if (!per_address_.allow(request.address)) {
        return error_reply(429, "too many requests from this address");
    }
    // The false turns off exceptions: a syntax error yields a discarded value, which the next line
    // tests for.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded()) return fail(400, "InvalidJson", "body: not valid JSON");

    // These two calls work without a token, so they must be dispatched before the token checks; a
    // client has no token until login() has answered.
    if (calls::login_kind_of_path(request.path)) return login(request, body);
    if (request.path == support_request::kPath) return support_request(request, body);

    // Every other call acts for the player of the token, and for that player alone.
    if (!request.token || request.token->empty()) {
        return fail(401, "NotAuthenticated", "X-Authorization: missing");
    }
    // Bounds the work of hashing a header that the client chose.
    if (request.token->size() > 256)
        return fail(401, "NotAuthenticated", "X-Authorization: invalid");
    // A token stays valid until its expiry and is never revoked before, so the cache answers
    // as the store would; see TokenCache.
    const std::string hash = tokens::hash(*request.token);
    // One reading of the clock serves the cache, the store and the new cache entry, so expiry is
    // judged at a single instant.
    const Micros now = clock_();
    PlayerId player = 0;
    if (const auto cached = tokens_.find(hash, now)) {
        player = *cached;
    } else {
        Micros expires = 0;
        const Status found = store_.find_token(hash, now, player, expires);
        // An unknown token is the client's problem and gets 401; other store errors must not look
        // like a bad login, or clients would drop good tokens during an outage.
        if (found.code() == Status::Code::kNotFound) {
            return fail(401, "NotAuthenticated", "X-Authorization: unknown or expired token");
        }
        if (!found.ok()) return store_failure(found);
        // Only tokens the store has confirmed are cached; an unknown one goes to the store each
        // time.
        tokens_.put(hash, player, expires, now);
    }
    // Counted by player rather than by token, so logging in again brings no fresh allowance. The
    // check has to wait until the token has named the player.
    if (!per_player_.allow(public_id(player))) {
        return error_reply(429, "too many requests from this player");
    }
    if (request.path == calls::kUpdateDisplayName) return update_display_name(player, body);
    if (request.path == calls::kExecuteCloudScript) return execute_cloud_script(player, body);
    if (request.path == calls::kGetLeaderboardAroundPlayer) return leaderboard(player, body);
    if (request.path == crash_report_call::kPath) return crash_report(player, body);
    if (request.path == calls::kGetUserInventory) {
        // This call reads nothing from the body, and inventory() does not receive it, so its shape
        // is checked here.
        if (!body.is_object()) return fail(400, "InvalidParams", "body: must be a JSON object");
        return inventory(player);
    }
    // kConsumeItem is the one path left of those that knows_path() lets through.
    return consume_item(player, body);
}

BackendReply Backend::login(const BackendRequest& request, const json& body) {
    calls::LoginRequest login;
    // The optional can be dereferenced because handle() comes here only when the same function
    // found a kind for this path.
    if (Status s = calls::decode(body, *calls::login_kind_of_path(request.path), login); !s.ok()) {
        return invalid(s);
    }
    // Must come before the store call, which may create an account and hand out the starting
    // items.
    if (login.TitleId != settings_.title_id) {
        return fail(400, "InvalidTitleId", "TitleId: not the title of this server");
    }
    const Micros now = clock_();
    LoginResult result;
    const Status s = store_.login(store_kind(login.kind), login.id, login.CreateAccount,
                                  settings_.new_account_grants, now, result);
    if (s.code() == Status::Code::kNotFound) {
        return fail(404, "AccountNotFound", "no account for that id; send CreateAccount true");
    }
    if (!s.ok()) return store_failure(s);
    const PlayerId player = result.account.id;
    if (settings_.daily_grant && settings_.daily_grant->count > 0) {
        bool granted = false;
        // now / kDay numbers the days since the epoch, so a new day starts at midnight UTC: 90,000
        // seconds after the epoch is day 1. The claim comes before list_items() so that the
        // answer's inventory can include the grant.
        if (Status d = store_.claim_daily_grant(player, now / kDay, settings_.daily_grant->name,
                                                settings_.daily_grant->count, granted);
            !d.ok()) {
            return store_failure(d);
        }
    }
    const std::string token = tokens::make();
    // The store and the cache get only the hash; the token itself leaves in the answer.
    const std::string hash = tokens::hash(token);
    const Micros expires = now + settings_.token_lifetime_seconds * kSecond;
    // Stored before it is cached, so a failed write cannot leave a token that works from memory
    // alone.
    if (Status t = store_.put_token(hash, player, expires); !t.ok()) return store_failure(t);
    tokens_.put(hash, player, expires, now);
    std::vector<InventoryItem> items;
    if (Status i = store_.list_items(player, items); !i.ok()) return store_failure(i);
    // Housekeeping rides along with logins; a failure in it is logged and does not spoil the
    // answer.
    sweep_tokens(now);

    calls::LoginAnswer answer;
    answer.EntityToken = token;
    answer.TokenExpiration = iso_time(expires);
    answer.OlvarId = public_id(player);
    answer.NewlyCreated = result.newly_created;
    answer.UserInventory = public_items(items);
    answer.country = countries_ != nullptr ? countries_->country(request.address) : "NA";
    return ok(calls::to_json(answer));
}

void Backend::sweep_tokens(Micros now) {
    std::int64_t last = last_token_sweep_.load();
    // Several threads may see that the interval has passed, but the exchange succeeds for just one
    // of them and the rest return. With a last sweep at second 1000, second 1599 is too early and
    // 1600 goes ahead. The timestamp moves before the work, so a failed sweep waits for the next
    // interval.
    if (now - last < kTokenSweepEvery || !last_token_sweep_.compare_exchange_strong(last, now)) {
        return;
    }
    std::int64_t removed = 0;
    if (Status s = store_.delete_expired_tokens(now, removed); !s.ok()) {
        std::fprintf(stderr, "lumenta-server: removing expired tokens: %s\n", s.message().c_str());
    }
}

BackendReply Backend::update_display_name(PlayerId player, const json& body) {
    calls::DisplayNameRequest request;
    if (Status s = calls::decode(body, request); !s.ok()) return invalid(s);
    // A view into request.DisplayName, which must stay alive and unchanged to the end of the
    // method.
    const std::string_view name = trim(request.DisplayName);
    const std::size_t length = utf8::length(name);
    // Measured after trimming: "  Ann  " counts as 3 and passes, while "Al" fails however many
    // blanks surround it.
    if (length < 3 || length > 25) {
        return fail(400, "InvalidParams", "DisplayName: must be 3 to 25 characters");
    }
    if (utf8::has_control_character(name)) {
        return fail(400, "InvalidParams", "DisplayName: must not hold control characters");
    }
    // The store goes first: if it fails, the leaderboards keep showing the name that is still
    // stored. The answer carries the trimmed name, which may differ from what was sent.
    if (Status s = store_.set_display_name(player, name); !s.ok()) return store_failure(s);
    index_.apply_name(player, name);
    return ok({{"DisplayName", name}});
}

BackendReply Backend::execute_cloud_script(PlayerId player, const json& body) {
    calls::CloudScriptRequest call;
    if (Status s = calls::decode(body, call); !s.ok()) return invalid(s);
    // The first decode yields the function's name; the body is then decoded again into the
    // arguments of that function.
    if (call.FunctionName == calls::kUpdateScore) {
        calls::UpdateScoreArguments args;
        if (Status s = calls::decode(body, args); !s.ok()) return invalid(s);
        if (!index_.knows(args.leaderboard)) {
            return fail(400, "InvalidParams",
                        "FunctionParameter.value1.leaderboard: unknown leaderboard");
        }
        // Both ends are allowed: 0 and max_score itself pass.
        if (args.score < 0 || args.score > settings_.max_score) {
            return fail(400, "InvalidParams",
                        "FunctionParameter.value1.score: must be from 0 to " +
                            std::to_string(settings_.max_score));
        }
        ScoreUpdate update;
        if (Status s = store_.submit_score(player, args.leaderboard, args.score, clock_(), update);
            !s.ok()) {
            return store_failure(s);
        }
        // The index holds best scores, so a score that does not beat the player's best leaves it
        // alone. The caller gets the same answer either way.
        if (update.improved) index_.apply_score(args.leaderboard, update.best);
        return ok(calls::cloud_script_data(call.FunctionName, std::nullopt));
    }
    if (call.FunctionName == calls::kRetrieveDefinition) {
        calls::DefinitionArguments args;
        if (Status s = calls::decode(body, args); !s.ok()) return invalid(s);
        return ok(
            calls::cloud_script_data(call.FunctionName, definitions_.find(args.ln, args.word)));
    }
    return fail(400, "CloudScriptNotFound", "FunctionName: no such function");
}

void Backend::sync_leaderboards() {
    const Micros now = clock_();
    std::int64_t last = last_sync_.load();
    // The setting is in milliseconds: 5000 becomes 5,000,000 microseconds, with the cast first so
    // that the product is computed as Micros. As in sweep_tokens(), one thread wins the exchange;
    // the others carry on with the index as it stands.
    if (now - last < static_cast<Micros>(settings_.leaderboard_refresh_ms) * 1000 ||
        !last_sync_.compare_exchange_strong(last, now)) {
        return;
    }
    // A failed read is only logged, and leaderboard() then answers from what is in memory.
    if (Status s = index_.sync(store_); !s.ok()) {
        std::fprintf(stderr, "lumenta-server: reading leaderboard changes: %s\n",
                     s.message().c_str());
    }
}

BackendReply Backend::leaderboard(PlayerId player, const json& body) {
    calls::LeaderboardRequest request;
    if (Status s = calls::decode(body, request); !s.ok()) return invalid(s);
    // The id is optional and an empty one counts as absent. Comparing parsed numbers lets another
    // letter case or missing leading zeros still match the token's player.
    if (request.CharacterId && !request.CharacterId->empty()) {
        const auto asked = parse_public_id(*request.CharacterId);
        if (!asked || *asked != player) {
            return fail(403, "NotAuthorized", "CharacterId: not the player of the token");
        }
    }
    if (!index_.knows(request.StatisticName)) {
        return fail(400, "InvalidParams", "StatisticName: unknown statistic");
    }
    // Must precede around(), so that a refresh that is due shows in the rows of this answer.
    sync_leaderboards();
    const auto rows = index_.around(request.StatisticName, player,
                                    static_cast<std::size_t>(request.MaxResultsCount));
    std::vector<calls::LeaderboardEntry> entries;
    entries.reserve(rows.size());
    for (const auto& row : rows) {
        entries.push_back(
            {row.position, row.display_name, row.score.value, public_id(row.score.player)});
    }
    // The entries are turned straight into text, so this answer bypasses ok() and text_of().
    return {200, calls::leaderboard_answer_text(entries)};
}

BackendReply Backend::inventory(PlayerId player) {
    std::vector<InventoryItem> items;
    if (Status s = store_.list_items(player, items); !s.ok()) return store_failure(s);
    return ok({{"Inventory", calls::to_json(public_items(items))}});
}

BackendReply Backend::consume_item(PlayerId player, const json& body) {
    calls::ConsumeItemRequest request;
    if (Status s = calls::decode(body, request); !s.ok()) return invalid(s);
    const auto item = parse_public_id(request.ItemInstanceId);
    // A malformed id gets the same answer as an item the player does not have, so clients have one
    // case to handle.
    if (!item) return fail(404, "ItemNotFound", "ItemInstanceId: no such item of this player");
    ConsumeResult result;
    // The status tells whether the store worked and the outcome what became of the item; too few
    // uses is an outcome, not a store failure.
    if (Status s = store_.consume_item(player, *item, request.ConsumeCount, result); !s.ok()) {
        return store_failure(s);
    }
    switch (result.outcome) {
        case ConsumeOutcome::kConsumed:
            // Echoes the id just as the client wrote it, not in the form public_id() would give.
            return ok({{"ItemInstanceId", request.ItemInstanceId},
                       {"RemainingUses", result.remaining_uses}});
        case ConsumeOutcome::kInsufficient:
            return fail(400, "NoRemainingUses", "ConsumeCount: more than the uses left");
        case ConsumeOutcome::kNotFound:
            break;
    }
    return fail(404, "ItemNotFound", "ItemInstanceId: no such item of this player");
}

BackendReply Backend::crash_report(PlayerId player, const json& body) {
    crash_report_call::Report report;
    if (Status s = crash_report_call::decode(body, report); !s.ok()) return invalid(s);
    CrashReport record;
    // The player comes from the token, while user_id is whatever the report says; the two are kept
    // side by side.
    record.player = player;
    record.user_id = std::move(report.user_id);
    record.version = std::move(report.version);
    record.platform = std::move(report.platform);
    record.reason = std::move(report.reason);
    record.breadcrumbs = std::move(report.breadcrumbs);
    record.backtrace = std::move(report.backtrace);
    // Clients report whole seconds and the store's times are microseconds, so 5 becomes 5,000,000.
    // The arrival time comes from the server's own clock.
    record.crashed_at = report.crashed_at * kSecond;
    record.received_at = clock_();
    std::int64_t id = 0;
    if (Status s = store_.add_crash_report(record, id); !s.ok()) return store_failure(s);
    return ok({{"CrashReportId", id}}, 201);
}

BackendReply Backend::support_request(const BackendRequest& request, const json& body) {
    const auto parsed = support_request::parse(body);
    // The parser only says that the body does not fit; support_problem() goes through it again to
    // name the field.
    if (!parsed) return fail(400, "InvalidParams", support_problem(body));
    // Every text is valid UTF-8 without NUL (which not every store keeps); the requester's
    // name and address hold no control character at all.
    const auto problem = [](std::string_view text, bool name) -> const char* {
        // Validity comes first, so the control character test only ever sees well-formed UTF-8.
        if (!utf8::is_valid(text)) return "must be valid UTF-8";
        if (name && utf8::has_control_character(text)) return "must not hold control characters";
        if (text.find('\0') != std::string_view::npos) return "must not hold the NUL character";
        return nullptr;
    };
    struct Field {
        const char* shown_name;
        const std::string* text;
        bool name;
    };
    // Points into `parsed` without copying. A null text marks an address that was left out, which
    // the loop skips; `name` selects the stricter rule, so subject and body may contain line
    // breaks.
    const Field fields[] = {
        {"request.requester.name", &parsed->requester_name, true},
        {"request.requester.email", parsed->requester_email ? &*parsed->requester_email : nullptr,
         true},
        {"request.subject", &parsed->subject, false},
        {"request.comment.body", &parsed->body, false},
    };
    for (const Field& field : fields) {
        if (field.text == nullptr) continue;
        if (const char* p = problem(*field.text, field.name)) {
            return fail(400, "InvalidParams", std::string(field.shown_name) + ": " + p);
        }
    }
    SupportRequest record;
    record.requester_name = parsed->requester_name;
    record.requester_email = parsed->requester_email;
    record.subject = parsed->subject;
    record.body = parsed->body;
    // No token is involved in this call, so the record carries the client's address instead of a
    // player.
    record.address = request.address;
    record.received_at = clock_();
    std::int64_t id = 0;
    if (Status s = store_.add_support_request(record, id); !s.ok()) return store_failure(s);
    // Does not use the envelope of ok(): with id 7 the body is
    // {"request":{"id":7,"status":"new"}}.
    return {201, text_of(json{{"request", {{"id", id}, {"status", "new"}}}})};
}

}  // namespace lumenta::server
