// The memory's tables, version by version, and the one test of a file's schema: exactly ours, or not ours at all.
#pragma once

#include "known/Records.h"
#include "known/Sqlite.h"

namespace known {

// The version this program writes (PRAGMA user_version). A file of a newer one is another program's to change.
inline constexpr int SchemaVersion = 4;

// Makes the file's schema this program's, in one transaction: a new file gets every table, a file of an older
// version is upgraded with all it held. Before that, a file whose schema is not exactly the one its version had
// (another table, index, trigger or view, a column more or less) is refused as not ours. The file's version must be
// at most SchemaVersion; version is the one it has.
StoreError MakeOurs(Connection& connection, int version);

}  // namespace known
