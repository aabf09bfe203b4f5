/*
 * Gives each thread its own SQLite connection and lets code run SQL through short-lived Query
 * objects. open_database sets the path and brings the schema up to date, and must run before other
 * threads make queries. A Query borrows a prepared statement from its thread's connection, takes
 * its values by bind in the order of the question marks, is stepped, and gives the statement back
 * when destroyed. A Transaction rolls back unless it was committed. Failures of SQLite come out as
 * DbError, except in destructors.
 */
#include "baza.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace judecator {

namespace {

// The process's one database, set by open_database before any other thread starts; each
// thread's connection (this_connection) opens it at the thread's first query. Process-wide by
// design: a SQLite connection is a thread's own, and a Query finds its thread's connection so
// that the hundred queries of the judge need no database to be handed to each.
std::string database_path;

// Each step of the schema, from version k to k + 1; user_version says how many have run.
const char* const MIGRATIONS[] = {
    // 1: settings, accounts, sessions, exercises, submissions, the queue and the results.
    R"(
CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users(
    id INTEGER PRIMARY KEY,
    role TEXT NOT NULL CHECK(role IN ('teacher', 'student')),
    name TEXT NOT NULL,
    secret TEXT,
    created INTEGER NOT NULL,
    UNIQUE(role, name));
CREATE TABLE sessions(
    id_hash BLOB PRIMARY KEY,
    user_id INTEGER REFERENCES users(id) ON DELETE CASCADE,
    csrf TEXT NOT NULL,
    created INTEGER NOT NULL,
    seen INTEGER NOT NULL);
CREATE TABLE exercises(
    name TEXT PRIMARY KEY,
    open INTEGER NOT NULL DEFAULT 0,
    deadline INTEGER);
CREATE TABLE submissions(
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    exercise TEXT NOT NULL,
    language TEXT NOT NULL CHECK(language IN ('cpp', 'c')),
    source BLOB NOT NULL,
    created INTEGER NOT NULL,
    round INTEGER NOT NULL DEFAULT 1);
CREATE INDEX submissions_by_user ON submissions(user_id, created);
CREATE INDEX submissions_by_exercise ON submissions(exercise);
CREATE TABLE queue(
    submission_id INTEGER PRIMARY KEY REFERENCES submissions(id),
    round INTEGER NOT NULL,
    placed INTEGER NOT NULL UNIQUE,
    taken INTEGER NOT NULL DEFAULT 0 CHECK(taken IN (0, 1)));
CREATE TABLE results(
    submission_id INTEGER NOT NULL REFERENCES submissions(id),
    round INTEGER NOT NULL,
    points INTEGER NOT NULL,
    first_kind TEXT NOT NULL,
    compiled INTEGER NOT NULL,
    compiler_output TEXT NOT NULL DEFAULT '',
    error TEXT NOT NULL DEFAULT '',
    seed INTEGER NOT NULL,
    isolated INTEGER NOT NULL,
    graded INTEGER NOT NULL,
    PRIMARY KEY(submission_id, round));
CREATE TABLE result_tests(
    submission_id INTEGER NOT NULL,
    round INTEGER NOT NULL,
    k INTEGER NOT NULL,
    what TEXT NOT NULL,
    kind TEXT NOT NULL,
    verdict TEXT NOT NULL,
    seconds REAL NOT NULL,
    peak_kb INTEGER NOT NULL,
    limit_seconds REAL NOT NULL,
    limit_kb INTEGER NOT NULL,
    detail TEXT NOT NULL,
    PRIMARY KEY(submission_id, round, k),
    FOREIGN KEY(submission_id, round) REFERENCES results(submission_id, round));
CREATE TABLE login_failures(at INTEGER NOT NULL, name TEXT NOT NULL, address TEXT NOT NULL);
CREATE INDEX login_failures_by_name ON login_failures(name, at);
CREATE INDEX login_failures_by_address ON login_failures(address, at);
)",
    // Python 3 and Pascal solutions: the language's CHECK widened in place, the documented way
    // to change a constraint without rebuilding a table that others reference.
    R"(
PRAGMA writable_schema = ON;
UPDATE sqlite_schema SET sql = replace(sql, 'CHECK(language IN (''cpp'', ''c''))',
                                       'CHECK(language IN (''cpp'', ''c'', ''py'', ''pas''))')
    WHERE type = 'table' AND name = 'submissions';
PRAGMA writable_schema = RESET;
)",
    // 3: contests, their problems (named as exercises are), when each student opened one of
    // their own minutes, and the contest a submission counts in.
    R"(
CREATE TABLE contests(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    starts INTEGER NOT NULL,
    ends INTEGER NOT NULL,
    each_seconds INTEGER NOT NULL DEFAULT 0,
    freeze_seconds INTEGER NOT NULL DEFAULT 0,
    ranking_hidden INTEGER NOT NULL DEFAULT 0,
    practice INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL);
