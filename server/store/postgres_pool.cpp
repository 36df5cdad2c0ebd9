/*
 * Wraps libpq for the store: binds parameters as text, reads results back, maps SQLSTATE codes to
 * a Status plus a Failure, and shares connections among threads. A caller leases a connection from
 * the Pool, runs statements on it and lets the Lease give it back. Every result of a statement
 * passes through Connection::check, which also records last_failure(), so that value describes the
 * latest statement only. The pool's mutex guards idle_ and open_, while connecting and closing
 * happen outside it. A Lease keeps a plain pointer to its Pool, so the Pool must outlive its
 * leases.
 */
#include "server/store/postgres_pool.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace lumenta::server::pg {

// ---- Params ---------------------------------------------------------------------------------

Params& Params::add(std::int64_t v) {
    values_.emplace_back(std::to_string(v));
    return *this;
}

Params& Params::add(std::string_view text) {
    // The flag is sticky: one value with a NUL marks the whole set, and Connection::run then
    // refuses it before anything is sent.
    has_nul_ = has_nul_ || text.find('\0') != std::string_view::npos;
    values_.emplace_back(std::string(text));
    return *this;
}

Params& Params::add_optional(const std::optional<std::string>& text) {
    return text ? add(std::string_view(*text)) : add_null();
}

Params& Params::add_null() {
    values_.emplace_back(std::nullopt);
    return *this;
}

std::vector<const char*> Params::pointers() const {
    std::vector<const char*> out;
    out.reserve(values_.size());
    for (const auto& v : values_) out.push_back(v ? v->c_str() : nullptr);
    return out;
}

// ---- Result ---------------------------------------------------------------------------------

Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        // PQclear accepts null, so assigning over an empty Result needs no test.
        PQclear(result_);
        result_ = std::exchange(other.result_, nullptr);
    }
    return *this;
}

std::string Result::text(int row, int col) const {
    // The length comes from libpq. A NULL column reads as an empty string here, so a caller that
    // must tell the two apart asks is_null() first.
    return {PQgetvalue(result_, row, col),
            static_cast<std::size_t>(PQgetlength(result_, row, col))};
}

std::int64_t Result::affected() const {
    const char* n = result_ != nullptr ? PQcmdTuples(result_) : "";
    std::int64_t out = 0;
    // PQcmdTuples gives the count as text, such as "3", or an empty string for a command that has
    // no count. Parsing an empty string fails and leaves out at 0.
    std::from_chars(n, n + std::char_traits<char>::length(n), out);
    return out;
}

Status Result::int64(int row, int col, std::int64_t& out) const {
    if (row >= rows() || col >= PQnfields(result_) || is_null(row, col)) {
        return Status::corruption("a number the schema requires is missing");
    }
    const char* begin = PQgetvalue(result_, row, col);
    const char* end = begin + PQgetlength(result_, row, col);
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // The whole text must be consumed: "12x" stops at the x and is refused. By then out already
    // holds 12, so a caller may use out only after success.
    if (ec != std::errc() || ptr != end) {
        return Status::corruption("a stored value is not a whole number");
    }
    return Status::success();
}

// ---- Connection -----------------------------------------------------------------------------

