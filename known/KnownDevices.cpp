// Rollback journal with full syncs: a program killed mid-write leaves a hot journal that the next open rolls back,
// so the file holds the last whole scan. WAL would add a shared-memory file that network-mounted profiles handle
// badly, for no gain at one short write per scan.
#include "known/KnownDevices.h"

#include <sqlite3.h>

#include <algorithm>

#include "known/Sqlite.h"

namespace known {

namespace {

constexpr int SchemaVersion = 1;

// The MAC is the key; a device that gave none is known only by its network and address (mac NULL marks those).
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS networks(
  id INTEGER PRIMARY KEY,
  subnet TEXT NOT NULL,
  gateway TEXT NOT NULL,
  first_scan TEXT NOT NULL,
  last_scan TEXT NOT NULL,
  scans INTEGER NOT NULL,
  UNIQUE(subnet, gateway));
CREATE TABLE IF NOT EXISTS devices(
  id INTEGER PRIMARY KEY,
  mac TEXT UNIQUE,
  network INTEGER REFERENCES networks(id),
  address TEXT,
  first_seen TEXT NOT NULL,
  last_seen TEXT NOT NULL,
  last_address TEXT NOT NULL,
  last_network INTEGER NOT NULL REFERENCES networks(id),
  CHECK((mac IS NULL) = (network IS NOT NULL AND address IS NOT NULL)));
CREATE UNIQUE INDEX IF NOT EXISTS devices_without_mac ON devices(network, address) WHERE mac IS NULL;
CREATE TABLE IF NOT EXISTS sightings(
  device INTEGER NOT NULL REFERENCES devices(id),
  network INTEGER NOT NULL REFERENCES networks(id),
  address TEXT NOT NULL,
  name TEXT NOT NULL,
  source INTEGER NOT NULL,
  first_seen TEXT NOT NULL,
  last_seen TEXT NOT NULL,
  PRIMARY KEY(device, network, address, name, source)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sightings_by_time ON sightings(device, last_seen);
)sql";

}  // namespace

struct KnownDevices::Statements {
    explicit Statements(sqlite3* db)
        : FindNetwork(db, "SELECT id, scans FROM networks WHERE subnet = ?1 AND gateway = ?2"),
          AddNetwork(db, "INSERT INTO networks(subnet, gateway, first_scan, last_scan, scans) VALUES(?1, ?2, ?3, ?3, 1)"),
          CountScan(db, "UPDATE networks SET last_scan = ?2, scans = scans + 1 WHERE id = ?1"),
          FindByMac(db, "SELECT id, first_seen, last_seen FROM devices WHERE mac = ?1"),
          FindByAddress(db, "SELECT id, first_seen, last_seen FROM devices WHERE mac IS NULL AND network = ?1 "
                            "AND address = ?2"),
          OnNetwork(db, "SELECT 1 FROM sightings WHERE device = ?1 AND network = ?2 LIMIT 1"),
          Before(db, "SELECT address, name FROM sightings WHERE device = ?1 AND NOT (address = ?2 AND name = ?3) "
                     "GROUP BY address, name ORDER BY max(last_seen) DESC LIMIT ?4"),
          AddWithMac(db, "INSERT INTO devices(mac, first_seen, last_seen, last_address, last_network) "
                         "VALUES(?1, ?2, ?2, ?3, ?4)"),
          AddWithoutMac(db, "INSERT INTO devices(network, address, first_seen, last_seen, last_address, last_network) "
                            "VALUES(?1, ?2, ?3, ?3, ?2, ?1)"),
          SeeDevice(db, "UPDATE devices SET last_seen = ?2, last_address = ?3, last_network = ?4 WHERE id = ?1"),
          AddSighting(db, "INSERT INTO sightings(device, network, address, name, source, first_seen, last_seen) "
                          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6) ON CONFLICT DO UPDATE SET last_seen = excluded.last_seen")
    {
    }

    bool Ready() const
    {
        for (const Statement* s : {&FindNetwork, &AddNetwork, &CountScan, &FindByMac, &FindByAddress, &OnNetwork,
                                   &Before, &AddWithMac, &AddWithoutMac, &SeeDevice, &AddSighting})
            if (!s->Ready())
                return false;
        return true;
    }

    Statement FindNetwork, AddNetwork, CountScan, FindByMac, FindByAddress, OnNetwork, Before, AddWithMac,
        AddWithoutMac, SeeDevice, AddSighting;
};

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
    case SQLITE_NOTADB: return StoreError::Corrupt;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH: return StoreError::CannotOpen;
    default: return StoreError::Failed;
    }
}

