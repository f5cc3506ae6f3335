// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the open portfolio kept in the backup folder before records leave it.
#include "store/portfolio_backups.hpp"
#include "store/record_store.hpp"
#include "store/record_store_state.hpp"

#include <cassert>

namespace quillon {

BackupResult RecordStore::keepBackup(const std::filesystem::path& portfolio,
                                     const LocalDateTime& when, std::int64_t largest) {
    assert(state_->holds());
    BackupResult result;
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        result.kind = BackupResult::Kind::Failed;
        result.status = finish(status);
        return result;
    }
    RecordStoreState& s = *state_;
    // A change already made in this transaction may have reached the file in part (SQLite
    // writes pages out when its cache fills): the bytes on disk would be neither state.
    if (inTransaction() && sqlite3_total_changes64(s.db.get()) != s.changesAtBegin) {
        result.kind = BackupResult::Kind::Failed;
        result.status = finish({StoreError::TransactionActive});
        return result;
    }
    // Read through the store's own descriptor: closing another one of the file would drop the
    // locks SQLite holds on it in this process. The write lock keeps other programs out while
    // the bytes are read.
    result = quillon::keepBackup(s.file.descriptor(), portfolio, when, largest);
    (void)finish(result.status);
    return result;
}

} // namespace quillon
