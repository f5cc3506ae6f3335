// SPDX-License-Identifier: GPL-3.0-or-later
// The payment-table window: the working loan's per-period payments as a grid of entry cells,
// one cell per element of MOV:PMTARRAY, with the regular payment at the top and the buttons
// Calculate, Save, Reset and Help. Built from a layout (payment_table_layout.hpp); the same
// window serves all six pay-cycle tables.
//
// Cells after the loan's last period, which the recalculation does not reach, are shown
// disabled. F1 opens the table's help topic, as Help does.
//
// The arrow keys move from a cell to the one beside it, above or below, as the grid is drawn
// (Left and Right only once the caret stands at that end of the text, or the whole text is
// selected, so that a typed amount can still be corrected); the cell is left as Tab leaves
// it. Ctrl+Page Down and Ctrl+Page Up turn to the next and the previous tab.
//
// An amount typed into a cell lands in its element when the cell is accepted (focus leaves it,
// Enter, or a button is pressed, before the button's action). Text the cell's picture cannot
// read, and amounts too large for the element, are refused with a message; the element keeps
// its amount.
#pragma once

#include "core/clock.hpp"
#include "core/edited_payments.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"
#include "editors/payment_table_calculation.hpp"
#include "editors/payment_table_layout.hpp"
#include "editors/payment_table_summary.hpp"
#include "support/message_box.hpp"
#include "ui/help_viewer.hpp"
#include "ui/window_form.hpp"

#include <QDialog>
#include <QHash>
#include <optional>

class QLineEdit;

namespace quillon {

// What a payment-table window needs besides the loan: where it shows its messages and help,
// the clock its summary and the dates of its extra-payment rules read today from, and the
// loan's rate changes, which the summary's recalculation follows as showing the loan does.
struct PaymentTableServices {
    MessageBox& messages;
    HelpViewer& help;
    const Clock& clock;
    const RateChanges& rateChanges = kNoRateChanges;
};

class PaymentTableWindow final : public QDialog {
    Q_OBJECT
public:
    // Opens the window on the working loan: builds it with its bindings, runs the
    // recalculation and shows every control from its variable, on the first tab. The window
    // is not yet shown; exec() runs it modally.
    PaymentTableWindow(const PaymentTableLayout& layout, LoanRecord& mov, WorkingStorage& work,
                       PaymentTableServices services, QWidget* parent = nullptr);

    WindowForm& form() const { return *form_; }
    // The year and month labels the last recalculation gave.
    const PaymentTableLabels& labels() const { return labels_; }
    // The summary above the grid, as the last recalculation left the schedule.
    const PaymentTableSummary& summary() const { return summary_; }
    // The last period an extra-payment rule may add to: the one before the final payment (the
    // final payment is the balance that is left, which the next calculation sets again), and
    // never one past the table's pass or its last cell.
    int lastPeriodForRules() const;
    const PaymentTableLayout& layout() const { return layout_; }
    // Save is disabled, its tip saying `why`: the table can be worked with and calculated, and
    // its payments are not kept. Save stays so for the window's life.
    void refuseSaving(const QString& why);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Escape and the title bar's close box: once an amount was typed, or the table calculated
    // or reset, the user is asked before the work is discarded, and may keep editing.
    void reject() override;

private:
    void bindControls();
    void onAccepted(const QString& useName);
    // The recalculation; a refusal of the pass is told, the window stays open. True when the
    // pass took the schedule.
    bool calculation();
    void disableCellsPastThePass();
    void showSummary();
    void addExtraPaymentsCommand();
    void calculateCommand();
    void saveCommand();
    void resetCommand();
    void helpCommand();
    // The cell's arrow key; false when the key is the cell's own (a caret to move, or no cell
    // that way).
    bool stepFromCell(QLineEdit& from, int element, int key);
    void turnPage(int by);
    QLineEdit* cellAt(const CellPlace& place) const;

    const PaymentTableLayout& layout_;
    LoanRecord& mov_;
    WorkingStorage& work_;
    PaymentTableServices services_;
    PaymentTableLabels labels_;
    PaymentTableSummary summary_;
    WindowForm* form_;
    // The element each cell shows, by its widget.
    QHash<const QObject*, int> cellElements_;
    // The user typed into a cell, calculated or reset since the table opened.
    bool worked_ = false;
    bool saveRefused_ = false;
};

// Runs a payment-table window modally on a copy of the loan and its working storage, as
// calculated, and returns when it has closed: by Save, the payments and payoff period of the
// copy's last recalculation; without it (title bar, Escape), nothing, and the edits are gone
// with the copy. With a `saveRefusal` the window's Save is refused for that reason
// (refuseSaving) and nothing is ever returned.
std::optional<EditedPayments> runPaymentTable(const PaymentTableLayout& layout,
                                              const LoanRecord& mov, const WorkingStorage& work,
                                              PaymentTableServices services,
                                              QWidget* parent = nullptr,
                                              const QString& saveRefusal = QString());

} // namespace quillon
