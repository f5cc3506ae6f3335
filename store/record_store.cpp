// The record store on SQLite: opening with the checks a file from elsewhere needs, the record
// operations, transactions, creation and copy.
#include "store/record_store.hpp"

#include "store/record_schema.hpp"
#include "store/sqlite_handle.hpp"
#include "store/store_file.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quillon {

namespace {

// How long a write waits for readers of other programs to finish, and a reader for a commit.
constexpr int kBusyWaitMs = 1000;
// No value in a portfolio comes near this; a larger one can only come from a hostile file.
constexpr int kLargestValue = 1'000'000;

// The errno behind SQLite's last I/O error. SQLite takes the connection's copy from errno
// after its own clean-up may have changed it; the file's copy is taken at the failing call.
int systemErrno(sqlite3* db) {
    if (db == nullptr) {
        return 0;
    }
    int fileErrno = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &fileErrno) == SQLITE_OK &&
        fileErrno != 0) {
        return fileErrno;
    }
    return sqlite3_system_errno(db);
}

StoreStatus fromSqlite(sqlite3* db, int rc) {
    if (rc == SQLITE_READONLY_ROLLBACK) {
        return {StoreError::NeedsRecovery};
    }
    if (rc == SQLITE_READONLY_DBMOVED) {
        return {StoreError::Moved};
    }
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {StoreError::Locked};
    case SQLITE_FULL:
        return {StoreError::DiskFull};
    case SQLITE_NOTADB:
        return {StoreError::NotAPortfolio};
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
        return {StoreError::AccessDenied};
    case SQLITE_NOMEM:
        return {StoreError::System, ENOMEM};
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
        const int systemError = systemErrno(db);
        return systemError != 0 ? StoreStatus::fromErrno(systemError)
                                : StoreStatus{StoreError::System, EIO};
    }
    default: // corrupt pages, broken constraints, anything a sound file cannot cause
        return {StoreError::Damaged};
    }
}

// Nothing stored in a file may run: no triggers, no views, no functions with side effects
// from the schema, no extensions, and no writes to the schema itself.
void harden(const sqlite::Connection& db) {
    sqlite3* raw = db.get();
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kLargestValue);
    db.exec("PRAGMA cell_size_check = ON");
    sqlite3_busy_timeout(raw, kBusyWaitMs);
}

using SchemaRow = std::tuple<std::string, std::string, std::string, std::string>;

constexpr const char* kSchemaQuery =
    "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";

