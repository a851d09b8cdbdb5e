/*
 * Wraps SQLite so that every call reports its result code and nothing leaks. Connection::Open
 * configures a handle before handing it out, and Statement and Execute draw on the connection's
 * shared work counter, which Progress polls. StartWork resets that counter: Execute calls it for
 * each call, Statement::Step only on a statement's first step. WriteTransaction layers BEGIN
 * IMMEDIATE and ROLLBACK over Execute. ErrorOf and FailureOf turn SQLite's codes into StoreError.
 */
#include "known/Sqlite.h"

#include <sqlite3.h>

#include "known/Records.h"

namespace known {

// The default row bound of a Statement must be the same number as the longest stored text, so that
// a longer value read back is counted as damage.
static_assert(Statement::DefaultMaxText == MaxTextBytes);

namespace {

// One db_config switch, read back: a library built without it would leave the connection as it was.
int Switch(sqlite3* db, int option, int wanted)
{
    // Starts outside 0 and 1, so a library that leaves it untouched can't look like it took the
    // setting.
    int now = -1;
    const int result = ::sqlite3_db_config(db, option, wanted, &now);
    if (result != SQLITE_OK)
        return result;
    return now == wanted ? SQLITE_OK : SQLITE_ERROR;
}

}  // namespace

int Connection::Open(const std::string& file, int busyWaitMs, std::unique_ptr<Connection>& out)
{
    out.reset();
    sqlite3* db = nullptr;
    const int opened = ::sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite may return a handle even when opening fails, so the handle is wrapped before the
    // result is checked, and the destructor closes it.
    std::unique_ptr<Connection> connection(new Connection(db));  // closes db on every path below
    if (opened != SQLITE_OK)
        return opened;
    ::sqlite3_extended_result_codes(db, 1);

    // A file's schema can hold triggers (which run inside our statements), views (which stand in for our tables)
    // and expressions calling functions; none of that is ours, and none of it may run.
    for (const auto& [option, wanted] : {std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                         std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                         std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                         std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}}) {
        const int result = Switch(db, option, wanted);
        if (result != SQLITE_OK)
            return result;
    }
    ::sqlite3_limit(db, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    // Passing -1 reads the limit back without changing it; a lower ceiling built into the library
    // would clip the value set above, and that is refused.
    if (::sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1) != MaxValueBytes)
        return SQLITE_ERROR;
    int result = ::sqlite3_busy_timeout(db, busyWaitMs);
    if (result != SQLITE_OK)
        return result;
    ::sqlite3_progress_handler(db, WorkStep, &Connection::Progress, connection.get());
    result = connection->Execute("PRAGMA cell_size_check = ON");
    if (result != SQLITE_OK)
        return result;
    out = std::move(connection);
    return SQLITE_OK;
}

Connection::~Connection()
{
    ::sqlite3_close_v2(m_db);
}

int Connection::Progress(void* connection)
{
    auto* self = static_cast<Connection*>(connection);
    // Called every WorkStep instructions: with WorkLimit 20000, the 20001st call (about 20 million
    // instructions) returns 1, which interrupts the statement with SQLITE_INTERRUPT. Unbounded (0)
    // never stops it.
    return ++self->m_work > self->m_workLimit && self->m_workLimit != Unbounded ? 1 : 0;
}

int Connection::Execute(const char* sql, std::int64_t workLimit)
{
    StartWork(workLimit);
    return ::sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

Statement::Statement(Connection& connection, const char* sql, std::size_t maxText, std::int64_t workLimit)
    : m_connection(connection), m_maxText(maxText), m_workLimit(workLimit)
{
    m_prepareResult = ::sqlite3_prepare_v2(connection.Handle(), sql, -1, &m_stmt, nullptr);
    if (m_prepareResult != SQLITE_OK) {
        ::sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement()
{
    ::sqlite3_finalize(m_stmt);
}

Statement& Statement::Bind(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go once Bind
    // returns; only the first failing bind is kept.
    const int result = ::sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (m_bindResult == SQLITE_OK)
        m_bindResult = result;
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    const int result = ::sqlite3_bind_int64(m_stmt, index, value);
    if (m_bindResult == SQLITE_OK)
        m_bindResult = result;
    return *this;
}

int Statement::Step()
{
    if (m_stmt == nullptr)
        return m_prepareResult == SQLITE_OK ? SQLITE_MISUSE : m_prepareResult;
    if (m_bindResult != SQLITE_OK)
        return m_bindResult;
    // A statement not yet stepped, or just reset, starts a fresh budget; its later steps keep
    // spending the same one.
    if (!::sqlite3_stmt_busy(m_stmt))
        m_connection.StartWork(m_workLimit);
    const int result = ::sqlite3_step(m_stmt);
    if (result != SQLITE_ROW)
        return result;
    for (int column = 0; column < ::sqlite3_column_count(m_stmt); ++column) {
        const int type = ::sqlite3_column_type(m_stmt, column);
        if ((type == SQLITE_TEXT || type == SQLITE_BLOB) &&
            static_cast<std::size_t>(::sqlite3_column_bytes(m_stmt, column)) > m_maxText)
            return SQLITE_CORRUPT;
    }
    return result;
}

void Statement::Reset()
{
    ::sqlite3_reset(m_stmt);
    ::sqlite3_clear_bindings(m_stmt);
    m_bindResult = SQLITE_OK;
}

std::string Statement::Text(int column) const
{
    const auto* text = ::sqlite3_column_text(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), ::sqlite3_column_bytes(m_stmt, column))
                : std::string();
}

std::int64_t Statement::Int(int column) const
{
    return ::sqlite3_column_int64(m_stmt, column);
}

WriteTransaction::WriteTransaction(Connection& connection)
    : m_connection(connection), m_begun(connection.Execute("BEGIN IMMEDIATE")), m_open(m_begun == SQLITE_OK)
{
}

WriteTransaction::~WriteTransaction()
{
    Rollback();
}

int WriteTransaction::Commit()
{
    const int result = m_connection.Execute("COMMIT");
    // A failed COMMIT can leave the transaction open, so it is rolled back here rather than left
    // holding the write lock.
    if (result != SQLITE_OK)
        Rollback();
    m_open = false;
    return result;
}

void WriteTransaction::Rollback()
{
    if (m_open)
        m_connection.Execute("ROLLBACK");
    m_open = false;
}

bool Statement::IsNull(int column) const
{
    return ::sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int Primary(int code)
{
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT (517) gives 5,
    // SQLITE_BUSY.
    return code & 0xff;
}

StoreError ErrorOf(int sqliteCode)
{
    switch (Primary(sqliteCode)) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return StoreError::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreError::Busy;
    case SQLITE_FULL: return StoreError::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_TOOBIG:
    // An interrupt here is the work budget run out, which the file's contents caused.
    case SQLITE_INTERRUPT: return StoreError::Corrupt;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH: return StoreError::CannotOpen;
    default: return StoreError::Failed;
    }
}

StoreError FailureOf(int sqliteCode)
{
    const StoreError error = ErrorOf(sqliteCode);
    // For a step that had to produce something, a row or the end counts as a failure, never as
    // None.
    return error == StoreError::None ? StoreError::Failed : error;
}

std::string Bounded(const std::string& text)
{
    if (text.size() <= MaxTextBytes)
        return text;
    // text[end] is the first byte past the cut. If a two-byte character fills bytes 254 and 255 of
    // a longer text, byte 255 is a continuation byte, end moves back to 254, and 254 bytes are
    // kept.
    std::size_t end = MaxTextBytes;
    // Back over continuation bytes to the start of the character the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace known
