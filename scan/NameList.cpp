/*
 * Keeps one run's names in a vector, in append order; At throws std::out_of_range outside it.
 */
#include "scan/NameList.h"

namespace scan {

void PlainNameList::Append(const modServer::ServerRow& row)
{
    m_rows.push_back(row);
}

int PlainNameList::Count() const
{
    return static_cast<int>(m_rows.size());
}

modServer::ServerRow PlainNameList::At(int row) const
{
    return m_rows.at(static_cast<std::size_t>(row));
}

}  // namespace scan