KnownDevices::KnownDevices(sqlite3* db) : m_db(db) {}

KnownDevices::~KnownDevices()
{
    m_sql.reset();  // statements go before their connection
    ::sqlite3_close_v2(m_db);
}

std::unique_ptr<KnownDevices> KnownDevices::Open(const std::string& file, StoreError& error, std::int64_t maxBytes)
{
    sqlite3* db = nullptr;
    const int opened = ::sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<KnownDevices> store(new KnownDevices(db));  // closes db on every path below
    if (opened != SQLITE_OK) {
        error = ErrorOf(opened);
        return nullptr;
    }
    ::sqlite3_extended_result_codes(db, 1);
    ::sqlite3_busy_timeout(db, BusyWaitMs);

    // A damaged page anywhere is found here, before a scan's memory would be read from it.
    {
        Statement check(db, "PRAGMA quick_check(1)");
        if (!check.Ready()) {
            error = ErrorOf(check.PrepareResult());
            return nullptr;
        }
        const int step = check.Step();
        if (step != SQLITE_ROW) {
            error = ErrorOf(step);
            return nullptr;
        }
        if (check.Text(0) != "ok") {
            error = StoreError::Corrupt;
            return nullptr;
        }
    }

    Statement version(db, "PRAGMA user_version");
    if (!version.Ready() || version.Step() != SQLITE_ROW) {
        error = StoreError::Failed;
        return nullptr;
    }
    const std::int64_t found = version.Int(0);
    if (found > SchemaVersion) {
        // A newer program's memory: not this one's to change.
        error = StoreError::CannotOpen;
        return nullptr;
    }

    Statement pageSize(db, "PRAGMA page_size");
    std::int64_t pageBytes = 4096;
    if (pageSize.Ready() && pageSize.Step() == SQLITE_ROW && pageSize.Int(0) > 0)
        pageBytes = pageSize.Int(0);
    const std::string cap = "PRAGMA max_page_count = " + std::to_string(std::max<std::int64_t>(1, maxBytes / pageBytes));
    Execute(db, cap.c_str());

    if (found < SchemaVersion) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + Schema + "PRAGMA user_version = " +
                                   std::to_string(SchemaVersion) + ";COMMIT;";
        const int created = Execute(db, create.c_str());
        if (created != SQLITE_OK) {
            Execute(db, "ROLLBACK");
            error = ErrorOf(created);
            return nullptr;
        }
    }

    store->m_sql = std::make_unique<Statements>(db);
    if (!store->m_sql->Ready()) {
        // Our file name with tables of another shape: nothing this program can read.
        error = StoreError::Corrupt;
        return nullptr;
    }
    error = StoreError::None;
    return store;
}

namespace {

struct Known {
    std::int64_t Id = 0;
    std::string FirstSeen;
    std::string LastSeen;
};

std::optional<Known> FindDevice(Statement& byMac, Statement& byAddress, std::int64_t network, const Sighting& row,
                                int& result)
{
    Statement& find = row.Mac.empty() ? byAddress : byMac;
    if (row.Mac.empty())
        find.Bind(1, network).Bind(2, row.Address);
    else
        find.Bind(1, row.Mac);
    std::optional<Known> known;
    result = find.Step();
    if (result == SQLITE_ROW) {
        known = Known{find.Int(0), find.Text(1), find.Text(2)};
        result = SQLITE_OK;
    } else if (result == SQLITE_DONE) {
        result = SQLITE_OK;
    }
    find.Reset();
    return known;
}

}  // namespace