int readSchema(const sqlite::Connection& db, std::vector<SchemaRow>& rows) {
    sqlite::Statement query;
    int rc = query.prepare(db, kSchemaQuery);
    while (rc == SQLITE_OK && (rc = query.step()) == SQLITE_ROW) {
        rows.emplace_back(query.columnText(0), query.columnText(1), query.columnText(2),
                          query.columnText(3));
        rc = SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int createSchema(const sqlite::Connection& db) {
    int rc = db.exec("BEGIN");
    for (const std::string& statement : schemaStatements()) {
        if (rc == SQLITE_OK) {
            rc = db.exec(statement.c_str());
        }
    }
    return rc == SQLITE_OK ? db.exec("COMMIT") : rc;
}

// What sqlite_master holds in a portfolio, as SQLite itself records our statements.
const std::vector<SchemaRow>& expectedSchema() {
    static const std::vector<SchemaRow> rows = [] {
        std::vector<SchemaRow> result;
        sqlite::Connection db;
        if (db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY) == SQLITE_OK &&
            createSchema(db) == SQLITE_OK) {
            readSchema(db, result);
        }
        return result;
    }();
    return rows;
}

// The first finding of SQLite's structural check ("ok" when there is none).
StoreStatus checkPages(const sqlite::Connection& db) {
    sqlite::Statement check;
    int rc = check.prepare(db, "PRAGMA quick_check(1)");
    if (rc == SQLITE_OK) {
        rc = check.step();
    }
    if (rc != SQLITE_ROW) {
        return fromSqlite(db.get(), rc);
    }
    return check.columnText(0) == "ok" ? StoreStatus{} : StoreStatus{StoreError::Damaged};
}

// Everything a file must pass before a record of it is read.
StoreStatus checkPortfolio(const sqlite::Connection& db, const StoreFile& file) {
    std::vector<SchemaRow> schema;
    int rc = readSchema(db, schema); // the first read: SQLite parses the file from here
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (schema != expectedSchema()) {
        return {StoreError::NotAPortfolio};
    }
    // Again after SQLite may have rolled back an interrupted commit.
    const auto applicationId = db.queryInteger("PRAGMA application_id", rc);
    const auto version = rc == SQLITE_OK ? db.queryInteger("PRAGMA user_version", rc) : 0;
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (applicationId != kPortfolioApplicationId || version != kPortfolioFormatVersion) {
        return {version > kPortfolioFormatVersion ? StoreError::NewerVersion
                                                  : StoreError::NotAPortfolio};
    }
    // A file cut short reads as zeros past its end; the header knows how long it should be.
    const auto pageSize = db.queryInteger("PRAGMA page_size", rc);
    const auto pageCount = rc == SQLITE_OK ? db.queryInteger("PRAGMA page_count", rc) : 0;
    std::int64_t fileSize = 0;
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (const StoreStatus status = file.size(fileSize); !status.ok()) {
        return status;
    }
    if (pageSize * pageCount > fileSize) {
        return {StoreError::Damaged};
    }
    // A tree whose pages contradict each other can make a scan return a position twice or
    // leave records out; SQLite's own check of every page finds that before anything is shown.
    if (const StoreStatus status = checkPages(db); !status.ok()) {
        return status;
    }
    // Lengths come from the cells' headers: this reads no record's bytes.
    const auto wrongSize = db.queryInteger(
        ("SELECT count(*) FROM records WHERE typeof(record) <> 'blob' OR length(record) <> " +
         std::to_string(LoanRecord::kSize))
            .c_str(),
        rc);
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    return wrongSize == 0 ? StoreStatus{} : StoreStatus{StoreError::Damaged};
}

// SQLite's autovacuum callback: how many free pages a commit gives back to the file system.
// A commit that frees pages still in use at its start (the purge's deletions) would otherwise
// journal every page it moves into them, the whole file over; so commits give back nothing and
// the store compacts in a transaction of its own right after (see compactFreePages), when the
// free pages no longer hold anything a rollback needs.
unsigned int pagesToGiveBack(void* compacting, const char*, unsigned int, unsigned int freePages,
                             unsigned int) {
    return *static_cast<const bool*>(compacting) ? freePages : 0;
}

// Fills `record` from a result column that must hold exactly one record.
StoreStatus takeRecord(sqlite::Statement& statement, int column, LoanRecord& record) {
    const auto bytes = statement.columnBlob(column);
    if (bytes.size() != LoanRecord::kSize) {
        return {StoreError::Damaged};
    }
    record.setBytes(bytes);
    return {};
}

} // namespace

struct RecordStore::Impl {
    // Declared first so that it is closed last: closing a descriptor of the file drops the
    // fcntl locks SQLite holds on it.
    StoreFile file;
    sqlite::Connection db;
    // Steps through the records in physical order. It stays stepped between calls of readNext
    // and is reset by every other operation except the deletion of the current record, which
    // SQLite allows during a scan of the same table.
    sqlite::Statement scan;
    bool scanning = false;
    int scannedInBatch = 0;
    sqlite::Statement selectAt;
    sqlite::Statement insert;
    sqlite::Statement update;
    sqlite::Statement remove;
    bool writable = false;
    RecordPosition cursor = 0;  // readNext goes on after this position
    RecordPosition current = 0; // the record last read or added
    // Highest position this store has handed out. Later adds go above it even when a
    // rollback has taken back the counter SQLite keeps.
    RecordPosition highestIssued = 0;
    // True only while compactFreePages commits.
    bool compacting = false;

    StoreStatus status(int rc) const { return fromSqlite(db.get(), rc); }

    // Gives the file's free pages back in one transaction of their own: SQLite moves the pages
    // at the end of the file into the free ones and truncates the file. The free pages held
    // nothing committed, so only the moved pages go to the journal. A crash in between loses
    // nothing: the commit before is durable and the next commit compacts again. A failure
    // here (the file busy, the disk full) leaves the file larger, not wrong, and is not the
    // commit's failure.
    void compactFreePages() {
        int rc = SQLITE_OK;
        if (db.queryInteger("PRAGMA freelist_count", rc) == 0 || rc != SQLITE_OK) {
            return;
        }
        compacting = true;
        // Rewriting the format version unchanged makes it a write transaction, which SQLite
        // compacts as it commits.
        const std::string compact =
            "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(kPortfolioFormatVersion) +
            "; COMMIT";
        if (db.exec(compact.c_str()) != SQLITE_OK && sqlite3_get_autocommit(db.get()) == 0) {
            db.exec("ROLLBACK");
        }
        compacting = false;
    }

