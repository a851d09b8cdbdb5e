// Every file, new or upgraded, gets its tables by the same steps: version 1's tables, then each upgrade in turn. So a
// file of any version has exactly the schema an in-memory database built by those steps has, and the test of
// "exactly ours" is a comparison with that database.
#include "known/Schema.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace known {

namespace {

// Version 1, as the first memory wrote it (these texts are what version-1 files hold: never edit them). The MAC is
// the key; a device that gave none is known only by its network and address (mac NULL marks those).
constexpr const char* Version1 = R"sql(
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

// Version 2: each scan a row of its own (its mode, times, whether it was stopped) with the devices it found; each
// device's place on each network (last address and name, first and last seen, how many scans found it); the user's
// own names; the gateway's address beside its MAC.
//
// A version-1 file lost nothing: each device's place on a network comes from its sightings there (its scans counted
// from the distinct times they hold: at least 1, fewer than the truth where a device was seen at one address under
// one name for more than two scans); each network's last scan becomes a scan row without a mode (version 1 kept
// none), holding the devices whose sightings carry its time, so the known-devices window tells who was in it, while
// the change rules, which compare scans of one mode, start afresh.
constexpr const char* Version2 = R"sql(
ALTER TABLE networks ADD COLUMN gateway_address TEXT;
UPDATE networks SET gateway_address = gateway WHERE gateway GLOB '[0-9]*.[0-9]*.[0-9]*.[0-9]*';
UPDATE networks SET gateway_address = (
  SELECT s.address FROM sightings s JOIN devices d ON d.id = s.device
  WHERE d.mac = networks.gateway AND s.network = networks.id ORDER BY s.last_seen DESC LIMIT 1)
WHERE gateway_address IS NULL;
CREATE TABLE scans(
  id INTEGER PRIMARY KEY,
  network INTEGER NOT NULL REFERENCES networks(id),
  mode INTEGER CHECK(mode IN (0, 1)),
  started TEXT NOT NULL,
  ended TEXT NOT NULL,
  stopped INTEGER NOT NULL CHECK(stopped IN (0, 1)));
CREATE INDEX scans_by_network ON scans(network, mode, id);
CREATE TABLE scan_devices(
  scan INTEGER NOT NULL REFERENCES scans(id),
  device INTEGER NOT NULL REFERENCES devices(id),
  address TEXT NOT NULL,
  name TEXT NOT NULL,
  echo INTEGER NOT NULL CHECK(echo IN (0, 1)),
  PRIMARY KEY(scan, device, address)) WITHOUT ROWID;
CREATE TABLE device_networks(
  device INTEGER NOT NULL REFERENCES devices(id),
  network INTEGER NOT NULL REFERENCES networks(id),
  address TEXT NOT NULL,
  name TEXT NOT NULL,
  first_seen TEXT NOT NULL,
  last_seen TEXT NOT NULL,
  scans INTEGER NOT NULL,
  PRIMARY KEY(device, network)) WITHOUT ROWID;
CREATE TABLE own_names(
  mac TEXT PRIMARY KEY,
  name TEXT NOT NULL) WITHOUT ROWID;
INSERT INTO device_networks(device, network, address, name, first_seen, last_seen, scans)
  SELECT s.device, s.network,
    (SELECT l.address FROM sightings l WHERE l.device = s.device AND l.network = s.network
     ORDER BY l.last_seen DESC LIMIT 1),
    coalesce((SELECT l.name FROM sightings l WHERE l.device = s.device AND l.network = s.network AND l.name <> ''
              ORDER BY l.last_seen DESC LIMIT 1), ''),
    min(s.first_seen), max(s.last_seen),
    (SELECT count(*) FROM (SELECT l.first_seen FROM sightings l WHERE l.device = s.device AND l.network = s.network
                           UNION SELECT l.last_seen FROM sightings l WHERE l.device = s.device AND l.network = s.network))
  FROM sightings s GROUP BY s.device, s.network;
INSERT INTO scans(network, mode, started, ended, stopped)
  SELECT id, NULL, last_scan, last_scan, 0 FROM networks ORDER BY last_scan, id;
INSERT INTO scan_devices(scan, device, address, name, echo)
  SELECT c.id, s.device, s.address, max(s.name), 1 FROM sightings s JOIN scans c ON c.network = s.network
  WHERE s.last_seen = c.ended GROUP BY c.id, s.device, s.address;
)sql";

