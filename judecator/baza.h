// The judge's database: one SQLite file in the data folder, in WAL mode, its schema versioned by
// PRAGMA user_version and migrated on start. Each thread gets its own connection; every query is
// a prepared statement, kept for the connection's life.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace judecator {

// A query or a commit that failed. `cannot_write` when nothing could be written now: the disk
// (or the database's quota) full, an I/O error, a file read-only or that cannot be opened, or the
// database busy or locked past the wait; the caller answers with a page that says so, nothing
// half-stored.
struct DbError : std::runtime_error {
    int code;
    DbError(int code, const std::string& what);
    bool cannot_write() const;
};

// Opens the database in `dir` for this process: the file made and migrated when needed.
// Throws DbError.
void open_database(const std::string& dir);

// This thread's connection, opened on first use.
sqlite3* connection();

// One prepared statement of this thread's connection, reset and ready for its bindings. The
// statement of an SQL text is prepared once and kept; a second Query of the same text while the
// first is alive gets one of its own, so that neither resets the other.
class Query {
  public:
    explicit Query(const char* sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int64_t value);
    Query& bind(const std::string& value);
    Query& bind_real(double value);
    Query& bind_null();
    Query& bind_blob(const std::string& bytes);

    // True while there is a row; throws DbError on a failure.
    bool step();
    // Runs a statement that returns no row.
    void run();
    // Ends the statement before its last row, so that this connection may write: a statement
    // left open keeps the connection's read snapshot, and a write from that snapshot fails.
    void done();

    int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool null(int column) const;

  private:
    sqlite3_stmt* statement;
    bool own = false; // prepared for this Query alone, finalized with it
    int next = 1;
};

// A write transaction (BEGIN IMMEDIATE), rolled back unless commit() was called.
class Transaction {
  public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    bool done = false;
};

// The id of the row the last INSERT of this thread's connection made.
int64_t last_id();

// The class's seed and number of generated tests until the teacher sets them.
const int64_t DEFAULT_SEED = 1;
const int64_t DEFAULT_TESTS = 20;

// A setting of the settings table, or `fallback` when it is not set.
std::string setting(const std::string& key, const std::string& fallback = "");
int64_t setting_number(const std::string& key, int64_t fallback);
void set_setting(const std::string& key, const std::string& value);

} // namespace judecator