Status Connection::open(const std::string& url, std::chrono::milliseconds busy_timeout,
                        std::unique_ptr<Connection>& out) {
    const auto ms = std::to_string(busy_timeout.count());
    // Rounds up to whole seconds with a floor of 2: 200 ms gives 2, 5000 ms gives 5 and 5001 ms
    // gives 6. Rounding down would cut the wait short of the busy timeout.
    const auto connect_seconds =
        std::to_string(std::max<std::int64_t>(2, (busy_timeout.count() + 999) / 1000));
    // No statement and no lock wait outlasts the busy timeout. These come before the URL, so
    // that settings the operator put in the URL win.
    const std::string options = "-c statement_timeout=" + ms + " -c lock_timeout=" + ms;
    // libpq reads the two arrays in step up to the null key. With expand_dbname set, it takes the
    // dbname value apart as a whole connection string, and a later setting overrides an earlier
    // one; hence dbname stands last.
    const char* keys[] = {"connect_timeout", "options", "application_name",
                          "client_encoding", "dbname",  nullptr};
    const char* values[] = {
        connect_seconds.c_str(), options.c_str(), "lumenta-server", "UTF8", url.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, /*expand_dbname=*/1);
    if (conn == nullptr) return Status::io_error("PostgreSQL: out of memory while connecting");
    if (PQstatus(conn) != CONNECTION_OK) {
        // libpq's message names the host and the reason, never the password.
        std::string message = PQerrorMessage(conn);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
            message.pop_back();
        }
        // A failed connection still owns memory and must be finished. Its error text belongs to
        // the PGconn, which is why the message was copied first.
        PQfinish(conn);
        return Status::io_error("cannot connect to PostgreSQL: " + message);
    }
    // The server's notices ("already exists, skipping" and the like) are not the operator's
    // business, and libpq would print them on stderr.
    PQsetNoticeProcessor(
        conn, [](void* /*arg*/, const char* /*message*/) {}, nullptr);
    // The constructor is private, which rules out std::make_unique.
    out.reset(new Connection(conn));
    return Status::success();
}

Connection::~Connection() {
    PQfinish(conn_);
}

Status Connection::check(PGresult* raw, Result* out, std::string_view what) {
    // Takes ownership at once, so raw is freed on every return. The field pointers read below
    // point into it and are copied into message before it goes.
    Result result(raw);
    const ExecStatusType status = raw != nullptr ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        // A success clears the previous failure. The store's retry loops count on that: a body
        // that fails for a reason of its own after good statements shows kNone and is not run
        // again.
        last_failure_ = Failure::kNone;
        if (out != nullptr) *out = std::move(result);
        return Status::success();
    }
    const char* state = raw != nullptr ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    const std::string sqlstate = state != nullptr ? state : "";
    // The primary message only: the detail lines may quote the row's values (player names,
    // e-mail addresses), which must not reach a log.
    const char* primary =
        raw != nullptr ? PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string message = std::string("PostgreSQL (") + std::string(what) + "): ";
    if (primary != nullptr) {
        message += primary;
    } else {
        message += broken() ? "the connection was lost" : "no result";
    }
    // Class 08 is connection exceptions, and 57P covers a server that is shutting down or not yet
    // accepting connections. A statement timeout is 57014, which does not match the prefix and
    // ends as kOther, so it is not retried.
    if (broken() || sqlstate.starts_with("08") || sqlstate.starts_with("57P")) {
        last_failure_ = Failure::kConnection;
        return Status::io_error(message);
    }
    // 40001 is a serialization failure and 40P01 a deadlock. In both, the server has rolled the
    // work back, so running it again cannot apply it twice.
    if (sqlstate == "40001" || sqlstate == "40P01") {
        last_failure_ = Failure::kRetry;
        return Status::io_error(message);
    }
    if (sqlstate == "23505") {
        last_failure_ = Failure::kUnique;
        return Status::invalid_argument(message);
    }
    if (sqlstate == "23503") {
        last_failure_ = Failure::kForeignKey;
        return Status::not_found(message);
    }
    last_failure_ = Failure::kOther;
    // Data the database refuses (bad encodings, out-of-range numbers) is the caller's fault.
    if (sqlstate.starts_with("22")) return Status::invalid_argument(message);
    return Status::io_error(message);
}

Status Connection::run(const Statement& statement, const Params& params, Result& out) {
    if (params.has_nul()) {
        last_failure_ = Failure::kOther;
        return Status::invalid_argument("a text holds a NUL byte, which PostgreSQL cannot store");
    }
    // Prepared statements belong to the server session, so each connection keeps its own set. The
    // name is recorded only after the server accepted the statement; a failed preparation is tried
    // again on the next run. Two statements sharing a name would run the first one's SQL.
    if (!prepared_.contains(statement.name)) {
        PGresult* prepared = PQprepare(conn_, statement.name, statement.sql, 0, nullptr);
        if (Status s = check(prepared, nullptr, statement.name); !s.ok()) return s;
        prepared_.insert(statement.name);
    }
    const auto values = params.pointers();
    // Null types let the server infer each parameter from the SQL, and null lengths are fine
    // because the values are C strings. Result format 0 is text, which Result::int64 relies on for
    // its parsing.
    PGresult* result = PQexecPrepared(conn_, statement.name, params.size(), values.data(), nullptr,
                                      nullptr, /*resultFormat=*/0);
    return check(result, &out, statement.name);
}

