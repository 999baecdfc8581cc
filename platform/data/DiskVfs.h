#pragma once
// The store's SQLite file system: the machine's own (SQLite's default VFS) with every write that
// makes a file larger passed through `pf::disk` first, so the store meets a full disk where every
// other writer of the app does. A write the disk has no room for fails with SQLITE_FULL, as it
// does on a real full disk; SQLite then rolls the transaction back from its journal.

namespace pf::data {

// The name to open a database with (registered with SQLite on the first call; any thread).
const char* diskVfsName();

}  // namespace pf::data
