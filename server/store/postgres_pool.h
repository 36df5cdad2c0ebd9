#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/status.h"

// The PostgreSQL store's plumbing over libpq: results, parameters, one connection that prepares
// each statement once, and a bounded pool of connections. Statements are always sent with
// their values apart from the SQL text (PQexecPrepared), never spliced into it.
namespace lumenta::server::pg {

// One statement of the store: its name (unique per store) and its SQL with $1, $2, ...
struct Statement {
    const char* name;
    const char* sql;
};

// The values of one statement's parameters, in text form; NULL where absent.
class Params final {
  public:
    Params& add(std::int64_t v);
    Params& add(std::string_view text);
    Params& add_optional(const std::optional<std::string>& text);
    Params& add_null();

    int size() const { return static_cast<int>(values_.size()); }
    // Pointers into this object for libpq: valid while it lives and is not changed.
    std::vector<const char*> pointers() const;
    // libpq takes each value as a C string: a value with a NUL byte would be cut short.
    bool has_nul() const { return has_nul_; }

  private:
    std::vector<std::optional<std::string>> values_;
    bool has_nul_ = false;
};

// A finished statement's rows, freed with it.
class Result final {
  public:
    Result() = default;
    explicit Result(PGresult* r) : result_(r) {}
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(result_); }

    int rows() const { return result_ != nullptr ? PQntuples(result_) : 0; }
    bool is_null(int row, int col) const { return PQgetisnull(result_, row, col) != 0; }
    std::string text(int row, int col) const;
    // The rows a command changed (UPDATE, DELETE, INSERT).
    std::int64_t affected() const;
    // corruption when the value is NULL or not a whole number.
    Status int64(int row, int col, std::int64_t& out) const;

  private:
    PGresult* result_ = nullptr;
};

// Why a statement failed, beyond the Status: what a caller may do about it.
enum class Failure {
    kNone,
    kRetry,       // serialization failure or deadlock: the transaction may run again
    kConnection,  // the connection is gone; whether the last statement took effect is unknown
    kUnique,      // a unique constraint refused the row
    kForeignKey,  // a referenced row is missing
    kOther,
};

// One connection, used by one thread at a time.
class Connection final {
  public:
    // Connects to `url` (a postgresql:// URL or key=value string) with the given timeouts.
    static Status open(const std::string& url, std::chrono::milliseconds busy_timeout,
                       std::unique_ptr<Connection>& out);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a statement of the store, preparing it on this connection the first time.
    Status run(const Statement& statement, const Params& params, Result& out);
    Status run(const Statement& statement, const Params& params);
    // Runs SQL without parameters (BEGIN, COMMIT, schema steps).
    Status exec(const char* sql, Result* out = nullptr);

    Failure last_failure() const { return last_failure_; }
    bool broken() const { return PQstatus(conn_) != CONNECTION_OK; }
    // Connected and outside any transaction: fit to hand to the next user.
    bool reusable() const { return !broken() && PQtransactionStatus(conn_) == PQTRANS_IDLE; }

  private:
    explicit Connection(PGconn* conn) : conn_(conn) {}
    Status check(PGresult* raw, Result* out, std::string_view what);

    PGconn* conn_;
    std::unordered_set<std::string> prepared_;
    Failure last_failure_ = Failure::kNone;
};

// Up to `size` connections, opened when first needed. acquire() waits at most the busy timeout
// for a free one. A connection handed back broken is closed, and the next acquire opens a new
// one, so a restarted database server is reached again without restarting the program.
class Pool final {
  public:
    Pool(std::string url, std::size_t size, std::chrono::milliseconds busy_timeout);

    class Lease final {
      public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { release(); }
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

      private:
        friend class Pool;
        void release();
        Pool* pool_ = nullptr;
        std::unique_ptr<Connection> connection_;
    };

    Status acquire(Lease& out);
    // Closes the idle connections, as after finding one of them dead: a restarted database
    // server has closed them all.
    void drop_idle();
    std::chrono::milliseconds busy_timeout() const { return busy_timeout_; }

  private:
    void give_back(std::unique_ptr<Connection> connection);

    const std::string url_;
    const std::size_t size_;
    const std::chrono::milliseconds busy_timeout_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;  // idle plus leased
};

}  // namespace lumenta::server::pg
