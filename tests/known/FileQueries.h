// The store's file read and written as it is, beside the store, with SQLite's own calls: what another program sees.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The first column of the first row of sql; "(error)" when there is none, "(null)" for NULL.
inline std::string OneValue(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::string out = "(error)";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open(file.string().c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        out = sqlite3_column_text(statement, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                                                : "(null)";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// Runs sql on the file, failing the test when it fails.
inline void RunSql(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}