    // A write outside a transaction was committed on its own.
    void compactAfterOwnCommit() {
        if (sqlite3_get_autocommit(db.get()) != 0) {
            compactFreePages();
        }
    }

    // The next readNext seeks again from `cursor`.
    void endScan() {
        if (scanning) {
            scan.reset();
            scanning = false;
        }
    }

    int prepareStatements() {
        int rc = scan.prepare(
            db, "SELECT position, record FROM records WHERE position > ?1 ORDER BY position");
        if (rc == SQLITE_OK) {
            rc = selectAt.prepare(db, "SELECT record FROM records WHERE position = ?1");
        }
        if (rc == SQLITE_OK && writable) {
            rc = insert.prepare(db, insertRecordSql());
        }
        if (rc == SQLITE_OK && writable) {
            rc = update.prepare(db, updateRecordSql());
        }
        if (rc == SQLITE_OK && writable) {
            rc = remove.prepare(db, "DELETE FROM records WHERE position = ?1");
        }
        return rc;
    }
};

RecordStore::RecordStore() : impl_(std::make_unique<Impl>()) {}

RecordStore::~RecordStore() {
    (void)close(); // closing always succeeds
}

StoreStatus RecordStore::finish(StoreStatus status) {
    last_ = status;
    return status;
}

StoreStatus RecordStore::requireOpen(bool forWriting) const {
    if (!impl_->db) {
        return {StoreError::NotOpen};
    }
    if (forWriting && !impl_->writable) {
        return {StoreError::ReadOnly};
    }
    return {};
}

bool RecordStore::isOpen() const {
    return static_cast<bool>(impl_->db);
}

bool RecordStore::isReadOnly() const {
    return isOpen() && !impl_->writable;
}

bool RecordStore::inTransaction() const {
    return isOpen() && sqlite3_get_autocommit(impl_->db.get()) == 0;
}

RecordPosition RecordStore::currentPosition() const {
    return impl_->current;
}

StoreStatus RecordStore::create(const std::filesystem::path& path, CreateMode mode) {
    return create(path, mode, [](RecordStore&) { return StoreStatus{}; });
}

StoreStatus RecordStore::create(const std::filesystem::path& path, CreateMode mode,
                                const std::function<StoreStatus(RecordStore&)>& fill) {
    return writeByReplacing(path, mode == CreateMode::ReplaceExisting,
                            [&fill](const std::filesystem::path& temporary) -> StoreStatus {
                                if (const StoreStatus made = createEmpty(temporary); !made.ok()) {
                                    return made;
                                }
                                RecordStore store;
                                StoreStatus status = store.open(temporary);
                                if (status.ok()) {
                                    status = fill(store);
                                }
                                const StoreStatus closed = store.close();
                                return status.ok() ? closed : status;
                            });
}

StoreStatus RecordStore::createEmpty(const std::filesystem::path& path) {
    sqlite::Connection db;
    int rc = db.open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
        return fromSqlite(nullptr, rc);
    }
    // Page size and auto-vacuum must be set before the first table exists. With
    // auto-vacuum every commit that frees pages gives them back to the file system.
    const std::string setup = "PRAGMA page_size = " + std::to_string(kPortfolioPageSize) +
                              "; PRAGMA auto_vacuum = FULL; PRAGMA synchronous = FULL;"
                              " PRAGMA journal_mode = DELETE; PRAGMA application_id = " +
                              std::to_string(kPortfolioApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(kPortfolioFormatVersion);
    rc = db.exec(setup.c_str());
    if (rc == SQLITE_OK) {
        rc = createSchema(db);
    }
    return fromSqlite(db.get(), rc);
}

StoreStatus RecordStore::copyFile(const std::filesystem::path& source,
                                  const std::filesystem::path& target) {
    RecordStore store;
    const StoreStatus opened = store.openReadOnly(source);
    return opened.ok() ? store.copyTo(target) : opened;
}

StoreStatus RecordStore::open(const std::filesystem::path& path) {
    return openFile(path, true);
}

StoreStatus RecordStore::openReadOnly(const std::filesystem::path& path) {
    return openFile(path, false);
}

