// SPDX-License-Identifier: GPL-3.0-or-later
// The Add Extra Payments window of the payment tables: the user describes one rule (an amount
// once, on every payment of a stretch, once a year, or once a year growing by a percent) and
// sees, before anything changes, each payment it will change with its amount now and after.
// The window changes nothing itself: with Add it hands back the changes for the table to make.
#pragma once

#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal_store.hpp"
#include "core/loan_record.hpp"
#include "report/extra_payment_rules.hpp"
#include "support/message_box.hpp"
#include "ui/window_form.hpp"

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

class ExtraPaymentsWindow final : public QDialog {
    Q_OBJECT
public:
    // The rule applies to the payments of `mov` up to `lastPeriod` (those the table may
    // change); `mov` is read, never written. The window is not yet shown; exec() runs it.
    ExtraPaymentsWindow(const LoanRecord& mov, int lastPeriod, const Clock& clock,
                        MessageBox& messages, QWidget* parent = nullptr);

    WindowForm& form() const { return *form_; }
    // The changes the rule as now entered makes, or why it makes none.
    const RulePlan& plan() const { return plan_; }

private:
    // What the controls hold; the texts are as wide as their pictures.
    struct Entered {
        std::string kind = std::string(24, ' ');
        StoredDecimal<11, 2> amount;
        std::string fromBy = std::string(10, ' ');
        std::int32_t fromPayment = 1;
        DateNumber fromDate = 0;
        std::string toBy = std::string(10, ' ');
        std::int32_t toPayment = 0;
        DateNumber toDate = 0;
        std::string month = std::string(12, ' ');
        StoredDecimal<7, 3> growth;
    };

    void bindControls(const Clock& clock);
    void nameFields();
    void onAccepted(const QString& useName);
    // The rule the controls describe, the controls it needs enabled, and its preview.
    ExtraPaymentRule rule() const;
    void showPlan();
    void addCommand();

    const LoanRecord& mov_;
    int lastPeriod_;
    Entered entered_;
    RulePlan plan_;
    WindowForm* form_;
};

// Runs the window modally; the changes the user added with Add, or nothing (Cancel, Escape).
std::optional<std::vector<PaymentChange>> runExtraPayments(const LoanRecord& mov, int lastPeriod,
                                                           const Clock& clock, MessageBox& messages,
                                                           QWidget* parent = nullptr);

} // namespace quillon
