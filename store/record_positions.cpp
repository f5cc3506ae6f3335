// SPDX-License-Identifier: GPL-3.0-or-later
// The record positions running out, and the renumbering that frees them.
//
// SQLite hands out the position after the highest ever used (AUTOINCREMENT), up to 2^63 - 1;
// after that every add fails as if the disk were full. No file of ours comes near it, one
// record at a time, but one other programs changed can: a record written at the last
// position, or a counter set to it. The positions mean nothing beyond the file (the list is
// read again at every opening), so the records can take the positions 1, 2, ... again, and the
// rows of the side tables move with their records.
#include "store/record_schema.hpp"
#include "store/record_store.hpp"
#include "store/record_store_state.hpp"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <vector>

namespace quillon {

namespace {

constexpr RecordPosition kLastPosition = std::numeric_limits<RecordPosition>::max();

// The highest position handed out in the file: its highest record's or its counter's.
RecordPosition highestHandedOut(const sqlite::Connection& db, int& rc) {
    const RecordPosition record =
        db.queryInteger("SELECT coalesce(max(position), 0) FROM records", rc);
    if (rc != SQLITE_OK) {
        return 0;
    }
    const RecordPosition counter = db.queryInteger(
        "SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name = 'records'", rc);
    return std::max(record, counter);
}

} // namespace

bool RecordStoreState::positionsRunningOut(int& rc) {
    return highestHandedOut(db, rc) > RecordStore::kRenumberAbove;
}

bool RecordStoreState::positionsExhausted() {
    if (highestIssued == kLastPosition) {
        return true;
    }
    int rc = SQLITE_OK;
    return highestHandedOut(db, rc) == kLastPosition && rc == SQLITE_OK;
}

StoreStatus RecordStore::renumberIfRunningOut(bool& renumbered) {
    assert(state_->holds());
    renumbered = false;
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (!inTransaction()) {
        return finish({StoreError::NoTransaction});
    }
    RecordStoreState& s = *state_;
    int rc = SQLITE_OK;
    if (!s.positionsRunningOut(rc) || rc != SQLITE_OK) {
        return finish(s.status(rc)); // reads only: the opening's mapping goes on
    }
    s.endScan();
    s.endMapping();
    std::vector<RecordPosition> positions;
    {
        sqlite::Statement all;
        rc = all.prepare(s.db, "SELECT position FROM records ORDER BY position");
        while (rc == SQLITE_OK && (rc = all.step()) == SQLITE_ROW) {
            positions.push_back(all.columnInteger(0));
            rc = SQLITE_OK;
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    // A row beside the records without its record could stand where a record moves to. A
    // writable file has every side table (it is upgraded at its opening).
    std::vector<sqlite::Statement> moves(1);
    if (rc == SQLITE_OK) {
        rc = moves.front().prepare(s.db, "UPDATE records SET position = ?1 WHERE position = ?2");
    }
    for (const SideTable& table : sideTables()) {
        if (!table.byPosition) {
            continue;
        }
        const std::string name = table.name;
        if (rc == SQLITE_OK) {
            rc = s.db.exec(
                ("DELETE FROM " + name + " WHERE position NOT IN (SELECT position FROM records)")
                    .c_str());
        }
        if (rc == SQLITE_OK) {
            rc = moves.emplace_back().prepare(s.db, "UPDATE " + name +
                                                        " SET position = ?1 WHERE position = ?2");
        }
    }
    // In rising order each record moves down to a position that the records before it have
    // left and that none after it holds (they all stand higher), so no two ever meet.
    RecordPosition next = 0;
    for (const RecordPosition position : positions) {
        if (rc != SQLITE_OK) {
            break;
        }
        ++next;
        if (position == next) {
            continue;
        }
        for (sqlite::Statement& move : moves) {
            if (rc == SQLITE_OK) {
                move.bindInteger(1, next);
                move.bindInteger(2, position);
                rc = RecordStoreState::stepWrite(move);
            }
        }
    }
    if (rc == SQLITE_OK) {
        rc = s.db.exec(
            ("UPDATE sqlite_sequence SET seq = " + std::to_string(next) + " WHERE name = 'records'")
                .c_str());
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    s.highestIssued = next;
    s.cursor = 0;
    s.current = 0;
    renumbered = true;
    return finish({});
}

} // namespace quillon
