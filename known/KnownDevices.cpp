// Rollback journal with full syncs: a program killed mid-write leaves a hot journal that the next open rolls back,
// so the file holds the last whole scan. WAL would add a shared-memory file that network-mounted profiles handle
// badly, for no gain at one short write per scan.
#include "known/KnownDevices.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "known/Changes.h"
#include "known/Schema.h"
#include "known/Sqlite.h"

namespace known {

// Holds every statement the scan and lookup paths reuse. They are prepared once when the store
// opens, against the schema MakeOurs left, and each use binds, steps and resets. The by-MAC and
// by-address lookups follow a join to the device the row was joined into, so callers see the
// surviving row.
struct KnownDevices::Statements {
    explicit Statements(Connection& c)
        : FindNetwork(c, "SELECT id, scans FROM networks WHERE subnet = ?1 AND gateway = ?2"),
          // The gateway's MAC could not be had this time: the LAN last scanned with that subnet and gateway address.
          FindNetworkByAddress(c, "SELECT n.id, n.scans FROM networks n WHERE n.subnet = ?1 AND n.gateway_address = ?2 "
                                  "ORDER BY (SELECT max(s.id) FROM scans s WHERE s.network = n.id) DESC, n.id DESC "
                                  "LIMIT 1"),
          AddNetwork(c, "INSERT INTO networks(subnet, gateway, first_scan, last_scan, scans, gateway_address) "
                        "VALUES(?1, ?2, ?3, ?3, 1, nullif(?4, ''))"),
          CountScan(c, "UPDATE networks SET last_scan = ?2, scans = scans + 1, "
                       "gateway_address = coalesce(nullif(?3, ''), gateway_address) WHERE id = ?1"),
          // A device the user joined into another is that other one.
          FindByMac(c, "SELECT d.id, d.first_seen, d.last_seen, coalesce(d.mac, '') FROM devices m "
                       "LEFT JOIN joined_devices j ON j.device = m.id JOIN devices d ON d.id = coalesce(j.into_device, m.id) "
                       "WHERE m.mac = ?1"),
          FindByAddress(c, "SELECT d.id, d.first_seen, d.last_seen, coalesce(d.mac, '') FROM devices m "
                           "LEFT JOIN joined_devices j ON j.device = m.id JOIN devices d ON d.id = coalesce(j.into_device, m.id) "
                           "WHERE m.mac IS NULL AND m.network = ?1 AND m.address = ?2"),
          OnNetwork(c, "SELECT 1 FROM device_networks WHERE device = ?1 AND network = ?2"),
          Before(c, "SELECT address, name FROM sightings WHERE device = ?1 AND NOT (address = ?2 AND name = ?3) "
                    "GROUP BY address, name ORDER BY max(last_seen) DESC LIMIT ?4"),
          // A joined MAC goes by the own name of the device it was joined into.
          OwnName(c, "SELECT name FROM own_names WHERE mac = coalesce((SELECT d.mac FROM devices m "
                     "JOIN joined_devices j ON j.device = m.id JOIN devices d ON d.id = j.into_device WHERE m.mac = ?1), ?1)"),
          AddWithMac(c, "INSERT INTO devices(mac, first_seen, last_seen, last_address, last_network) "
                        "VALUES(?1, ?2, ?2, ?3, ?4)"),
          AddWithoutMac(c, "INSERT INTO devices(network, address, first_seen, last_seen, last_address, last_network) "
                           "VALUES(?1, ?2, ?3, ?3, ?2, ?1)"),
          SeeDevice(c, "UPDATE devices SET last_seen = ?2, last_address = ?3, last_network = ?4 WHERE id = ?1"),
          AddSighting(c, "INSERT INTO sightings(device, network, address, name, source, first_seen, last_seen) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6) ON CONFLICT DO UPDATE SET last_seen = excluded.last_seen"),
          // A device found twice by one scan counts once (?6: 1 for its first row, 0 after); a row without a name
          // keeps the name a service gave it before.
          SeeOnNetwork(c, "INSERT INTO device_networks(device, network, address, name, first_seen, last_seen, scans) "
                          "VALUES(?1, ?2, ?3, ?4, ?5, ?5, 1) ON CONFLICT DO UPDATE SET address = excluded.address, "
                          "name = CASE WHEN excluded.name <> '' THEN excluded.name ELSE name END, "
                          "last_seen = excluded.last_seen, scans = scans + ?6"),
          AddScan(c, "INSERT INTO scans(network, mode, started, ended, stopped) VALUES(?1, ?2, ?3, ?4, ?5)"),
          AddScanDevice(c, "INSERT INTO scan_devices(scan, device, address, name, echo) VALUES(?1, ?2, ?3, ?4, ?5) "
                           "ON CONFLICT DO UPDATE SET echo = max(echo, excluded.echo)"),
          EarlierScans(c, "SELECT id, started, stopped, ended FROM scans WHERE network = ?1 AND mode = ?2 ORDER BY id DESC "
                          "LIMIT ?3"),
          // A device joined since is told by the MAC it was joined into, as this scan's rows are.
          ScanRows(c, "SELECT coalesce(d.mac, ''), s.address, s.name, s.echo FROM scan_devices s "
                      "LEFT JOIN joined_devices j ON j.device = s.device "
                      "JOIN devices d ON d.id = coalesce(j.into_device, s.device) WHERE s.scan = ?1"),
          // The private-MAC devices a service named on the network, for a newcomer at a private MAC by the same name.
          NamedOnNetwork(c, "SELECT d.mac, n.name, n.last_seen FROM device_networks n JOIN devices d ON d.id = n.device "
                            "WHERE n.network = ?1 AND d.mac IS NOT NULL AND n.name <> '' AND "
                            "substr(d.mac, 2, 1) IN ('2', '6', 'A', 'E')"),
          PruneScanDevices(c, "DELETE FROM scan_devices WHERE scan IN (SELECT id FROM scans WHERE network = ?1 AND "
                              "mode = ?2 ORDER BY id DESC LIMIT -1 OFFSET ?3)",
                           Statement::DefaultMaxText, Connection::Unbounded),
          PruneScans(c, "DELETE FROM scans WHERE id IN (SELECT id FROM scans WHERE network = ?1 AND mode = ?2 "
                        "ORDER BY id DESC LIMIT -1 OFFSET ?3)",
                     Statement::DefaultMaxText, Connection::Unbounded),
          AddChange(c, "INSERT INTO changes(network, mode, happened, kind, mac, address, name, own_name, before, "
                       "last_seen, same_as, scan_started) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"),
          // Walks back over the ones kept, from the newest: bounded by ChangesKept, not by the file.
          PruneChanges(c, "DELETE FROM changes WHERE id <= (SELECT id FROM changes ORDER BY id DESC LIMIT 1 OFFSET ?1)",
                       Statement::DefaultMaxText, Connection::Unbounded)
    {
    }