CREATE TABLE contest_problems(
    contest_id INTEGER NOT NULL REFERENCES contests(id) ON DELETE CASCADE,
    k INTEGER NOT NULL,
    problem TEXT NOT NULL,
    PRIMARY KEY(contest_id, problem));
CREATE TABLE contest_openings(
    contest_id INTEGER NOT NULL REFERENCES contests(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users(id),
    opened INTEGER NOT NULL,
    PRIMARY KEY(contest_id, user_id));
ALTER TABLE submissions ADD COLUMN contest_id INTEGER REFERENCES contests(id);
CREATE INDEX submissions_by_contest ON submissions(contest_id);
)",
    // 4: the name of the student's file, the reason a test failed (which groups the failures
    // alike) and the files of each failing test, each cut at 1 MB, for the student to download.
    R"(
ALTER TABLE submissions ADD COLUMN filename TEXT NOT NULL DEFAULT '';
ALTER TABLE result_tests ADD COLUMN reason TEXT NOT NULL DEFAULT '';
CREATE TABLE result_files(
    submission_id INTEGER NOT NULL,
    round INTEGER NOT NULL,
    k INTEGER NOT NULL,
    what TEXT NOT NULL CHECK(what IN ('intrare', 'asteptat', 'primit')),
    name TEXT NOT NULL,
    bytes BLOB NOT NULL,
    size INTEGER NOT NULL,
    PRIMARY KEY(submission_id, round, k, what, name));
)",
};

// DONE and ROW are normal results of a step, so they pass along with OK. The message is taken from
// the connection at once, since a later call on it would replace it.
void check(sqlite3* db, int code, const char* what) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw DbError(code, std::string(what) + ": " + (db ? sqlite3_errmsg(db) : ""));
}

// Runs a string that may hold several statements, as the migrations do, and drops any rows. SQLite
// allocates the message, so it is copied and freed before the throw.
void execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    if (code != SQLITE_OK)
        throw DbError(code, text);
}

// A connection and the statements prepared on it.
struct Connection {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> prepared;
    std::set<sqlite3_stmt*> in_use; // the kept statements that a live Query holds
    // The statements are finalized first: sqlite3_close refuses to close a connection that still
    // has some, and the connection would stay open.
    ~Connection() {
        for (auto& [sql, statement] : prepared)
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }
};

