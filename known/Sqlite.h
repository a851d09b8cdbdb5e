// A connection to a file someone else may have made, and its prepared statements, closed on every path; failures
// come back as SQLite's result codes, every bind and setting checked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "known/Records.h"

struct sqlite3;
struct sqlite3_stmt;

namespace known {

class Connection {
public:
    // VM instructions between two looks at a statement's work, and how many looks one statement gets: a few hundred
    // million instructions, seconds of work on a slow machine and many times what our largest statement needs (the
    // listing of 10,000 devices, the upgrade of a full version-1 file). quick_check's walk over the pages is one
    // instruction; the file's size, checked before it, bounds that.
    static constexpr int WorkStep = 1000;
    static constexpr std::int64_t WorkLimit = 300000;
    // The longest text or blob a statement may read or make: far above anything stored (known::MaxTextBytes), far
    // below what would cost time to load. A longer one ends the statement with SQLITE_TOOBIG.
    static constexpr int MaxValueBytes = 4096;

    // Opens file (UTF-8 path) for reading and writing, creating it, and hardens the connection: no triggers and no
    // views run, the schema's own functions are not trusted, the schema and pages can't be written around SQLite
    // (defensive), cells are checked as read, values are bounded, each statement's work is bounded and a lock held by
    // another program is waited for up to busyWaitMs. SQLITE_OK, or the first failure (the connection then closed).
    static int Open(const std::string& file, int busyWaitMs, std::unique_ptr<Connection>& out);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return m_db; }
    // Runs statements that return no rows; SQLITE_OK or the first failure. Each gets its own work budget.
    int Execute(const char* sql);
    // A fresh work budget for the statement about to start.
    void StartWork() { m_work = 0; }

private:
    explicit Connection(sqlite3* db) : m_db(db) {}
    static int Progress(void* connection);

    sqlite3* m_db;
    std::int64_t m_work = 0;
};

class Statement {
public:
    static constexpr std::size_t DefaultMaxText = 255;  // known::MaxTextBytes

    // maxText: the longest text or blob a row may hold (longer: SQLITE_CORRUPT); the schema's own texts are longer.
    Statement(Connection& connection, const char* sql, std::size_t maxText = DefaultMaxText);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ready() const { return m_stmt != nullptr; }
    int PrepareResult() const { return m_prepareResult; }
    // A failed bind is kept and returned by the next Step, which then runs nothing.
    Statement& Bind(int index, const std::string& text);
    Statement& Bind(int index, std::int64_t value);
    // SQLITE_ROW while there are rows, SQLITE_DONE at the end, else the error. A row holding a text or blob longer
    // than maxText is damage: SQLITE_CORRUPT.
    int Step();
    void Reset();
    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepareResult = 0;
    int m_bindResult = 0;
    std::size_t m_maxText;
};

// The primary result code, without the extended bits.
int Primary(int code);

// The store's error for one of SQLite's result codes. A text too long to be ours, or a statement that ran past its
// work budget over what the file holds, is damage as a broken page is.
StoreError ErrorOf(int sqliteCode);

// text cut to at most known::MaxTextBytes at the end of a UTF-8 character.
std::string Bounded(const std::string& text);

}  // namespace known