    // A single statement that failed to prepare makes the whole set unusable; Open then reports
    // Failed instead of returning a store that would break mid-scan.
    bool Ready() const
    {
        for (const Statement* s :
             {&FindNetwork, &FindNetworkByAddress, &AddNetwork, &CountScan, &FindByMac, &FindByAddress, &OnNetwork,
              &Before, &OwnName, &AddWithMac, &AddWithoutMac, &SeeDevice, &AddSighting, &SeeOnNetwork, &AddScan,
              &AddScanDevice, &EarlierScans, &ScanRows, &NamedOnNetwork, &PruneScanDevices, &PruneScans, &AddChange, &PruneChanges})
            if (!s->Ready())
                return false;
        return true;
    }

    Statement FindNetwork, FindNetworkByAddress, AddNetwork, CountScan, FindByMac, FindByAddress, OnNetwork, Before,
        OwnName, AddWithMac, AddWithoutMac, SeeDevice, AddSighting, SeeOnNetwork, AddScan, AddScanDevice,
        EarlierScans, ScanRows, NamedOnNetwork, PruneScanDevices, PruneScans, AddChange, PruneChanges;
};

// A stored network: its row id and its scans column, which Recall and RecordScan read as whether
// the network was scanned before.
struct KnownDevices::Found {
    std::int64_t Id = 0;
    std::int64_t Scans = 0;
};

namespace {

// One statement's single row: SQLITE_ROW with the row read by `read`, SQLITE_DONE without one, else the error. The
// statement is reset either way.
template <typename Read>
int One(Statement& statement, Read read)
{
    // The statement is reset even after an error, so it can be bound again. Only the first row is
    // read.
    int result = statement.Step();
    if (result == SQLITE_ROW)
        read(statement);
    statement.Reset();
    return result;
}

// A statement that returns no rows, run once: SQLITE_DONE or the error.
int Run(Statement& statement)
{
    const int result = statement.Step();
    statement.Reset();
    return result;
}

int PragmaInt(Connection& connection, const char* pragma, std::int64_t& value)
{
    Statement statement(connection, pragma);
    const int result = One(statement, [&](Statement& s) { value = s.Int(0); });
    return result == SQLITE_ROW ? SQLITE_OK : (result == SQLITE_DONE ? SQLITE_CORRUPT : result);
}

// The device row a sighting resolves to, after any join is followed.
struct Known {
    std::int64_t Id = 0;
    std::string FirstSeen;
    std::string LastSeen;
    std::string Mac;  // the device's own, which a joined MAC's lookup differs from
};

std::optional<Known> FindDevice(Statement& byMac, Statement& byAddress, std::int64_t network, const Sighting& row,
                                int& result)
{
    // A row with a MAC is looked up across all networks; one without a MAC only by its address on
    // this network.
    Statement& find = row.Mac.empty() ? byAddress : byMac;
    if (row.Mac.empty())
        find.Bind(1, network).Bind(2, row.Address);
    else
        find.Bind(1, row.Mac);
    std::optional<Known> known;
    result = One(find, [&](Statement& s) { known = Known{s.Int(0), s.Text(1), s.Text(2), s.Text(3)}; });
    // Both found and not found map to OK; known stays empty when nothing was found, so the caller
    // tells the two apart by it.
    result = result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
    return known;
}

// What the store keeps of a row: texts bounded, and a name no service gave ("Router/AP" stands for none) dropped.
Sighting Kept(const Sighting& row)
{
    // Every text goes through Bounded before it is written or compared, so the rows RecordScan
    // stores and the rows it compares are cut the same way.
    Sighting kept = row;
    kept.Mac = Bounded(row.Mac);
    kept.Address = Bounded(row.Address);
    kept.Name = row.Source == 0 ? std::string() : Bounded(row.Name);
    return kept;
}

}  // namespace

// Only Open builds a store, and its statements are made only once the connection is in place.
KnownDevices::KnownDevices(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

KnownDevices::~KnownDevices()
{
    m_sql.reset();  // statements go before their connection
}

// Each check runs before the next one reads more of the file. The version is read from the header,
// the size is checked against maxBytes, and a page cap is set for later writes. Then come an
// integrity walk, MakeOurs, and the statements. Any failure returns null with error set, and the
// connection goes with the unique_ptr that held it.
std::unique_ptr<KnownDevices> KnownDevices::Open(const std::string& file, StoreError& error, std::int64_t maxBytes,
                                                 int busyWaitMs)
{
    std::unique_ptr<Connection> connection;
    const int opened = Connection::Open(file, busyWaitMs, connection);
    if (opened != SQLITE_OK) {
        error = ErrorOf(opened);
        return nullptr;
    }
    std::unique_ptr<KnownDevices> store(new KnownDevices(std::move(connection)));
    Connection& c = *store->m_connection;

    // The header alone tells the version and the size: a newer program's file is left before anything reads more.
    std::int64_t version = 0;
    int result = PragmaInt(c, "PRAGMA user_version", version);
    if (result != SQLITE_OK) {
        error = ErrorOf(result);
        return nullptr;
    }
    if (version > SchemaVersion) {
        error = StoreError::Newer;
        return nullptr;
    }
    if (version < 0) {
        error = StoreError::Corrupt;
        return nullptr;
    }
    // We never let the file grow past the cap, and the check below reads every page: a larger file is not ours to
    // read through.
    std::int64_t pages = 0;
    std::int64_t pageBytes = 0;
    result = PragmaInt(c, "PRAGMA page_count", pages);
    if (result == SQLITE_OK)
        result = PragmaInt(c, "PRAGMA page_size", pageBytes);
    if (result != SQLITE_OK) {
        error = ErrorOf(result);
        return nullptr;
    }
    // Dividing avoids multiplying pages by page size. Example: maxBytes of 8388608 with 4096-byte
    // pages allows 2048 pages, so a file of 2049 pages is Full.
    if (pageBytes <= 0 || pages > maxBytes / pageBytes) {
        error = StoreError::Full;
        return nullptr;
    }
    // Every write from here on, the upgrade's too, stays within the cap.
    std::int64_t cap = 0;
    // The cap is at least one page, so a new empty file still gets one when maxBytes is under one
    // page; such a file has zero pages and passes the check above.
    result = PragmaInt(c, ("PRAGMA max_page_count = " + std::to_string(std::max<std::int64_t>(1, maxBytes / pageBytes))).c_str(), cap);
    if (result != SQLITE_OK) {
        error = ErrorOf(result);
        return nullptr;
    }

    // A damaged page anywhere is found here, before a scan's memory would be read from it. Its walk over the pages
    // is one instruction to the work budget: the file's size, checked above, bounds it.
    {
        // quick_check(1) stops at the first problem and returns its text; a sound file gives a
        // single row reading ok.
        Statement check(c, "PRAGMA quick_check(1)", Statement::DefaultMaxText, Connection::Unbounded);
        std::string verdict;
        result = One(check, [&](Statement& s) { verdict = s.Text(0); });
        if (result != SQLITE_ROW) {
            error = ErrorOf(result);
            return nullptr;
        }
        if (verdict != "ok") {
            error = StoreError::Corrupt;
            return nullptr;
        }
    }

    // Whatever MakeOurs returns, None included, is what Open reports from here.
    error = MakeOurs(c, static_cast<int>(version));
    if (error != StoreError::None)
        return nullptr;

    // The statements are prepared only now, after MakeOurs, so each one sees the tables of the
    // current version.
    store->m_sql = std::make_unique<Statements>(c);
    if (!store->m_sql->Ready()) {
        error = StoreError::Failed;
        return nullptr;
    }
    error = StoreError::None;
    return store;
}

// Looks up by subnet and gateway first. When the gateway field is empty or equals the gateway's
// address, the MAC was not had. A miss then retries by subnet and gateway address and takes the
// LAN scanned most recently. A network still not found gives nullopt with result OK.
std::optional<KnownDevices::Found> KnownDevices::FindNetwork(const Network& network, int& result)
{
    Statements& sql = *m_sql;
    std::optional<Found> found;
    auto read = [&](Statement& s) { found = Found{s.Int(0), s.Int(1)}; };
    sql.FindNetwork.Bind(1, Bounded(network.Subnet)).Bind(2, Bounded(network.Gateway));
    result = One(sql.FindNetwork, read);
    const bool withoutMac = network.Gateway.empty() || network.Gateway == network.GatewayAddress;
    if (result == SQLITE_DONE && withoutMac && !network.GatewayAddress.empty()) {
        sql.FindNetworkByAddress.Bind(1, Bounded(network.Subnet)).Bind(2, Bounded(network.GatewayAddress));
        result = One(sql.FindNetworkByAddress, read);
    }
    result = result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
    return found;
}

// Reads, without writing, what the store remembers of one row on one network. That is its own name
// by MAC, the device it resolves to, and whether that device was ever on this network. It also
// reads up to MaxEarlier other address and name pairs the device was seen with, newest first. A
// failed lookup gives nullopt and leaves the SQLite code in result.
std::optional<Memory> KnownDevices::RecallRow(std::int64_t network, bool scannedBefore, const Sighting& row,
                                              bool& knownOnNetwork, int& result)
{
    Statements& sql = *m_sql;
    Memory memory;
    knownOnNetwork = false;
    if (!row.Mac.empty()) {
        sql.OwnName.Bind(1, row.Mac);
        // The own name is read before the device lookup, so a MAC that has a name but no device
        // row still carries the name.
        result = One(sql.OwnName, [&](Statement& s) { memory.OwnName = s.Text(0); });
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            return std::nullopt;
    }
    const std::optional<Known> known = FindDevice(sql.FindByMac, sql.FindByAddress, network, row, result);
    if (result != SQLITE_OK)
        return std::nullopt;
    if (!known) {
        // A device never seen anywhere is new, unless this network has no earlier scan; the first
        // scan of a network is its baseline.
        memory.New = scannedBefore;
        return memory;
    }
    memory.FirstSeen = known->FirstSeen;
    memory.LastSeen = known->LastSeen;

    sql.OnNetwork.Bind(1, known->Id).Bind(2, network);
    // Only whether a row exists matters, so nothing is read from it.
    result = One(sql.OnNetwork, [](Statement&) {});
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        return std::nullopt;
    knownOnNetwork = result == SQLITE_ROW;
    memory.New = scannedBefore && !knownOnNetwork;

    // The current address and name pair is left out, so Before lists only what differs from now.
    sql.Before.Bind(1, known->Id).Bind(2, row.Address).Bind(3, row.Name).Bind(4, std::int64_t{MaxEarlier});
    while ((result = sql.Before.Step()) == SQLITE_ROW)
        memory.Before.push_back({sql.Before.Text(0), sql.Before.Text(1)});
    sql.Before.Reset();
    if (result != SQLITE_DONE)
        return std::nullopt;
    result = SQLITE_OK;
    return memory;
}

// Runs without a transaction and writes nothing. A network not yet stored is looked up as id 0
// with no earlier scan. A device never seen gets when as its first sighting.
std::optional<Memory> KnownDevices::Recall(const Network& network, const Sighting& row, const std::string& when)
{
    int result = SQLITE_OK;
    const std::optional<Found> found = FindNetwork(network, result);
    if (result != SQLITE_OK)
        return std::nullopt;
    bool knownOnNetwork = false;
    std::optional<Memory> memory =
        RecallRow(found ? found->Id : 0, found && found->Scans > 0, Kept(row), knownOnNetwork, result);
    if (memory && memory->FirstSeen.empty())
        memory->FirstSeen = when;
    return memory;
}

// Records one scan in a single write transaction. It returns each row's memory as it stood before
// the scan, in row order, together with the changes the scan brings. Everything is read first: the
// network, the memories, the earlier scans, the changes and their own names. Only then are the
// network, the scan and each row's device and sightings written, old scans pruned and the changes
// logged. Any failure returns through fail before the commit.
std::optional<KnownDevices::Recorded> KnownDevices::RecordScan(const Network& network, const ScanFacts& facts,
                                                               const std::vector<Sighting>& given, StoreError& error)
{
    Statements& sql = *m_sql;
    std::vector<Sighting> rows;
    rows.reserve(given.size());
    for (const Sighting& row : given)
        rows.push_back(Kept(row));
    // A scan with no end time is timed by its start, and this one instant stamps every write of
    // the scan.
    const std::string when = Bounded(facts.Ended.empty() ? facts.Started : facts.Ended);
    // Stored as 1 for Neighbourhood and 0 otherwise; LoggedChanges maps it back the same way.
    const std::int64_t mode = facts.Mode == ScanMode::Neighbourhood ? 1 : 0;

    WriteTransaction transaction(*m_connection);
    int result = transaction.Begun();
    if (result != SQLITE_OK) {
        error = ErrorOf(result);
        return std::nullopt;
    }
    auto fail = [&](int code) -> std::optional<Recorded> {
        error = FailureOf(code);
        return std::nullopt;  // and rolled back
    };

    const std::optional<Found> found = FindNetwork(network, result);
    if (result != SQLITE_OK)
        return fail(result);
    std::int64_t networkId = found ? found->Id : 0;

    // Every row's memory is read before anything of this scan is written: a host listed twice is new twice.
    Recorded recorded;
    recorded.Memories.reserve(rows.size());
    std::set<std::string> knownBefore;
    for (const Sighting& row : rows) {
        bool knownOnNetwork = false;
        std::optional<Memory> memory = RecallRow(networkId, found && found->Scans > 0, row, knownOnNetwork, result);
        if (!memory)
            return fail(result);
        if (memory->FirstSeen.empty())
            memory->FirstSeen = when;
        // knownBefore takes the row's own key; the loop below moves that key to the joined-into
        // MAC when the two differ.
        if (knownOnNetwork)
            knownBefore.insert(KeyOf(row));
        recorded.Memories.push_back(std::move(*memory));
    }

    // The earlier scans list a joined device under the MAC it was joined into: the changes compare this scan's rows
    // under that MAC too, so a sighting of either MAC is that one device.
    std::vector<Sighting> asKept = rows;
    // Memories keep each row's own MAC; only this copy, the one given to ChangesOf, is rewritten,
    // and MAC-less rows are left as they are.
    for (Sighting& row : asKept) {
        if (row.Mac.empty())
            continue;
        const std::optional<Known> known = FindDevice(sql.FindByMac, sql.FindByAddress, networkId, row, result);
        if (result != SQLITE_OK)
            return fail(result);
        if (known && !known->Mac.empty() && known->Mac != row.Mac) {
            // The key is moved only if the row's MAC was in the set, so a device unknown on this
            // network does not become known through its join.
            if (knownBefore.erase(row.Mac) > 0)
                knownBefore.insert(known->Mac);
            row.Mac = known->Mac;
        }
    }

    // The scans this one is compared with: back to the AbsentAfter-th one that was not stopped.
    std::vector<PastScan> earlier;
    if (found) {
        std::vector<std::int64_t> ids;
        int whole = 0;
        // No more than are kept: a file holding more is not read through.
        sql.EarlierScans.Bind(1, networkId).Bind(2, mode).Bind(3, std::int64_t{ScansKept});
        while ((result = sql.EarlierScans.Step()) == SQLITE_ROW) {
            ids.push_back(sql.EarlierScans.Int(0));
            earlier.push_back({sql.EarlierScans.Text(1), sql.EarlierScans.Int(2) != 0, {}, sql.EarlierScans.Text(3)});
            if (!earlier.back().Stopped && ++whole >= facts.AbsentAfter)
                break;
        }
        sql.EarlierScans.Reset();
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            return fail(result);
        // Each scan's rows are read only after EarlierScans is reset; ids[i] and earlier[i] are
        // the same scan.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            sql.ScanRows.Bind(1, ids[i]);
            while ((result = sql.ScanRows.Step()) == SQLITE_ROW)
                earlier[i].Seen.push_back({sql.ScanRows.Text(0), sql.ScanRows.Text(1), sql.ScanRows.Text(2), 1,
                                           sql.ScanRows.Int(3) != 0});
            sql.ScanRows.Reset();
            if (result != SQLITE_DONE)
                return fail(result);
        }
    }
    recorded.Changes = ChangesOf(earlier, asKept, facts.Stopped, knownBefore, facts.AbsentAfter);
    // The named devices are read only when a change could use them: a New at a private MAC with a
    // name, the only kind NoteLikelySame acts on.
    const bool privateNewcomer =
        std::any_of(recorded.Changes.List.begin(), recorded.Changes.List.end(), [](const Change& change) {
            return change.Kind == ChangeKind::New && !change.Name.empty() && IsPrivateMacKey(change.Mac);
        });
    // A network not yet stored has nothing named on it.
    if (found && privateNewcomer) {
        std::vector<NamedDevice> named;
        sql.NamedOnNetwork.Bind(1, networkId);
        // The query keeps MACs whose second hex digit is 2, 6, A or E. Those are the digits whose
        // low two bits are 10, the same test IsPrivateMacKey makes on the first octet.
        while ((result = sql.NamedOnNetwork.Step()) == SQLITE_ROW)
            named.push_back({sql.NamedOnNetwork.Text(0), sql.NamedOnNetwork.Text(1), sql.NamedOnNetwork.Text(2)});
        sql.NamedOnNetwork.Reset();
        if (result != SQLITE_DONE)
            return fail(result);
        NoteLikelySame(recorded.Changes, asKept, named);
    }
    for (Change& change : recorded.Changes.List) {
        // A device back was last seen when its memory says.
        if (change.Kind == ChangeKind::Returned)
            for (std::size_t i = 0; i < asKept.size(); ++i)
                if (KeyOf(asKept[i]) == (change.Mac.empty() ? "ip:" + change.Address : change.Mac)) {
                    // Memories[i] belongs to rows[i], of which asKept[i] is a copy; the key is
                    // rebuilt from the change's fields the way KeyOf builds it.
                    change.LastSeen = recorded.Memories[i].LastSeen;
                    break;
                }
        if (change.Mac.empty())
            continue;
        // A change at a MAC carries the user's own name for it; a MAC-less change has no name to
        // look up.
        sql.OwnName.Bind(1, change.Mac);
        result = One(sql.OwnName, [&](Statement& s) { change.OwnName = s.Text(0); });
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            return fail(result);
    }

    if (found) {
        // An empty gateway address keeps the stored one, and the network's scan count goes up by
        // one.
        sql.CountScan.Bind(1, networkId).Bind(2, when).Bind(3, Bounded(network.GatewayAddress));
        result = Run(sql.CountScan);
    } else {
        sql.AddNetwork.Bind(1, Bounded(network.Subnet))
            .Bind(2, Bounded(network.Gateway))
            .Bind(3, when)
            .Bind(4, Bounded(network.GatewayAddress));
        result = Run(sql.AddNetwork);
        // The new network's id is read right after its insert, before any other insert runs.
        networkId = ::sqlite3_last_insert_rowid(m_connection->Handle());
    }
    if (result != SQLITE_DONE)
        return fail(result);
    sql.AddScan.Bind(1, networkId)
        .Bind(2, mode)
        .Bind(3, Bounded(facts.Started.empty() ? when : facts.Started))
        .Bind(4, when)
        .Bind(5, std::int64_t{facts.Stopped ? 1 : 0});
    result = Run(sql.AddScan);
    if (result != SQLITE_DONE)
        return fail(result);
    const std::int64_t scan = ::sqlite3_last_insert_rowid(m_connection->Handle());

    // Tracks the devices already counted in this scan, so a device given by two rows, or two MACs
    // joined into one device, adds only one to its scans.
    std::set<std::int64_t> counted;
    for (const Sighting& row : rows) {
        // The device is looked up again instead of taken from the reads above. A host listed twice
        // is inserted by its first row and found by its second, so it gets one device row.
        const std::optional<Known> known = FindDevice(sql.FindByMac, sql.FindByAddress, networkId, row, result);
        if (result != SQLITE_OK)
            return fail(result);
        std::int64_t device = 0;
        if (known) {
            device = known->Id;
            sql.SeeDevice.Bind(1, device).Bind(2, when).Bind(3, row.Address).Bind(4, networkId);
            result = Run(sql.SeeDevice);
        } else {
            // A MAC-less device is tied to this network and address; a device with a MAC is not
            // tied to one network and only notes its last address and network.
            Statement& add = row.Mac.empty() ? sql.AddWithoutMac : sql.AddWithMac;
            if (row.Mac.empty())
                add.Bind(1, networkId).Bind(2, row.Address).Bind(3, when);
            else
                add.Bind(1, row.Mac).Bind(2, when).Bind(3, row.Address).Bind(4, networkId);
            result = Run(add);
            device = ::sqlite3_last_insert_rowid(m_connection->Handle());
        }
        if (result != SQLITE_DONE)
            return fail(result);
        // On a conflict only last_seen moves, so a pair seen again keeps its first_seen.
        sql.AddSighting.Bind(1, device)
            .Bind(2, networkId)
            .Bind(3, row.Address)
            .Bind(4, row.Name)
            .Bind(5, std::int64_t{row.Source})
            .Bind(6, when);
        result = Run(sql.AddSighting);
        if (result != SQLITE_DONE)
            return fail(result);
        const bool first = counted.insert(device).second;
        sql.SeeOnNetwork.Bind(1, device)
            .Bind(2, networkId)
            .Bind(3, row.Address)
            .Bind(4, row.Name)
            .Bind(5, when)
            .Bind(6, std::int64_t{first ? 1 : 0});
        result = Run(sql.SeeOnNetwork);
        if (result != SQLITE_DONE)
            return fail(result);
        // Two rows of one device in this scan merge into one scan row, which echoes if either row
        // did.
        sql.AddScanDevice.Bind(1, scan)
            .Bind(2, device)
            .Bind(3, row.Address)
            .Bind(4, row.Name)
            .Bind(5, std::int64_t{row.Echo ? 1 : 0});
        result = Run(sql.AddScanDevice);
        if (result != SQLITE_DONE)
            return fail(result);
    }

    // Scan rows are pruned before their scans because their delete finds the old scans by id in
    // the scans table.
    for (Statement* prune : {&sql.PruneScanDevices, &sql.PruneScans}) {
        // OFFSET ScansKept keeps that many of the newest scans of this network and mode, and LIMIT
        // -1 takes every older one.
        prune->Bind(1, networkId).Bind(2, mode).Bind(3, std::int64_t{ScansKept});
        result = Run(*prune);
        if (result != SQLITE_DONE)
            return fail(result);
    }

    // Kept beyond the scans that told them, so a change is there to read when nobody was looking.
    for (const Change& change : recorded.Changes.List) {
        sql.AddChange.Bind(1, networkId)
            .Bind(2, mode)
            .Bind(3, when)
            .Bind(4, static_cast<std::int64_t>(change.Kind))
            .Bind(5, Bounded(change.Mac))
            .Bind(6, Bounded(change.Address))
            .Bind(7, Bounded(change.Name))
            .Bind(8, Bounded(change.OwnName))
            .Bind(9, Bounded(change.Before))
            .Bind(10, Bounded(change.LastSeen))
            .Bind(11, Bounded(change.SameAsMac))
            .Bind(12, Bounded(facts.Started.empty() ? when : facts.Started));
        result = Run(sql.AddChange);
        if (result != SQLITE_DONE)
            return fail(result);
    }
    // Deletes the row at offset ChangesKept from the newest and every older row. Example: with
    // ChangesKept 3 and ids 1 to 5, offset 3 is id 2, so ids 1 and 2 are deleted. With ChangesKept
    // rows or fewer the subquery is null and nothing is deleted.
    if (!recorded.Changes.List.empty()) {
        sql.PruneChanges.Bind(1, std::int64_t{ChangesKept});
        result = Run(sql.PruneChanges);
        if (result != SQLITE_DONE)
            return fail(result);
    }

    // Only a successful commit keeps the scan; a failed commit goes through fail like any other
    // step.
    result = transaction.Commit();
    if (result != SQLITE_OK)
        return fail(result);
    error = StoreError::None;
    return recorded;
}

// Lists every stored network, the one with the latest scan first. Networks with no scan sort last
// because SQLite orders null below any value, and ties go to the newest id.
std::optional<std::vector<KnownNetwork>> KnownDevices::Networks(StoreError& error)
{
    Statement list(*m_connection,
                   "SELECT n.id, n.subnet, n.gateway, coalesce(n.gateway_address, ''), n.first_scan, n.last_scan, "
                   "n.scans FROM networks n "
                   "ORDER BY (SELECT max(s.id) FROM scans s WHERE s.network = n.id) DESC, n.id DESC",
                   Statement::DefaultMaxText, Connection::Unbounded);
    std::vector<KnownNetwork> networks;
    int result;
    while ((result = list.Step()) == SQLITE_ROW)
        networks.push_back({list.Int(0), list.Text(1), list.Text(2), list.Text(3), list.Text(4), list.Text(5),
                            static_cast<int>(list.Int(6))});
    if (result != SQLITE_DONE) {
        error = ErrorOf(result);
        return std::nullopt;
    }
    error = StoreError::None;
    return networks;
}

// Lists each device on the network once. A joined device is folded into the one it was joined into
// when both are on this network.
std::optional<std::vector<KnownDevice>> KnownDevices::Devices(std::int64_t network, StoreError& error)
{
    // Its last scan in either mode: the one the window of known devices tells presence by.
    Statement list(*m_connection,
                   // A device joined into another is listed as that one, which counts the scans of both and
                   // was first seen when the earlier of them was; it is listed on its own where the other is not known.
                   "WITH last(id) AS (SELECT max(id) FROM scans WHERE network = ?1), "
                   "joined(device, into_device, scans, first_seen) AS (SELECT j.device, j.into_device, q.scans, "
                   "q.first_seen FROM joined_devices j JOIN device_networks q ON q.device = j.device AND q.network = ?1 "
                   "JOIN device_networks k ON k.device = j.into_device AND k.network = ?1) "
                   "SELECT d.id, coalesce(d.mac, ''), coalesce(o.name, ''), p.name, p.address, "
                   "min(p.first_seen, coalesce((SELECT min(first_seen) FROM joined WHERE into_device = p.device), "
                   "p.first_seen)), p.last_seen, "
                   "p.scans + coalesce((SELECT sum(scans) FROM joined WHERE into_device = p.device), 0), "
                   "(SELECT max(s.echo) FROM scan_devices s, last WHERE s.scan = last.id AND (s.device = p.device "
                   "OR s.device IN (SELECT device FROM joined WHERE into_device = p.device))), "
                   "coalesce((SELECT group_concat(coalesce(jd.mac, jd.last_address), ', ') FROM joined_devices j "
                   "JOIN devices jd ON jd.id = j.device WHERE j.into_device = p.device), '') "
                   "FROM device_networks p JOIN devices d ON d.id = p.device LEFT JOIN own_names o ON o.mac = d.mac "
                   "WHERE p.network = ?1 AND p.device NOT IN (SELECT device FROM joined) ORDER BY p.device",
                   Statement::DefaultMaxText, Connection::Unbounded);
    list.Bind(1, network);
    std::vector<KnownDevice> devices;
    int result;
    while ((result = list.Step()) == SQLITE_ROW) {
        KnownDevice device{list.Int(0), list.Text(1), list.Text(2), list.Text(3), list.Text(4), list.Text(5),
                           list.Text(6), Presence::Absent, static_cast<int>(list.Int(7))};
        // No row in the network's last scan leaves the device Absent; any row with echo gives
        // Echo, and rows all without echo give NoEcho.
        if (!list.IsNull(8))
            device.InLastScan = list.Int(8) != 0 ? Presence::Echo : Presence::NoEcho;
        // The MACs of the devices joined into this one, or their last addresses when they have no
        // MAC, separated by commas.
        device.Joined = list.Text(9);
        devices.push_back(std::move(device));
    }
    if (result != SQLITE_DONE) {
        error = ErrorOf(result);
        return std::nullopt;
    }
    error = StoreError::None;
    return devices;
}

// Returns the changes logged at or after since, compared as text, with the latest first and at
// most ChangesKept of them; each network is given by its subnet and gateway.
std::optional<std::vector<LoggedChange>> KnownDevices::LoggedChanges(const std::string& since, StoreError& error)
{
    Statement list(*m_connection,
                   "SELECT c.id, c.happened, n.subnet, n.gateway, c.mode, c.kind, c.mac, c.address, c.name, "
                   "c.own_name, c.before, c.last_seen, c.same_as, c.scan_started FROM changes c "
                   "JOIN networks n ON n.id = c.network "
                   "WHERE c.happened >= ?1 ORDER BY c.happened DESC, c.id LIMIT ?2",
                   Statement::DefaultMaxText, Connection::Unbounded);
    // No more than are kept: a file holding more is not read through.
    list.Bind(1, since).Bind(2, std::int64_t{ChangesKept});
    std::vector<LoggedChange> changes;
    int result;
    while ((result = list.Step()) == SQLITE_ROW) {
        LoggedChange change;
        change.Id = list.Int(0);
        change.When = list.Text(1);
        change.Subnet = list.Text(2);
        change.Gateway = list.Text(3);
        // The mode is read back with the same mapping RecordScan wrote it with.
        change.Mode = list.Int(4) == 1 ? ScanMode::Neighbourhood : ScanMode::Sweep;
        // The table's check holds the kind to the five.
        change.What = {static_cast<ChangeKind>(list.Int(5)), list.Text(6), list.Text(7), list.Text(8), list.Text(9),
                       list.Text(10)};
        change.What.LastSeen = list.Text(11);
        change.What.SameAsMac = list.Text(12);
        change.Started = list.Text(13);
        changes.push_back(std::move(change));
    }
    if (result != SQLITE_DONE) {
        error = ErrorOf(result);
        return std::nullopt;
    }
    error = StoreError::None;
    return changes;
}

// Returns the own name set for mac, or for the device mac was joined into; the name is empty when
// none is set.
std::optional<std::string> KnownDevices::OwnName(const std::string& mac, StoreError& error)
{
    std::string name;
    m_sql->OwnName.Bind(1, mac);
    const int result = One(m_sql->OwnName, [&](Statement& s) { name = s.Text(0); });
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        error = ErrorOf(result);
        return std::nullopt;
    }
    error = StoreError::None;
    return name;
}

