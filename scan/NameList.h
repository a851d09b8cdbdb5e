// The names a neighbourhood scan goes through, one by one.
#pragma once

#include <vector>

#include "probes/modServer.h"

namespace scan {

// The window keeps them in its hidden list, where a scan nested in one of the pauses clears and refills them; a run
// reads them row by row as they are at that moment.
class NameList {
public:
    virtual ~NameList() = default;
    virtual void Append(const modServer::ServerRow& row) = 0;
    virtual int Count() const = 0;
    virtual modServer::ServerRow At(int row) const = 0;
};

// Names kept for one run alone, for a driver without a list of its own.
class PlainNameList : public NameList {
public:
    void Append(const modServer::ServerRow& row) override;
    int Count() const override;
    modServer::ServerRow At(int row) const override;

private:
    std::vector<modServer::ServerRow> m_rows;
};

}  // namespace scan
