// SPDX-License-Identifier: GPL-3.0-or-later
// The rate changes and adjustable-rate plans a file of version 3 or later keeps beside its
// records, under the records' positions. Rates are stored as their units (thousandths of a
// percent); a change keeps its place in the loan's list, which decides which of two changes on one
// payment wins.
#include "store/record_schema.hpp"
#include "store/record_store.hpp"
#include "store/record_store_state.hpp"

#include <cassert>
#include <string_view>

namespace quillon {

namespace {

// These words are what the indexpath column holds: storeRateSchedule writes them and readPlan
// looks them up, so changing one makes plans already stored under the old word read as Damaged.
std::string_view pathName(IndexPath path) {
    switch (path) {
    case IndexPath::Moves:
        return "moves";
    case IndexPath::WorstCase:
        return "worst";
    case IndexPath::Stays:
        break;
    }
    return "stays";
}

AnnualRate rateOfUnits(std::int64_t units) {
    AnnualRate rate;
    rate.setUnits(units);
    return rate;
}

// The changes stored under the position the query is bound to; false when a row holds what
// no loan can have (the opening refuses such a file, but a reader without the write lock can
// meet rows another program wrote since).
int readChanges(sqlite::Statement& query, RateChanges& changes, bool& sound) {
    int rc = SQLITE_OK;
    while ((rc = query.step()) == SQLITE_ROW) {
        const std::int64_t period = query.columnInteger(0);
        const std::int64_t date = query.columnInteger(1);
        // The casts narrow 64-bit columns, so the check below tests the wide values: a stored
        // period of 4294967297 would narrow to 1 and pass for a real payment.
        RateChange change{.period = static_cast<std::int32_t>(period),
                          .date = static_cast<DateNumber>(date),
                          .rate = rateOfUnits(query.columnInteger(2))};
        // Once false, `sound` stays false through the remaining rows and the plan. The loop still
        // runs to its end, and the caller drops the whole schedule.
        sound = sound && period >= 0 && period <= LoanRecord::kPeriods && date >= 0 &&
                date <= kLastDateNumber;
        changes.push_back(change);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads at most one row. No row is a success that leaves `plan` empty, as for a loan without an
// adjustable rate; a row with impossible values still fills `plan` but clears `sound`, and the
// caller then discards it.
int readPlan(sqlite::Statement& query, std::optional<AdjustableRatePlan>& plan, bool& sound) {
    const int rc = query.step();
    if (rc == SQLITE_DONE) {
        return SQLITE_OK;
    }
    if (rc != SQLITE_ROW) {
        return rc;
    }
    const std::int64_t years = query.columnInteger(0);
    const std::int64_t months = query.columnInteger(1);
    // Tested before the casts to int, for the same reason as a change's period. Zero fixed years
    // are allowed, zero months between adjustments are not.
    sound = sound && years >= 0 && years <= kMostPlanYears && months >= 1 &&
            months <= kMostAdjustmentMonths;
    AdjustableRatePlan read;
    read.fixedYears = static_cast<int>(years);
    read.adjustmentMonths = static_cast<int>(months);
    read.index = rateOfUnits(query.columnInteger(2));
    read.margin = rateOfUnits(query.columnInteger(3));
    read.firstCap = rateOfUnits(query.columnInteger(4));
    read.periodicCap = rateOfUnits(query.columnInteger(5));
    read.lifetimeCap = rateOfUnits(query.columnInteger(6));
    // NULL means the plan has no floor, which differs from a floor of zero; SQLite would give 0
    // for a NULL read as an integer.
    if (query.columnType(7) != SQLITE_NULL) {
        read.floor = rateOfUnits(query.columnInteger(7));
    }
    const std::string path = query.columnText(8);
    bool known = false;
    // Matching through pathName keeps reading and writing to the same words. A new IndexPath has
    // to join this list too, or plans stored with it come back as Damaged.
    for (const IndexPath candidate : {IndexPath::Stays, IndexPath::Moves, IndexPath::WorstCase}) {
        if (path == pathName(candidate)) {
            read.indexPath = candidate;
            known = true;
        }
    }
    read.indexMove = rateOfUnits(query.columnInteger(9));
    sound = sound && known;
    plan = read;
    return SQLITE_OK;
}

} // namespace

// Confirms that the record exists before reading its schedule, so a missing record gives
// RecordNotFound while a loan without changes or a plan gives an empty schedule. `schedule` is
// assigned only on success.
StoreStatus RecordStore::readRateSchedule(RecordPosition position, RateSchedule& schedule) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    // Other statements on the same connection: a scan under way stays stepped.
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    if (rc == SQLITE_OK && version >= kRateScheduleFormatVersion) {
        rc = s.prepareRateScheduleStatements();
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    {
        sqlite::ResetOnExit reset(s.homeValueV1); // whether there is a record
        // Only whether a row comes back matters here; its column is not read.
        s.homeValueV1.bindInteger(1, position);
        rc = s.homeValueV1.step();
        if (rc == SQLITE_DONE) {
            return finish({StoreError::RecordNotFound});
        }
        if (rc != SQLITE_ROW) {
            return finish(s.status(rc));
        }
        // The record is there; a file before version 3 reads nothing more.
    }
    return finish(s.readRateScheduleRows(version, position, schedule));
}

StoreStatus RecordStoreState::readRateScheduleRows(std::int64_t version, RecordPosition position,
                                                   RateSchedule& schedule) {
    // Filled apart from the caller's schedule, which therefore keeps its old content on any
    // failure. Before version 3 no table is queried and this stays empty.
    RateSchedule read;
    bool sound = true;
    int rc = SQLITE_OK;
    if (version >= kRateScheduleFormatVersion) {
        sqlite::ResetOnExit resetChanges(rateChangesOf);
        rateChangesOf.bindInteger(1, position);
        rc = readChanges(rateChangesOf, read.changes, sound);
        if (rc == SQLITE_OK) {
            sqlite::ResetOnExit resetPlan(ratePlanOf);
            ratePlanOf.bindInteger(1, position);
            rc = readPlan(ratePlanOf, read.plan, sound);
        }
    }
    if (rc != SQLITE_OK) {
        return status(rc);
    }
    // Both checks are needed: `sound` remembers what the conversions would hide, such as a wide
    // number cut short or an unknown path word, while invalidRateSchedule sees only the converted
    // values.
    if (!sound || invalidRateSchedule(read)) {
        return {StoreError::Damaged};
    }
    schedule = std::move(read);
    return {};
}

// Once per opening, after the file has the tables (a rollback can take them back; the
// statements are then used again only when the file has them again).
int RecordStoreState::prepareRateScheduleStatements() {
    assert(holds());
    assert(reading() != ReadingState::Closed && "statements are prepared on an open file");
    // This one statement stands for all six: it is prepared first, and a failure further down
    // finalizes it with the rest.
    if (rateChangesOf) {
        return SQLITE_OK;
    }
    int rc = rateChangesOf.prepare(
        db, "SELECT period, date, rate FROM ratechanges WHERE position = ?1 ORDER BY place");
    if (rc == SQLITE_OK) {
        rc = ratePlanOf.prepare(db, "SELECT fixedyears, adjustmentmonths, indexrate, margin, "
                                    "firstcap, periodiccap, lifetimecap, floor, indexpath, "
                                    "indexmove FROM rateplans WHERE position = ?1");
    }
    // A file opened for reading gets only the two queries; storeRateSchedule asserts that the
    // writing statements exist.
    if (rc == SQLITE_OK && writable) {
        rc = insertRateChange.prepare(db, "INSERT INTO ratechanges (position, place, period, "
                                          "date, rate) VALUES (?1, ?2, ?3, ?4, ?5)");
    }
    if (rc == SQLITE_OK && writable) {
        rc = insertRatePlan.prepare(
            db, "INSERT OR REPLACE INTO rateplans (position, fixedyears, adjustmentmonths, "
                "indexrate, margin, firstcap, periodiccap, lifetimecap, floor, indexpath, "
                "indexmove) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    }
    if (rc == SQLITE_OK && writable) {
        rc = removeRateChanges.prepare(db, "DELETE FROM ratechanges WHERE position = ?1");
    }
    if (rc == SQLITE_OK && writable) {
        rc = removeRatePlan.prepare(db, "DELETE FROM rateplans WHERE position = ?1");
    }
    if (rc != SQLITE_OK) {
        // A partly prepared set must not remain, or the test at the top would take it for complete
        // and the next call would not try again.
        for (sqlite::Statement* statement :
             {&rateChangesOf, &ratePlanOf, &insertRateChange, &insertRatePlan, &removeRateChanges,
              &removeRatePlan}) {
            statement->finalize();
        }
    }
    return rc;
}

// Replaces all that is stored for the position. It begins no transaction and returns at the first
// failing step with the earlier ones done, so keeping the old schedule on failure rests on the
// caller's transaction.
int RecordStoreState::storeRateSchedule(RecordPosition position, const RateSchedule& schedule) {
    assert(holds());
    assert(writable && insertRateChange && removeRatePlan &&
           "rate schedules are stored in a writable file that has their tables");
    // Old rows go first because the new list may be shorter: two changes stored over three would
    // otherwise leave the third in force.
    removeRateChanges.bindInteger(1, position);
    int rc = stepWrite(removeRateChanges);
    std::int64_t place = 0;
    for (const RateChange& change : schedule.changes) {
        // Catches a failure of the delete or of the previous insert; the last insert is checked
        // after the loop.
        if (rc != SQLITE_OK) {
            return rc;
        }
        insertRateChange.bindInteger(1, position);
        // Places count from 1 in list order, and the query's ORDER BY place restores that order.
        insertRateChange.bindInteger(2, ++place);
        insertRateChange.bindInteger(3, change.period);
        insertRateChange.bindInteger(4, change.date);
        insertRateChange.bindInteger(5, change.rate.units());
        rc = stepWrite(insertRateChange);
    }
    if (rc != SQLITE_OK) {
        return rc;
    }
    // Without this delete, a plan stored earlier would still be read for a loan that no longer has
    // one.
    if (!schedule.plan) {
        removeRatePlan.bindInteger(1, position);
        return stepWrite(removeRatePlan);
    }
    const AdjustableRatePlan& plan = *schedule.plan;
    // Parameter n here is column n - 2 in readPlan, whose query leaves out the position and counts
    // from 0: the floor is bound as 9 and read as 7. Reordering one side means reordering the
    // other.
    insertRatePlan.bindInteger(1, position);
    insertRatePlan.bindInteger(2, plan.fixedYears);
    insertRatePlan.bindInteger(3, plan.adjustmentMonths);
    insertRatePlan.bindInteger(4, plan.index.units());
    insertRatePlan.bindInteger(5, plan.margin.units());
    insertRatePlan.bindInteger(6, plan.firstCap.units());
    insertRatePlan.bindInteger(7, plan.periodicCap.units());
    insertRatePlan.bindInteger(8, plan.lifetimeCap.units());
    if (plan.floor) {
        insertRatePlan.bindInteger(9, plan.floor->units());
    } else {
        // Bound explicitly because SQLite keeps bindings across a reset, so the previous plan's
        // floor could otherwise be stored again.
        insertRatePlan.bindNull(9);
    }
    insertRatePlan.bindText(10, pathName(plan.indexPath));
    insertRatePlan.bindInteger(11, plan.indexMove.units());
    return stepWrite(insertRatePlan);
}

} // namespace quillon
