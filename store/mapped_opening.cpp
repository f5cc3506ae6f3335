// The opening's reads through a memory mapping, and their end.
//
// The opening's check and first pass read the file through a mapping: no system call per
// page. Only on a local disk, where a read fails only with the machine; a mapped read that
// fails raises SIGBUS, as does one past the end of a file that a program ignoring the locks
// has cut short meanwhile. SQLite maps no more than the file's size at the start of each
// read and remaps after another connection's commit, so our own writers and the sqlite3
// tool are safe; only that foreign truncation during the opening is left, and there the
// file is lost to the user anyway.
#include "store/record_store_state.hpp"

#include <cassert>
#include <cstdint>
#include <string>

namespace quillon {

// A file larger than the mapping is read with system calls all through: mapped, its first
// kOpeningMapBytes would stay resident until the pass ends (a 100,000-loan portfolio held
// 250 MiB more at its peak) for a sixth off its listing.
void RecordStoreState::mapForOpening() {
    assert(holds());
    assert(reading() == ReadingState::Idle && !mapped && cursor == 0 &&
           "the mapping starts with the opening, before its first read");
    std::int64_t bytes = 0;
    if (file.isOnLocalDisk() && file.size(bytes).ok() && bytes <= RecordStore::kOpeningMapBytes &&
        db.exec(("PRAGMA mmap_size = " + std::to_string(RecordStore::kOpeningMapBytes)).c_str()) ==
            SQLITE_OK) {
        mapped = true;
    }
}

// The rest of the session reads with system calls, whose failures are errors to report.
// From here SQLite fetches no page through the mapping; a page that a scan still stepping
// in a transaction holds stays in use until the scan moves past it.
void RecordStoreState::endMapping() {
    if (mapped) {
        db.exec("PRAGMA mmap_size = 0");
        mapped = false;
    }
}

} // namespace quillon