std::optional<Memory> KnownDevices::Recall(const Network& network, const Sighting& row, const std::string& when)
{
    Statements& sql = *m_sql;
    sql.FindNetwork.Bind(1, network.Subnet).Bind(2, network.Gateway);
    std::int64_t networkId = 0;
    std::int64_t scans = 0;
    int result = sql.FindNetwork.Step();
    if (result == SQLITE_ROW) {
        networkId = sql.FindNetwork.Int(0);
        scans = sql.FindNetwork.Int(1);
    }
    sql.FindNetwork.Reset();
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        return std::nullopt;

    Memory memory;
    memory.FirstSeen = when;
    const std::optional<Known> known = FindDevice(sql.FindByMac, sql.FindByAddress, networkId, row, result);
    if (result != SQLITE_OK)
        return std::nullopt;
    if (!known) {
        memory.New = scans > 0;
        return memory;
    }
    memory.FirstSeen = known->FirstSeen;
    memory.LastSeen = known->LastSeen;

    sql.OnNetwork.Bind(1, known->Id).Bind(2, networkId);
    result = sql.OnNetwork.Step();
    sql.OnNetwork.Reset();
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        return std::nullopt;
    memory.New = scans > 0 && result == SQLITE_DONE;

    sql.Before.Bind(1, known->Id).Bind(2, row.Address).Bind(3, row.Name).Bind(4, std::int64_t{MaxEarlier});
    while ((result = sql.Before.Step()) == SQLITE_ROW)
        memory.Before.push_back({sql.Before.Text(0), sql.Before.Text(1)});
    sql.Before.Reset();
    if (result != SQLITE_DONE)
        return std::nullopt;
    return memory;
}

std::optional<std::vector<Memory>> KnownDevices::RecordScan(const Network& network,
                                                            const std::vector<Sighting>& rows,
                                                            const std::string& when, StoreError& error)
{
    Statements& sql = *m_sql;
    // Taken for writing at once: two programs that read first and then both tried to write would deadlock.
    int result = Execute(m_db, "BEGIN IMMEDIATE");
    if (result != SQLITE_OK) {
        error = ErrorOf(result);
        return std::nullopt;
    }
    auto fail = [&](int code) -> std::optional<std::vector<Memory>> {
        Execute(m_db, "ROLLBACK");
        error = ErrorOf(code == SQLITE_OK ? SQLITE_ERROR : code);
        return std::nullopt;
    };

    // Every row's memory is read before anything of this scan is written: a host listed twice is new twice.
    std::vector<Memory> memories;
    memories.reserve(rows.size());
    for (const Sighting& row : rows) {
        std::optional<Memory> memory = Recall(network, row, when);
        if (!memory)
            return fail(::sqlite3_errcode(m_db));
        memories.push_back(std::move(*memory));
    }

    std::int64_t networkId = 0;
    sql.FindNetwork.Bind(1, network.Subnet).Bind(2, network.Gateway);
    result = sql.FindNetwork.Step();
    if (result == SQLITE_ROW)
        networkId = sql.FindNetwork.Int(0);
    sql.FindNetwork.Reset();
    if (result == SQLITE_ROW) {
        sql.CountScan.Bind(1, networkId).Bind(2, when);
        result = sql.CountScan.Step();
        sql.CountScan.Reset();
    } else if (result == SQLITE_DONE) {
        sql.AddNetwork.Bind(1, network.Subnet).Bind(2, network.Gateway).Bind(3, when);
        result = sql.AddNetwork.Step();
        sql.AddNetwork.Reset();
        networkId = ::sqlite3_last_insert_rowid(m_db);
    }
    if (result != SQLITE_DONE)
        return fail(result);

    for (const Sighting& row : rows) {
        const std::optional<Known> known = FindDevice(sql.FindByMac, sql.FindByAddress, networkId, row, result);
        if (result != SQLITE_OK)
            return fail(result);
        std::int64_t device = 0;
        if (known) {
            device = known->Id;
            sql.SeeDevice.Bind(1, device).Bind(2, when).Bind(3, row.Address).Bind(4, networkId);
            result = sql.SeeDevice.Step();
            sql.SeeDevice.Reset();
        } else {
            Statement& add = row.Mac.empty() ? sql.AddWithoutMac : sql.AddWithMac;
            if (row.Mac.empty())
                add.Bind(1, networkId).Bind(2, row.Address).Bind(3, when);
            else
                add.Bind(1, row.Mac).Bind(2, when).Bind(3, row.Address).Bind(4, networkId);
            result = add.Step();
            add.Reset();
            device = ::sqlite3_last_insert_rowid(m_db);
        }
        if (result != SQLITE_DONE)
            return fail(result);
        sql.AddSighting.Bind(1, device)
            .Bind(2, networkId)
            .Bind(3, row.Address)
            .Bind(4, row.Name)
            .Bind(5, std::int64_t{row.Source})
            .Bind(6, when);
        result = sql.AddSighting.Step();
        sql.AddSighting.Reset();
        if (result != SQLITE_DONE)
            return fail(result);
    }

    result = Execute(m_db, "COMMIT");
    if (result != SQLITE_OK)
        return fail(result);
    error = StoreError::None;
    return memories;
}

}  // namespace known
