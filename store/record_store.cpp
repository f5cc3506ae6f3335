// The record store on SQLite: opening with the checks a file from elsewhere needs, the record
// operations, transactions, creation and copy.
#include "store/record_store.hpp"

#include "core/home_value.hpp"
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

// The change that makes a version-1 file version 2, inside the caller's transaction.
int addHomeValueTable(const sqlite::Connection& db) {
    const int rc = db.exec(homeValueTableStatement().c_str());
    return rc == SQLITE_OK
               ? db.exec(
                     ("PRAGMA user_version = " + std::to_string(kHomeValueFormatVersion)).c_str())
               : rc;
}

std::vector<SchemaRow> schemaOfVersion(std::int64_t version) {
    std::vector<SchemaRow> result;
    sqlite::Connection db;
    if (db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY) != SQLITE_OK ||
        createSchema(db) != SQLITE_OK ||
        (version == kHomeValueFormatVersion && addHomeValueTable(db) != SQLITE_OK)) {
        return result;
    }
    readSchema(db, result);
    return result;
}

// What sqlite_master holds in a portfolio of a format version, as SQLite itself records our
// statements; nothing for a version we do not know.
const std::vector<SchemaRow>& expectedSchema(std::int64_t version) {
    static const std::vector<SchemaRow> first = schemaOfVersion(kPortfolioFormatVersion);
    static const std::vector<SchemaRow> second = schemaOfVersion(kHomeValueFormatVersion);
    static const std::vector<SchemaRow> none;
    return version == kPortfolioFormatVersion   ? first
           : version == kHomeValueFormatVersion ? second
                                                : none;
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
    // Again after SQLite may have rolled back an interrupted commit.
    const auto applicationId = db.queryInteger("PRAGMA application_id", rc);
    const auto version = rc == SQLITE_OK ? db.queryInteger("PRAGMA user_version", rc) : 0;
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (applicationId == kPortfolioApplicationId && version > kNewestFormatVersion) {
        return {StoreError::NewerVersion};
    }
    // Each version has its schema: a home-value table in a version-1 file, or a version-2
    // file without it, is as foreign as any other difference.
    if (applicationId != kPortfolioApplicationId || schema.empty() ||
        schema != expectedSchema(version)) {
        return {StoreError::NotAPortfolio};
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
    if (wrongSize != 0) {
        return {StoreError::Damaged};
    }
    if (version < kHomeValueFormatVersion) {
        return {};
    }
    // The table's own check keeps these out of every file SQLite writes with its checks on.
    const auto wrongValue = db.queryInteger(
        ("SELECT count(*) FROM homevalues WHERE typeof(value) <> 'integer' OR value < 1 OR "
         "value > " +
         std::string(static_cast<std::size_t>(HomeValue::field.digits), '9'))
            .c_str(),
        rc);
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    return wrongValue == 0 ? StoreStatus{} : StoreStatus{StoreError::Damaged};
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
    sqlite::Statement versionQuery;
    // A record's home value, and whether there is a record: one statement per format version.
    // The version-2 ones are prepared once the file has the table.
    sqlite::Statement homeValueV1;
    sqlite::Statement homeValueV2;
    sqlite::Statement insertHomeValue;
    sqlite::Statement removeHomeValue;
    bool writable = false;
    RecordPosition cursor = 0;  // readNext goes on after this position
    RecordPosition current = 0; // the record last read or added
    // Highest position this store has handed out. Later adds go above it even when a
    // rollback has taken back the counter SQLite keeps.
    RecordPosition highestIssued = 0;
    // True only while compactFreePages commits.
    bool compacting = false;
    // True while the opening's reads go through a memory mapping.
    bool mapped = false;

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
        // Rewriting the application id unchanged makes it a write transaction, which SQLite
        // compacts as it commits.
        const std::string compact =
            "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kPortfolioApplicationId) +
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

    // The opening's check and first pass read the file through a mapping: no system call per
    // page. Only on a local disk, where a read fails only with the machine; a mapped read that
    // fails raises SIGBUS, as does one past the end of a file that a program ignoring the locks
    // has cut short meanwhile. SQLite maps no more than the file's size at the start of each
    // read and remaps after another connection's commit, so our own writers and the sqlite3
    // tool are safe; only that foreign truncation during the opening is left, and there the
    // file is lost to the user anyway.
    //
    // A file larger than the mapping is read with system calls all through: mapped, its first
    // kOpeningMapBytes would stay resident until the pass ends (a 100,000-loan portfolio held
    // 250 MiB more at its peak) for a sixth off its listing.
    void mapForOpening() {
        std::int64_t bytes = 0;
        if (file.isOnLocalDisk() && file.size(bytes).ok() && bytes <= kOpeningMapBytes &&
            db.exec(("PRAGMA mmap_size = " + std::to_string(kOpeningMapBytes)).c_str()) ==
                SQLITE_OK) {
            mapped = true;
        }
    }

    // The rest of the session reads with system calls, whose failures are errors to report.
    // From here SQLite fetches no page through the mapping; a page that a scan still stepping
    // in a transaction holds stays in use until the scan moves past it.
    void endMapping() {
        if (mapped) {
            db.exec("PRAGMA mmap_size = 0");
            mapped = false;
        }
    }

    // The next readNext seeks again from `cursor`.
    void endScan() {
        if (scanning) {
            scan.reset();
            scanning = false;
        }
    }

    // The file's format version as it stands in the transaction under way, which may have
    // upgraded it or been rolled back.
    int formatVersion(std::int64_t& version) {
        sqlite::ResetOnExit reset(versionQuery);
        const int rc = versionQuery.step();
        if (rc != SQLITE_ROW) {
            return rc;
        }
        version = versionQuery.columnInteger(0);
        return SQLITE_OK;
    }

    // Once per opening, after the file has its home-value table (a rollback can take the table
    // back; the statements are then used again only when the file has it again).
    int prepareHomeValueStatements() {
        if (homeValueV2) {
            return SQLITE_OK;
        }
        int rc = homeValueV2.prepare(
            db, "SELECT coalesce(homevalues.value, 0) FROM records LEFT JOIN homevalues"
                " ON homevalues.position = records.position WHERE records.position = ?1");
        if (rc == SQLITE_OK && writable) {
            rc = insertHomeValue.prepare(
                db, "INSERT OR REPLACE INTO homevalues (position, value) VALUES (?1, ?2)");
        }
        if (rc == SQLITE_OK && writable) {
            rc = removeHomeValue.prepare(db, "DELETE FROM homevalues WHERE position = ?1");
        }
        if (rc != SQLITE_OK) {
            homeValueV2.finalize();
            insertHomeValue.finalize();
        }
        return rc;
    }

    // Runs `writes` (SQLite's result codes) as one change: inside a transaction under a
    // savepoint, so that a failing step takes back the steps before it and nothing else;
    // outside one in a transaction of its own, where a single statement would have had its
    // implicit one.
    template <typename Writes> int asOneChange(Writes writes) {
        const bool own = sqlite3_get_autocommit(db.get()) != 0;
        int rc = db.exec(own ? "BEGIN IMMEDIATE" : "SAVEPOINT onechange");
        if (rc != SQLITE_OK) {
            return rc;
        }
        rc = writes();
        if (rc == SQLITE_OK) {
            rc = db.exec(own ? "COMMIT" : "RELEASE onechange");
        }
        if (rc != SQLITE_OK) {
            // A failure SQLite answered by rolling back the whole transaction leaves nothing
            // to take back here.
            if (own && sqlite3_get_autocommit(db.get()) == 0) {
                db.exec("ROLLBACK");
            } else if (!own) {
                db.exec("ROLLBACK TO onechange; RELEASE onechange");
            }
        }
        return rc;
    }

    // A statement that writes one row, stepped once.
    static int stepWrite(sqlite::Statement& statement) {
        sqlite::ResetOnExit reset(statement);
        const int rc = statement.step();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int storeHomeValue(RecordPosition position, const HomeValue& homeValue) {
        sqlite::Statement& statement = isGiven(homeValue) ? insertHomeValue : removeHomeValue;
        statement.bindInteger(1, position);
        if (isGiven(homeValue)) {
            statement.bindInteger(2, homeValue.units());
        }
        return stepWrite(statement);
    }

    // Inserts the record after the highest position handed out; SQLITE_OK and its position.
    int insertRecord(const LoanRecord& record, RecordPosition& position) {
        const auto insertAt = [&](std::optional<RecordPosition> at) {
            sqlite::ResetOnExit reset(insert);
            if (at) {
                insert.bindInteger(1, *at);
            } else {
                insert.bindNull(1);
            }
            bindRecord(insert, record);
            return insert.step();
        };
        // The first add of a session lets SQLite count on from the file's own high mark.
        int rc = insertAt(highestIssued > 0 ? std::optional(highestIssued + 1) : std::nullopt);
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
            rc = insertAt(std::nullopt); // another program wrote records despite the lock
        }
        if (rc != SQLITE_DONE) {
            return rc;
        }
        position = sqlite3_last_insert_rowid(db.get());
        return SQLITE_OK;
    }

    int prepareStatements() {
        int rc = scan.prepare(
            db, "SELECT position, record FROM records WHERE position > ?1 ORDER BY position");
        if (rc == SQLITE_OK) {
            rc = selectAt.prepare(db, "SELECT record FROM records WHERE position = ?1");
        }
        if (rc == SQLITE_OK) {
            rc = versionQuery.prepare(db, "PRAGMA user_version");
        }
        if (rc == SQLITE_OK) {
            rc = homeValueV1.prepare(db, "SELECT 0 FROM records WHERE position = ?1");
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
    s.mapForOpening();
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
    s.mapped = false;
    s.scan.finalize();
    s.selectAt.finalize();
    s.insert.finalize();
    s.update.finalize();
    s.remove.finalize();
    s.versionQuery.finalize();
    s.homeValueV1.finalize();
    s.homeValueV2.finalize();
    s.insertHomeValue.finalize();
    s.removeHomeValue.finalize();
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
    impl_->endMapping();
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
        s.endMapping();
        s.current = 0;
        return finish({StoreError::EndOfFile});
    }
    if (rc != SQLITE_ROW) {
        s.endScan();
        s.endMapping();
        return finish(s.status(rc));
    }
    const RecordPosition position = s.scan.columnInteger(0);
    // Positions only grow in physical order. A damaged tree can hand back one already passed,
    // and a scan that took it would never end.
    if (position <= s.cursor) {
        s.endScan();
        s.endMapping();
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
    if (!status.ok()) {
        s.endMapping();
    }
    return finish(status);
}

StoreStatus RecordStore::read(RecordPosition position, LoanRecord& record) {
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    Impl& s = *impl_;
    s.endScan();
    s.endMapping();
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

StoreStatus RecordStore::readHomeValue(RecordPosition position, HomeValue& homeValue) {
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    Impl& s = *impl_;
    // Another statement on the same connection: a scan under way stays stepped.
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    if (rc == SQLITE_OK && version >= kHomeValueFormatVersion) {
        rc = s.prepareHomeValueStatements();
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    sqlite::Statement& query = version >= kHomeValueFormatVersion ? s.homeValueV2 : s.homeValueV1;
    sqlite::ResetOnExit reset(query);
    query.bindInteger(1, position);
    rc = query.step();
    if (rc == SQLITE_DONE) {
        return finish({StoreError::RecordNotFound});
    }
    if (rc != SQLITE_ROW) {
        return finish(s.status(rc));
    }
    homeValue.setUnits(query.columnInteger(0));
    return finish({});
}

AddResult RecordStore::add(const LoanRecord& record) {
    return add(record, HomeValue{});
}

AddResult RecordStore::add(const LoanRecord& record, const HomeValue& homeValue) {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return {finish(status), 0};
    }
    Impl& s = *impl_;
    s.endScan();
    s.endMapping();
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    RecordPosition position = 0;
    if (rc == SQLITE_OK && version < kHomeValueFormatVersion && !isGiven(homeValue)) {
        rc = s.insertRecord(record, position); // a version-1 file stays exactly as it was
    } else if (rc == SQLITE_OK) {
        rc = s.asOneChange([&] {
            int step = version < kHomeValueFormatVersion ? addHomeValueTable(s.db) : SQLITE_OK;
            if (step == SQLITE_OK) {
                step = s.prepareHomeValueStatements();
            }
            if (step == SQLITE_OK) {
                step = s.insertRecord(record, position);
            }
            // Without a home value this clears a row that a foreign hand may have left at the
            // new position, so that the record never takes on a value it was not given.
            return step == SQLITE_OK ? s.storeHomeValue(position, homeValue) : step;
        });
    }
    if (rc != SQLITE_OK) {
        return {finish(s.status(rc)), 0};
    }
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
    s.endMapping();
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
    const auto removeRecord = [&s] {
        s.remove.bindInteger(1, s.current);
        return Impl::stepWrite(s.remove);
    };
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    bool removed = false;
    if (rc == SQLITE_OK && version < kHomeValueFormatVersion) {
        rc = removeRecord();
        removed = sqlite3_changes(s.db.get()) > 0;
    } else if (rc == SQLITE_OK) {
        const auto removeBoth = [&] {
            int step = s.prepareHomeValueStatements();
            if (step == SQLITE_OK) {
                step = removeRecord();
                removed = sqlite3_changes(s.db.get()) > 0;
            }
            return step == SQLITE_OK ? s.storeHomeValue(s.current, HomeValue{}) : step;
        };
        // In a transaction the two run without a savepoint of their own, which would copy
        // every page the deletion touches once more (the purge deletes thousands): should the
        // second fail, the record is gone and its home value stays behind without it, which
        // reading ignores and the next purge deletes.
        rc = inTransaction() ? removeBoth() : s.asOneChange(removeBoth);
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    s.current = 0;
    s.compactAfterOwnCommit();
    return finish(removed ? StoreStatus{} : StoreStatus{StoreError::RecordNotFound});
}

StoreStatus RecordStore::deleteStrayHomeValues() {
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    Impl& s = *impl_;
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    if (rc != SQLITE_OK || version < kHomeValueFormatVersion) {
        return finish(s.status(rc)); // a version-1 file has none and is not written
    }
    if (!inTransaction()) {
        s.endScan();
    }
    s.endMapping();
    rc = s.db.exec("DELETE FROM homevalues WHERE position NOT IN (SELECT position FROM records)");
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    s.compactAfterOwnCommit();
    return finish({});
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
    impl_->endMapping();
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
    impl_->endMapping();
    return finish(impl_->status(impl_->db.exec("ROLLBACK")));
}

} // namespace quillon
