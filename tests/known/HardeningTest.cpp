// A connection to a file someone else may have made: what the file carries (triggers, views, functions in its
// schema, huge values, statements without end) never runs or loads, and a bind that fails runs nothing.
#include <filesystem>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "known/Sqlite.h"

namespace {

using known::Connection;
using known::Statement;

class Hardened : public ::testing::Test {
protected:
    std::string File() const { return (std::filesystem::path(dir.path().toStdString()) / "x.sqlite").string(); }
    // Writes the crafted file with a plain connection, as someone else would.
    void Craft(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
        sqlite3_free(error);
        sqlite3_close(db);
    }
    std::unique_ptr<Connection> Open()
    {
        std::unique_ptr<Connection> connection;
        EXPECT_EQ(Connection::Open(File(), 0, connection), SQLITE_OK);
        return connection;
    }
    QTemporaryDir dir;
};

TEST_F(Hardened, WhatTheFileCarriesNeverRuns)
{
    const std::string huge = "'" + std::string(1024 * 1024, 'n') + "'";
    struct Case {
        const char* What;
        std::string Craft;
        const char* Act;   // run through the hardened connection
        int Result;        // its primary result code
        const char* Then;  // a count read afterwards, expected 0
    };
    const std::vector<Case> cases = {
        {"a trigger", "CREATE TABLE t(a); CREATE TABLE log(a); "
                      "CREATE TRIGGER fill AFTER INSERT ON t BEGIN INSERT INTO log VALUES(1); END;",
         "INSERT INTO t VALUES(1)", SQLITE_OK, "SELECT count(*) FROM log"},
        {"a view", "CREATE TABLE t(a); CREATE VIEW v AS SELECT a FROM t;", "SELECT * FROM v", SQLITE_ERROR, nullptr},
        // A schema that can't be read as trusted is a malformed one.
        {"a function the schema calls", "CREATE TABLE t(a, b AS (json(a))); INSERT INTO t(a) VALUES('1');",
         "SELECT b FROM t", SQLITE_CORRUPT, nullptr},
        {"the schema written around SQLite", "CREATE TABLE t(a);",
         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE TABLE t(b)'", SQLITE_ERROR, nullptr},
        {"a value too long to load", "CREATE TABLE t(a); INSERT INTO t VALUES(" + huge + ");", "SELECT a FROM t",
         SQLITE_TOOBIG, nullptr},
        {"a statement that would work for long",
         "CREATE TABLE t(a); WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300) "
         "INSERT INTO t SELECT x FROM c;",
         "SELECT count(*) FROM t a, t b, t c", SQLITE_INTERRUPT, nullptr},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(File());
        Craft(c.Craft);
        auto connection = Open();
        ASSERT_TRUE(connection) << c.What;
        EXPECT_EQ(known::Primary(connection->Execute(c.Act)), c.Result) << c.What;
        if (c.Then) {
            Statement then(*connection, c.Then);
            ASSERT_EQ(then.Step(), SQLITE_ROW) << c.What;
            EXPECT_EQ(then.Int(0), 0) << c.What;
        }
    }
}

TEST_F(Hardened, AStatementRefusesAFailedBindAndATextLongerThanAStoredOne)
{
    Craft("CREATE TABLE t(a); INSERT INTO t VALUES('" + std::string(known::MaxTextBytes, 'x') + "'); "
          "INSERT INTO t VALUES('" + std::string(known::MaxTextBytes + 1, 'x') + "');");
    auto connection = Open();
    ASSERT_TRUE(connection);
    {
        Statement insert(*connection, "INSERT INTO t VALUES(?1)");
        EXPECT_EQ(insert.Bind(2, std::string("y")).Step(), SQLITE_RANGE);
    }
    Statement read(*connection, "SELECT a FROM t ORDER BY rowid");
    EXPECT_EQ(read.Step(), SQLITE_ROW);
    EXPECT_EQ(read.Text(0).size(), known::MaxTextBytes);
    EXPECT_EQ(read.Step(), SQLITE_CORRUPT);
    read.Reset();
    Statement count(*connection, "SELECT count(*) FROM t");
    ASSERT_EQ(count.Step(), SQLITE_ROW);
    EXPECT_EQ(count.Int(0), 2);  // the failed bind inserted nothing
}

}  // namespace