StoreStatus RecordStore::openFile(const std::filesystem::path& path, bool writable) {
    if (isOpen()) {
        return finish({StoreError::AlreadyOpen});
    }
    Impl& s = *impl_;
    const auto fail = [&](StoreStatus status) {
        (void)close(); // closing always succeeds; the opening's failure is the news
        return finish(status);
    };
    StoreStatus status =
        s.file.open(path, writable ? StoreFile::Access::ReadWrite : StoreFile::Access::Read);
    if (!status.ok()) {
        return fail(status);
    }
    // Random bytes and other programs' databases are refused before SQLite reads a page.
    std::vector<std::uint8_t> header;
    status = s.file.readStart(kDatabaseHeaderSize, header);
    if (status.ok()) {
        status = checkDatabaseHeader(header);
    }
    if (!status.ok()) {
        return fail(status);
    }
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    int rc = s.db.open(path.string(), flags | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        return fail(fromSqlite(nullptr, rc));
    }
    harden(s.db);
    status = checkPortfolio(s.db, s.file);
    if (!status.ok()) {
        return fail(status);
    }
    s.writable = writable;
    // Deleted records' pages are not zeroed as they are freed (SQLite's Debian build zeroes
    // them by default, writing and journaling each one): the compaction after the commit
    // overwrites or cuts off every free page, and FAST still clears what a deletion leaves
    // inside pages kept in use.
    rc = s.db.exec(writable ? "PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE;"
                              " PRAGMA secure_delete = FAST"
                            : "PRAGMA query_only = ON");
    if (rc == SQLITE_OK && writable) {
        rc = sqlite3_autovacuum_pages(s.db.get(), pagesToGiveBack, &s.compacting, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = s.prepareStatements();
    }
    if (rc != SQLITE_OK) {
        return fail(s.status(rc));
    }
    s.cursor = 0;
    s.current = 0;
    s.highestIssued = 0;
    return finish({});
}

StoreStatus RecordStore::close() {
    Impl& s = *impl_;
    s.scanning = false;
    s.scan.finalize();
    s.selectAt.finalize();
    s.insert.finalize();
    s.update.finalize();
    s.remove.finalize();
    s.db.close(); // rolls back an open transaction
    s.file.close();
    s.writable = false;
    s.cursor = 0;
    s.current = 0;
    return finish({});
}

StoreStatus RecordStore::copyTo(const std::filesystem::path& target) {
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    if (inTransaction()) {
        return finish({StoreError::TransactionActive});
    }
    if (impl_->file.isSameFile(target)) {
        return finish({});
    }
    impl_->endScan();
    sqlite3* source = impl_->db.get();
    return finish(writeByReplacing(
        target, true, [source](const std::filesystem::path& temporary) -> StoreStatus {
            sqlite::Connection copy;
            int rc = copy.open(temporary.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            if (rc != SQLITE_OK) {
                return fromSqlite(nullptr, rc);
            }
            rc = copy.exec("PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE");
            if (rc != SQLITE_OK) {
                return fromSqlite(copy.get(), rc);
            }
            sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
            if (backup == nullptr) {
                return fromSqlite(copy.get(), sqlite3_errcode(copy.get()));
            }
            const int stepped = sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup);
            return fromSqlite(copy.get(), stepped != SQLITE_DONE ? stepped : rc);
        }));
}

void RecordStore::rewind() {
    impl_->endScan();
    impl_->cursor = 0;
    impl_->current = 0;
}

StoreStatus RecordStore::readNext(LoanRecord& record) {
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    Impl& s = *impl_;
    if (!s.scanning) {
        s.scan.bindInteger(1, s.cursor);
        s.scanning = true;
        s.scannedInBatch = 0;
    }
    const int rc = s.scan.step();
    if (rc == SQLITE_DONE) {
        s.endScan();
        s.current = 0;
        return finish({StoreError::EndOfFile});
    }
    if (rc != SQLITE_ROW) {
        s.endScan();
        return finish(s.status(rc));
    }
    const RecordPosition position = s.scan.columnInteger(0);
    // Positions only grow in physical order. A damaged tree can hand back one already passed,
    // and a scan that took it would never end.
    if (position <= s.cursor) {
        s.endScan();
        s.current = 0;
        return finish({StoreError::Damaged});
    }
    const StoreStatus status = takeRecord(s.scan, 1, record);
    if (status.ok()) {
        s.cursor = position;
        s.current = position;
    }
    // A failed record is read again, and refused again, by the next call.
    if (!status.ok() || (!s.writable && ++s.scannedInBatch == kScanBatch)) {
        s.endScan();
    }
    return finish(status);
}

StoreStatus RecordStore::read(RecordPosition position, LoanRecord& record) {
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    Impl& s = *impl_;
    s.endScan();
    sqlite::ResetOnExit reset(s.selectAt);
    s.selectAt.bindInteger(1, position);
    const int rc = s.selectAt.step();
    if (rc == SQLITE_DONE) {
        s.current = 0;
        return finish({StoreError::RecordNotFound});
    }
    if (rc != SQLITE_ROW) {
        return finish(s.status(rc));
    }
    const StoreStatus status = takeRecord(s.selectAt, 0, record);
    if (status.ok()) {
        s.cursor = position;
        s.current = position;
    }
    return finish(status);
}

AddResult RecordStore::add(const LoanRecord& record) {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return {finish(status), 0};
    }
    Impl& s = *impl_;
    s.endScan();
    const auto insertAt = [&](std::optional<RecordPosition> position) {
        sqlite::ResetOnExit reset(s.insert);
        if (position) {
            s.insert.bindInteger(1, *position);
        } else {
            s.insert.bindNull(1);
        }
        bindRecord(s.insert, record);
        return s.insert.step();
    };
    // The first add of a session lets SQLite count on from the file's own high mark.
    int rc = insertAt(s.highestIssued > 0 ? std::optional(s.highestIssued + 1) : std::nullopt);
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        rc = insertAt(std::nullopt); // another program wrote records despite the lock
    }
    if (rc != SQLITE_DONE) {
        return {finish(s.status(rc)), 0};
    }
    const RecordPosition position = sqlite3_last_insert_rowid(s.db.get());
    s.highestIssued = std::max(s.highestIssued, position);
    s.cursor = position;
    s.current = position;
    return {finish({}), position};
}

