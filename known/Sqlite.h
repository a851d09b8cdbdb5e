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
    // VM instructions between two looks at a statement's work, and how many looks one statement gets: twenty million
    // instructions, forty times what the listing of 10,000 devices takes and thousands of times what a scan's
    // statements for one row take. A statement past it is stopped (SQLITE_INTERRUPT): what made it work so hard
    // (a device with a million names, a million scans of one network) is nothing this program wrote.
    static constexpr int WorkStep = 1000;
    static constexpr std::int64_t WorkLimit = 20000;
    // For the statements whose work grows with what the store holds by design (its check, its upgrade, the listings,
    // the clean-ups): the cap on the file's size, checked before anything is read, bounds those.
    static constexpr std::int64_t Unbounded = 0;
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
    // Runs statements that return no rows; SQLITE_OK or the first failure. They share one work budget.
    int Execute(const char* sql, std::int64_t workLimit = WorkLimit);
    // A fresh work budget for the statement about to start.
    void StartWork(std::int64_t workLimit)
    {
        m_work = 0;
        m_workLimit = workLimit;
    }

private:
    explicit Connection(sqlite3* db) : m_db(db) {}
    static int Progress(void* connection);

    sqlite3* m_db;
    std::int64_t m_work = 0;
    std::int64_t m_workLimit = WorkLimit;
};

class Statement {
public:
    static constexpr std::size_t DefaultMaxText = 255;  // known::MaxTextBytes

    // maxText: the longest text or blob a row may hold (longer: SQLITE_CORRUPT); the schema's own texts are longer.
    // workLimit: the statement's work budget, from its first step to its end.
    Statement(Connection& connection, const char* sql, std::size_t maxText = DefaultMaxText,
              std::int64_t workLimit = Connection::WorkLimit);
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
    std::int64_t m_workLimit;
};

// A write transaction, taken for writing at once, rolled back unless committed.
//
// At once (BEGIN IMMEDIATE): a transaction that read first would, on finding another program writing, fail without
// the busy wait (SQLite can't wait there without risking a deadlock), and what it was to write would be lost.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection& connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // SQLITE_OK when the file was taken, else the failure (and nothing to roll back).
    int Begun() const { return m_begun; }
    // SQLITE_OK, or the failure, the transaction then rolled back.
    int Commit();
    void Rollback();

private:
    Connection& m_connection;
    int m_begun;
    bool m_open;
};

// The primary result code, without the extended bits.
int Primary(int code);

// The store's error for one of SQLite's result codes. A text too long to be ours, or a statement that ran past its
// work budget over what the file holds, is damage as a broken page is.
StoreError ErrorOf(int sqliteCode);
// The same for a step that failed to give what was asked, whatever it returned (a row or the end is Failed).
StoreError FailureOf(int sqliteCode);

// text cut to at most known::MaxTextBytes at the end of a UTF-8 character.
std::string Bounded(const std::string& text);

}  // namespace known
