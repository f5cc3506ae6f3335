// SPDX-License-Identifier: GPL-3.0-or-later
// The Rate Changes window: the loan's adjustable-rate plan (fixed years, adjustment interval,
// index and margin, caps, floor, what the index does) with the changes it makes shown read-only
// for the loan as it now reads, and the loan's own changes (from a payment number or a date, at
// a rate), which the user adds, removes and edits. OK hands the schedule back only when every
// entry reads; an entry that does not is named in a message and the window stays open.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"
#include "support/message_box.hpp"

#include <QDialog>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace quillon {

class RateChangesWindow final : public QDialog {
    Q_OBJECT
public:
    // `loan` must outlive the window: its rate, term and pay cycle decide the plan's changes.
    RateChangesWindow(const LoanRecord& loan, const RateSchedule& schedule, const Clock& clock,
                      MessageBox& messages, QWidget* parent);

    // The schedule as the user left it, read when OK was pressed.
    const RateSchedule& schedule() const { return schedule_; }

    void accept() override;

private:
    void showSchedule(const RateSchedule& schedule);
    void addChange();
    void removeChange();
    void planEdited();
    void showPlanChanges();
    // The plan as typed, or the sentence that says which entry does not read.
    std::optional<AdjustableRatePlan> typedPlan(std::string& problem) const;
    std::optional<RateSchedule> typedSchedule(std::string& problem) const;

    const LoanRecord& loan_;
    const Clock& clock_;
    MessageBox& messages_;
    RateSchedule schedule_;
    QCheckBox* adjustable_;
    QLineEdit* fixedYears_;
    QLineEdit* adjustmentMonths_;
    QLineEdit* index_;
    QLineEdit* margin_;
    QLineEdit* firstCap_;
    QLineEdit* periodicCap_;
    QLineEdit* lifetimeCap_;
    QLineEdit* floor_;
    QComboBox* indexPath_;
    QLineEdit* indexMove_;
    QListWidget* planChanges_;
    QTableWidget* changes_;
};

} // namespace quillon