StoreStatus RecordStore::rewrite(const LoanRecord& record) {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    Impl& s = *impl_;
    if (s.current == 0) {
        return finish({StoreError::NoCurrentRecord});
    }
    s.endScan();
    sqlite::ResetOnExit reset(s.update);
    s.update.bindInteger(1, s.current);
    bindRecord(s.update, record);
    const int rc = s.update.step();
    if (rc != SQLITE_DONE) {
        return finish(s.status(rc));
    }
    if (sqlite3_changes(s.db.get()) == 0) {
        s.current = 0;
        return finish({StoreError::RecordNotFound});
    }
    s.compactAfterOwnCommit();
    return finish({});
}

StoreStatus RecordStore::deleteCurrent() {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    Impl& s = *impl_;
    if (s.current == 0) {
        return finish({StoreError::NoCurrentRecord});
    }
    // Outside a transaction a stepped scan would hold back the deletion's own commit.
    if (!inTransaction()) {
        s.endScan();
    }
    sqlite::ResetOnExit reset(s.remove);
    s.remove.bindInteger(1, s.current);
    const int rc = s.remove.step();
    if (rc != SQLITE_DONE) {
        return finish(s.status(rc));
    }
    const bool removed = sqlite3_changes(s.db.get()) > 0;
    s.current = 0;
    s.compactAfterOwnCommit();
    return finish(removed ? StoreStatus{} : StoreStatus{StoreError::RecordNotFound});
}

StoreStatus RecordStore::begin() {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (inTransaction()) {
        return finish({StoreError::TransactionActive});
    }
    // IMMEDIATE takes the write lock now, so the wait happens here and not at the first write.
    impl_->endScan();
    return finish(impl_->status(impl_->db.exec("BEGIN IMMEDIATE")));
}

StoreStatus RecordStore::commit() {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (!inTransaction()) {
        return finish({StoreError::NoTransaction});
    }
    impl_->endScan();
    const StoreStatus committed = impl_->status(impl_->db.exec("COMMIT"));
    if (committed.ok()) {
        impl_->compactFreePages();
    }
    return finish(committed);
}

StoreStatus RecordStore::rollback() {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (!inTransaction()) {
        return finish({});
    }
    impl_->endScan();
    return finish(impl_->status(impl_->db.exec("ROLLBACK")));
}

} // namespace quillon