sqlite3* open_connection() {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, which is allowed only because a
    // connection stays with the thread that opened it.
    const int code =
        sqlite3_open_v2(database_path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually returns a handle even when opening fails; it carries the reason and still has
    // to be closed.
    if (code != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);
        throw DbError(code, "nu se poate deschide " + database_path + ": " + why);
    }
    // A writer in another thread or process can hold the lock; SQLite waits up to 10 seconds for
    // it before giving SQLITE_BUSY.
    sqlite3_busy_timeout(db, 10000);
    try {
        // Both settings belong to the connection and not to the database file, so each new
        // connection needs them; without the first, SQLite by default ignores the REFERENCES
        // clauses. On a failure the handle is closed here, because no Connection owns it yet.
        execute(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

Connection& this_connection() {
    thread_local std::unique_ptr<Connection> c;
    if (!c) {
        auto made = std::make_unique<Connection>();
        made->db = open_connection();
        // Kept only after the opening worked, so a thread whose first try threw will try again at
        // its next query.
        c = std::move(made);
    }
    return *c;
}

} // namespace

DbError::DbError(int c, const std::string& what) : std::runtime_error(what), code(c) {}

bool DbError::cannot_write() const {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void open_database(const std::string& dir) {
    // The path has to be set before the next line, which opens this thread's connection with it.
    database_path = dir + "/judecator.sqlite";
    sqlite3* db = connection();
    // The WAL mode is stored in the database file, so setting it once here serves the connections
    // opened later.
    execute(db, "PRAGMA journal_mode = WAL;");
    Query version("PRAGMA user_version");
    version.step();
    const int64_t at = version.integer(0);
    const int64_t latest = sizeof MIGRATIONS / sizeof MIGRATIONS[0];
    // A database written by a newer program is refused, since its tables may not be what these
    // queries expect.
    if (at > latest)
        throw DbError(SQLITE_ERROR, database_path + " are schema " + std::to_string(at) +
                                        ", mai noua decat a acestui program (" +
                                        std::to_string(latest) + ")");
    // A database at version 2 runs the elements 2 and 3 and ends at version 4. Each step shares a
    // transaction with its new version number, so a step that fails leaves neither behind and the
    // next start tries it again. Steps already released must keep their place in the array.
    for (int64_t k = at; k < latest; k++) {
        Transaction t;
        execute(db, MIGRATIONS[k]);
        execute(db, ("PRAGMA user_version = " + std::to_string(k + 1)).c_str());
        t.commit();
    }
}

sqlite3* connection() {
    return this_connection().db;
}

// Statements are kept per connection under their SQL text. When another live Query on this thread
// already holds the one for the same text, as in nested loops, this one prepares a statement of
// its own, because sharing would mix their bindings and rows.
Query::Query(const char* sql) {
    Connection& c = this_connection();
    auto found = c.prepared.find(sql);
    if (found != c.prepared.end() && c.in_use.count(found->second) == 0) {
        statement = found->second;
        c.in_use.insert(statement);
        return;
    }
    sqlite3_stmt* made = nullptr;
    check(c.db, sqlite3_prepare_v2(c.db, sql, -1, &made, nullptr), sql);
    if (found == c.prepared.end()) {
        c.prepared.emplace(sql, made);
        c.in_use.insert(made);
    } else {
        own = true;
    }
    statement = made;
}

Query::~Query() {
    if (own) {
        sqlite3_finalize(statement);
        return;
    }
    // The reset ends any unfinished read, and the bindings are cleared separately because a reset
    // keeps them; the next Query with this text then starts with none. The Query must end on the
    // thread that made it, as in_use belongs to that thread's connection.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    this_connection().in_use.erase(statement);
}

Query& Query::bind(int64_t value) {
    // The position moves on with every bind, whatever its type, so the calls must follow the order
    // of the question marks.
    check(sqlite3_db_handle(statement), sqlite3_bind_int64(statement, next++, value), "bind");
    return *this;
}

Query& Query::bind(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be gone before the step. The
    // size is given, so a zero byte inside does not cut the value.
    check(sqlite3_db_handle(statement),
          sqlite3_bind_text(statement, next++, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Query& Query::bind_real(double value) {
    check(sqlite3_db_handle(statement), sqlite3_bind_double(statement, next++, value), "bind");
    return *this;
}

Query& Query::bind_null() {
    check(sqlite3_db_handle(statement), sqlite3_bind_null(statement, next++), "bind");
    return *this;
}

Query& Query::bind_blob(const std::string& bytes) {
    check(sqlite3_db_handle(statement),
          sqlite3_bind_blob(statement, next++, bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT),
          "bind");
    return *this;
}

bool Query::step() {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW)
        return true;
    // The reset at the end of the rows ends the read, while the Query may live on. Columns can be
    // read only after a true result, and a step after a false one would run the statement again.
    if (code == SQLITE_DONE) {
        sqlite3_reset(statement);
        return false;
    }
    // The extended code is kept for the error; cannot_write reduces it to the primary one.
    throw DbError(sqlite3_extended_errcode(sqlite3_db_handle(statement)),
                  sqlite3_errmsg(sqlite3_db_handle(statement)));
}

void Query::run() {
    while (step()) {
    }
}

// For a reader that stops before the last row: it ends the read without waiting for the Query to
// be destroyed.
void Query::done() {
    sqlite3_reset(statement);
}

int64_t Query::integer(int column) const {
    return sqlite3_column_int64(statement, column);
}

double Query::real(int column) const {
    return sqlite3_column_double(statement, column);
}

// Reads the raw bytes, so text and blobs both work and zero bytes are kept. NULL and an empty
// value both give "", and null() tells them apart.
std::string Query::text(int column) const {
    const void* bytes = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : "";
}

bool Query::null(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

Transaction::Transaction() {
    // Takes the write lock at the start, so that a wait for another writer comes here and not
    // halfway, after reads that may be out of date. SQLite does not nest BEGIN, so a second
    // Transaction on the same thread throws.
    execute(connection(), "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Called directly and its result ignored, since execute would throw from a destructor,
    // possibly while another exception is on its way.
    if (!done)
        sqlite3_exec(connection(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    execute(connection(), "COMMIT");
    // Set only after the COMMIT worked; when it throws, the destructor still tries to roll back.
    done = true;
}

// The id belongs to this thread's connection, so inserts by other threads do not change it; it has
// to be read before this thread inserts again.
int64_t last_id() {
    return sqlite3_last_insert_rowid(connection());
}

std::string setting(const std::string& key, const std::string& fallback) {
    Query q("SELECT value FROM settings WHERE key = ?");
    q.bind(key);
    return q.step() ? q.text(0) : fallback;
}

int64_t setting_number(const std::string& key, int64_t fallback) {
    const std::string value = setting(key);
    if (value.empty())
        return fallback;
    // Text that is no number, or one too large, gives the fallback; stoll stops at the first
    // character that does not fit, so "30x" gives 30.
    try {
        return std::stoll(value);
    } catch (const std::exception&) {
        return fallback;
    }
}

void set_setting(const std::string& key, const std::string& value) {
    Query q("INSERT INTO settings(key, value) VALUES(?, ?) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    q.bind(key).bind(value).run();
}

} // namespace judecator
