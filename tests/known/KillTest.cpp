// A writer killed in the middle of its transaction leaves the memory as its last whole scan left it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "known/Remember.h"

namespace {

std::string One(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    std::string out = "(error)";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        out = sqlite3_column_text(statement, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                                                : "(null)";
    sqlite3_finalize(statement);
    return out;
}

TEST(KilledWriter, LeavesTheLastWholeScan)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string file = folder + "/" + known::StoreFileName;
    const int rows = 3000;
    int hotJournals = 0;
    for (int round = 0; round < 8; ++round) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::dup2(out[1], 1);
            ::execl(KNOWN_WRITER, KNOWN_WRITER, folder.c_str(), std::to_string(rows).c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // After its first whole scan, at a different moment of a later one each round.
        char line[64] = {};
        ASSERT_GT(::read(out[0], line, sizeof line - 1), 0) << "the writer recorded no scan";
        std::this_thread::sleep_for(std::chrono::milliseconds(7 + 23 * round));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ::close(out[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
        std::error_code error;
        if (std::filesystem::file_size(file + "-journal", error) > 0)
            ++hotJournals;

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(One(db, "PRAGMA integrity_check"), "ok");
        // Every device of every scan, all stamped with the network's last scan: no half of a scan is left.
        EXPECT_EQ(One(db, "SELECT count(*) FROM devices"), std::to_string(rows));
        EXPECT_EQ(One(db, "SELECT count(*) FROM devices WHERE last_seen <> (SELECT last_scan FROM networks)"), "0");
        EXPECT_EQ(One(db, "SELECT count(*) FROM sightings WHERE last_seen = (SELECT last_scan FROM networks)"),
                  std::to_string(rows));
        sqlite3_close(db);
    }
    // The kills did land inside transactions, not only between them.
    EXPECT_GT(hotJournals, 0);
}

}  // namespace