Status Connection::run(const Statement& statement, const Params& params) {
    Result ignored;
    return run(statement, params, ignored);
}

Status Connection::exec(const char* sql, Result* out) {
    return check(PQexec(conn_, sql), out, "command");
}

// ---- Pool -----------------------------------------------------------------------------------

Pool::Pool(std::string url, std::size_t size, std::chrono::milliseconds busy_timeout)
    : url_(std::move(url)), size_(std::max<std::size_t>(1, size)), busy_timeout_(busy_timeout) {}

Pool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}

Pool::Lease& Pool::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        release();
        pool_ = std::exchange(other.pool_, nullptr);
        connection_ = std::move(other.connection_);
    }
    return *this;
}

void Pool::Lease::release() {
    // A moved-from or default Lease has no pool and gives nothing back, so releasing twice is
    // harmless.
    if (pool_ != nullptr && connection_ != nullptr) pool_->give_back(std::move(connection_));
    pool_ = nullptr;
    connection_.reset();
}

Status Pool::acquire(Lease& out) {
    // Gives back what the caller still holds before waiting. Otherwise, with a pool of one, a
    // reused Lease would wait for its own connection until the timeout.
    out.release();
    const auto deadline = std::chrono::steady_clock::now() + busy_timeout_;
    std::unique_lock lock(mutex_);
    while (true) {
        if (!idle_.empty()) {
            // Takes the connection returned last.
            out.connection_ = std::move(idle_.back());
            idle_.pop_back();
            out.pool_ = this;
            return Status::success();
        }
        if (open_ < size_) break;
        // A timeout alone is not a failure: a connection or a free slot may have appeared just as
        // the wait ended, and the loop then takes it. Spurious wakeups simply go round again
        // against the same deadline.
        if (freed_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() &&
            open_ >= size_) {
            return Status::io_error("PostgreSQL: all " + std::to_string(size_) +
                                    " connections stayed busy past the busy timeout");
        }
    }
    // Connect outside the lock: it takes a round trip or more.
    ++open_;
    lock.unlock();
    std::unique_ptr<Connection> connection;
    if (Status s = Connection::open(url_, busy_timeout_, connection); !s.ok()) {
        lock.lock();
        --open_;
        // The slot was counted before the lock was dropped, so that concurrent callers could not
        // exceed size_. Now it is free again, and one waiter may try to connect in its place.
        freed_.notify_one();
        return s;
    }
    out.connection_ = std::move(connection);
    out.pool_ = this;
    return Status::success();
}

void Pool::drop_idle() {
    std::vector<std::unique_ptr<Connection>> closing;
    {
        const std::lock_guard lock(mutex_);
        // Leased connections are untouched; they are judged one by one in give_back().
        closing.swap(idle_);
        open_ -= closing.size();
        // Several slots may have come free at once, so every waiter is woken.
        freed_.notify_all();
    }
    // closing's connections close here, outside the lock.
}

void Pool::give_back(std::unique_ptr<Connection> connection) {
    // A connection left inside a transaction (a user that failed to end it) is not trusted
    // again either.
    const bool broken = !connection->reusable();
    if (broken) connection.reset();  // closed outside the lock
    const std::lock_guard lock(mutex_);
    if (broken) {
        --open_;
    } else {
        idle_.push_back(std::move(connection));
    }
    // Both branches help one waiter: either an idle connection is ready or open_ fell below size_.
    freed_.notify_one();
}

}  // namespace lumenta::server::pg