// An empty name removes the entry. The lengths are checked here, not cut by Bounded, so an
// overlong MAC or name is refused as Failed. It runs as one statement without a transaction of its
// own.
bool KnownDevices::SetOwnName(const std::string& mac, const std::string& name, StoreError& error)
{
    if (mac.empty() || mac.size() > MaxTextBytes || name.size() > MaxTextBytes) {
        error = StoreError::Failed;
        return false;
    }
    Statement change(*m_connection, name.empty() ? "DELETE FROM own_names WHERE mac = ?1"
                                                  : "INSERT INTO own_names(mac, name) VALUES(?1, ?2) "
                                                    "ON CONFLICT DO UPDATE SET name = excluded.name");
    change.Bind(1, mac);
    if (!name.empty())
        change.Bind(2, name);
    const int result = change.Step();
    error = result == SQLITE_DONE ? StoreError::None : ErrorOf(result);
    return result == SQLITE_DONE;
}

// Removes each listed device and everything that refers to it in one transaction, so any failure
// keeps all of them. An id that names no device deletes nothing and is not an error.
bool KnownDevices::Forget(const std::vector<std::int64_t>& devices, StoreError& error)
{
    WriteTransaction transaction(*m_connection);
    int result = transaction.Begun();
    if (result != SQLITE_OK) {
        error = ErrorOf(result);
        return false;
    }
    auto fail = [&](int code) {
        error = FailureOf(code);
        return false;  // and rolled back
    };
    Statement ownName(*m_connection, "DELETE FROM own_names WHERE mac = (SELECT mac FROM devices WHERE id = ?1)");
    // A device with a MAC by its MAC; one without by its address on its network.
    Statement changes(*m_connection,
                      "DELETE FROM changes WHERE EXISTS (SELECT 1 FROM devices d WHERE d.id = ?1 AND "
                      "(d.mac = changes.mac OR (d.mac IS NULL AND changes.mac = '' AND d.network = changes.network "
                      "AND d.address = changes.address)))",
                      Statement::DefaultMaxText, Connection::Unbounded);
    Statement sightings(*m_connection, "DELETE FROM sightings WHERE device = ?1");
    // A device joined into a forgotten one is separated, and stays known.
    Statement joins(*m_connection, "DELETE FROM joined_devices WHERE device = ?1 OR into_device = ?1");
    Statement places(*m_connection, "DELETE FROM device_networks WHERE device = ?1");
    Statement device(*m_connection, "DELETE FROM devices WHERE id = ?1");
    for (const std::int64_t id : devices)
        for (Statement* statement : {&ownName, &changes, &sightings, &joins, &places, &device}) {
            statement->Bind(1, id);
            result = Run(*statement);
            if (result != SQLITE_DONE)
                return fail(result);
        }
    // Once, over every scan kept, rather than a pass per device.
    Statement scanRows(*m_connection,
                       "DELETE FROM scan_devices WHERE NOT EXISTS (SELECT 1 FROM devices d WHERE d.id = device)",
                       Statement::DefaultMaxText, Connection::Unbounded);
    // Removes the scan rows of every device that is now gone, so the earlier scans RecordScan
    // reads never name a deleted device.
    result = Run(scanRows);
    if (result != SQLITE_DONE)
        return fail(result);
    result = transaction.Commit();
    if (result != SQLITE_OK)
        return fail(result);
    error = StoreError::None;
    return true;
}