// Version 3: every change a scan told, kept after the scans it came from are gone, so a change can be read hours
// later. The device is kept by its texts, not by a key of the devices table: a change of a device since forgotten is
// forgotten with it by its MAC or address. A file of version 2 told nobody its changes: it starts with none. An absent
// or returning device's last sighting, a newcomer's possible earlier MAC and the scan's start are kept too, so the log
// reads back with what the scan's own document said.
constexpr const char* Version3 = R"sql(
CREATE TABLE changes(
  id INTEGER PRIMARY KEY,
  network INTEGER NOT NULL REFERENCES networks(id),
  mode INTEGER NOT NULL CHECK(mode IN (0, 1)),
  happened TEXT NOT NULL,
  kind INTEGER NOT NULL CHECK(kind BETWEEN 0 AND 4),
  mac TEXT NOT NULL,
  address TEXT NOT NULL,
  name TEXT NOT NULL,
  own_name TEXT NOT NULL,
  before TEXT NOT NULL,
  last_seen TEXT NOT NULL DEFAULT '',
  same_as TEXT NOT NULL DEFAULT '',
  scan_started TEXT NOT NULL DEFAULT '');
)sql";

// Version 4: devices the user said are one (a phone's private addresses, a laptop's two adapters). A joined device's
// MAC is looked up as the device it was joined into, so later sightings of either are that one device; its own rows
// stay as they were, so separating them again gives each back what it had. Nothing is joined in older files.
constexpr const char* Version4 = R"sql(
CREATE TABLE joined_devices(
  device INTEGER PRIMARY KEY REFERENCES devices(id),
  into_device INTEGER NOT NULL REFERENCES devices(id),
  CHECK(device <> into_device));
CREATE INDEX joined_devices_into ON joined_devices(into_device);
)sql";

// The steps from the version before to each version: Steps[v - 1] makes version v.
constexpr const char* Steps[] = {Version1, Version2, Version3, Version4};
static_assert(std::size(Steps) == SchemaVersion);

// The schema's rows, in one order; every text whole (the tables' own texts are longer than a stored name).
int ReadSchema(Connection& connection, std::vector<std::string>& rows)
{
    Statement read(connection,
                   "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema ORDER BY type, name",
                   Connection::MaxValueBytes);
    int result;
    while ((result = read.Step()) == SQLITE_ROW)
        rows.push_back(read.Text(0) + '\n' + read.Text(1) + '\n' + read.Text(2) + '\n' + read.Text(3));
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// The schema a file of this version has, from an in-memory database built by the same steps.
int SchemaOf(int version, std::vector<std::string>& rows)
{
    std::unique_ptr<Connection> memory;
    int result = Connection::Open(":memory:", 0, memory);
    for (int step = 0; result == SQLITE_OK && step < version; ++step)
        result = memory->Execute(Steps[step]);
    return result == SQLITE_OK ? ReadSchema(*memory, rows) : result;
}

}  // namespace

StoreError MakeOurs(Connection& connection, int version)
{
    std::vector<std::string> found;
    std::vector<std::string> expected;
    int result = ReadSchema(connection, found);
    if (result != SQLITE_OK)
        // A schema SQLite can't read (a statement in it it can't parse) is not ours either.
        return Primary(result) == SQLITE_ERROR ? StoreError::Corrupt : ErrorOf(result);
    // A file of version 0 is one SQLite just made (or an empty one): nothing may be in it.
    if (SchemaOf(version, expected) != SQLITE_OK)
        return StoreError::Failed;
    if (found != expected)
        return StoreError::Corrupt;
    if (version == SchemaVersion)
        return StoreError::None;

    // Taken for writing at once, as a scan's write is: another program upgrading the same file waits for this one,
    // then finds it upgraded.
    WriteTransaction transaction(connection);
    result = transaction.Begun();
    if (result != SQLITE_OK)
        return ErrorOf(result);
    Statement current(connection, "PRAGMA user_version");
    result = current.Step();
    if (result != SQLITE_ROW)
        return FailureOf(result);
    const std::int64_t now = current.Int(0);
    current.Reset();
    if (now != version) {
        // Another program upgraded it between the look above and this transaction: look again.
        transaction.Rollback();
        if (now < 0 || now > SchemaVersion)
            return now > SchemaVersion ? StoreError::Newer : StoreError::Corrupt;
        return MakeOurs(connection, static_cast<int>(now));
    }
    // The upgrade reads every row once or a few times: bounded by the file's size, not by the work budget.
    for (int step = version; step < SchemaVersion; ++step) {
        result = connection.Execute(Steps[step], Connection::Unbounded);
        if (result != SQLITE_OK)
            return ErrorOf(result);  // and rolled back
    }
    result = connection.Execute(("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
    if (result == SQLITE_OK)
        result = transaction.Commit();
    if (result != SQLITE_OK)
        return ErrorOf(result);
    return StoreError::None;
}

}  // namespace known
