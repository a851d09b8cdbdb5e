// A connection and its prepared statements, closed on every path; failures come back as SQLite's result codes.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace known {

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ready() const { return m_stmt != nullptr; }
    int PrepareResult() const { return m_prepareResult; }
    Statement& Bind(int index, const std::string& text);
    Statement& Bind(int index, std::int64_t value);
    // SQLITE_ROW while there are rows, SQLITE_DONE at the end, else the error.
    int Step();
    void Reset();
    std::string Text(int column) const;
    std::int64_t Int(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepareResult = 0;
};

// Runs statements that return no rows; the first failure's code, or SQLITE_OK.
int Execute(sqlite3* db, const char* sql);

// The primary result code, without the extended bits.
int Primary(int code);

}  // namespace known