// Example: with A joined into B, joining C into B is allowed. Joining C into A, or B into C, is
// refused.
bool KnownDevices::Join(std::int64_t device, std::int64_t into, StoreError& error)
{
    WriteTransaction transaction(*m_connection);
    int result = transaction.Begun();
    if (result != SQLITE_OK) {
        error = ErrorOf(result);
        return false;
    }
    // Both known, neither joined yet, and nothing joined into the one that goes: one step from any MAC to the device
    // it is, never a chain or a ring.
    Statement fit(*m_connection,
                  "SELECT (SELECT count(*) FROM devices WHERE id IN (?1, ?2)) = 2 AND NOT EXISTS (SELECT 1 FROM "
                  "joined_devices WHERE device IN (?1, ?2) OR into_device = ?1)");
    fit.Bind(1, device).Bind(2, into);
    bool fits = false;
    result = One(fit, [&](Statement& s) { fits = s.Int(0) != 0; });
    // The select gives one row on success, so SQLITE_DONE fails here as well as any error.
    if (result != SQLITE_ROW) {
        error = FailureOf(result);
        return false;
    }
    if (!fits || device == into) {
        error = StoreError::Failed;
        return false;  // and rolled back
    }
    Statement join(*m_connection, "INSERT INTO joined_devices(device, into_device) VALUES(?1, ?2)");
    join.Bind(1, device).Bind(2, into);
    result = Run(join);
    if (result == SQLITE_DONE)
        result = transaction.Commit();
    // A failed insert falls through with its code, which is not OK, and so does a failed commit.
    if (result != SQLITE_OK) {
        error = FailureOf(result);
        return false;
    }
    error = StoreError::None;
    return true;
}

// Undoes joins in both directions: the device's own join and every device joined into it. A device
// with no join deletes nothing and still returns true.
bool KnownDevices::Separate(std::int64_t device, StoreError& error)
{
    Statement separate(*m_connection, "DELETE FROM joined_devices WHERE device = ?1 OR into_device = ?1");
    separate.Bind(1, device);
    const int result = Run(separate);
    error = result == SQLITE_DONE ? StoreError::None : ErrorOf(result);
    return result == SQLITE_DONE;
}

}  // namespace known
