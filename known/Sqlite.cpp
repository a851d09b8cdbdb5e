#include "known/Sqlite.h"

#include <sqlite3.h>

namespace known {

Statement::Statement(sqlite3* db, const char* sql)
{
    m_prepareResult = ::sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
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
    ::sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    ::sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

int Statement::Step()
{
    return ::sqlite3_step(m_stmt);
}

void Statement::Reset()
{
    ::sqlite3_reset(m_stmt);
    ::sqlite3_clear_bindings(m_stmt);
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

int Execute(sqlite3* db, const char* sql)
{
    return ::sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int Primary(int code)
{
    return code & 0xff;
}

}  // namespace known
