// SPDX-License-Identifier: GPL-3.0-or-later
// Extra payments by rule in a payment table, used as a user uses them: Add Extra Payments…,
// the rule typed into its window, the preview read, then Add or Cancel; and the summary above
// the grid after opening, Calculate and a rule.
//
// The loan is 200,000 at 6.5 % over 30 years, monthly from 1 January 2024: payment 1,264.14,
// final payment 1,252.98 in period 360 (worked out apart from the program, see
// payment_table_window_test.cpp); a lump sum of 100,000 in period 60 moves the final payment to
// period 149. Paid-off dates count 365 / 12 days a period from the first payment, truncated:
// 360 periods are 10,950 days after 1 January 2024 (24 December 2053), 149 periods 4,532 days
// (29 May 2036), as Python's datetime counts them.
#include "doubles/recording_message_box.hpp"
#include "fixtures/payment_table_user.hpp"

#include <QApplication>
#include <QTest>
#include <memory>

using namespace quillon;
using namespace quillon::testing;

namespace {

struct OpenTable {
    SampleLoan loan;
    RecordingMessageBox messages;
    HelpViewer help;
    std::unique_ptr<PaymentTableWindow> window;

    explicit OpenTable(const LoanEntry& figures,
                       const PaymentTableLayout& layout = monthlyFromJanuaryLayout())
        : loan(acceptedLoan(figures)),
          window(std::make_unique<PaymentTableWindow>(
              layout, loan.mov, *loan.work, PaymentTableServices{messages, help, fixedToday()})) {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QString text(int element) const { return cellText(*window, element); }
};

const LoanEntry kLoan{.first = kJanuary2024};

// The amount a cell shows for the regular payment plus `extra`.
QString regularPlus(const char* extra) {
    return shownAmount(dec("1264.14") + dec(extra));
}

} // namespace

class ExtraPaymentsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void previewShowsThePaymentsARuleChangesAndAddPutsThemInTheCells();
    void aRuleReachesNoFurtherThanThePaymentBeforeTheFinalOne();
    void aGrowingAmountIsPreviewedYearByYear();
    void aRuleThatCannotBeAppliedSaysWhyAndCannotBeAdded();
    void cancelChangesNothingAndLeavesNothingToDiscard();
    void rulesAddUpWithEachOtherAndWithTypedAmounts();
    void summaryFollowsEveryCalculation();
};

void ExtraPaymentsWindowTest::previewShowsThePaymentsARuleChangesAndAddPutsThemInTheCells() {
    OpenTable table(kLoan);
    QStringList rows;
    QString heading;
    addExtraPayments(*table.window, [&](ExtraPaymentsWindow& rules) {
        QCOMPARE(rules.windowTitle(), QStringLiteral("Add Extra Payments"));
        fillRule(rules, "?RULE:KIND", "Every payment");
        fillRule(rules, "?RULE:AMOUNT", "250");
        fillRule(rules, "?RULE:FROMPAYMENT", "13");
        fillRule(rules, "?RULE:TOBY", "Payment");
        fillRule(rules, "?RULE:TOPAYMENT", "15");
        rows = previewRows(rules);
        heading = rules.form().control<QLabel>("?PREVIEWTEXT")->text();
        // Nothing has changed yet: the preview only shows.
        QCOMPARE(table.text(13), regularPlus("0"));
        pressInRules(rules, "?ADD");
    });
    QCOMPARE(heading, QStringLiteral("3 payments change:"));
    QCOMPARE(rows.size(), 3);
    // Payments 13 .. 15 are January to March 2025.
    const char* months[] = {"01/2025", "02/2025", "03/2025"};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(rows[i].startsWith(QStringLiteral("Payment    %1  %2").arg(13 + i).arg(months[i])),
                 qPrintable(rows[i]));
        QVERIFY2(rows[i].contains(QStringLiteral(" 1,264.14 \u2192 ")), qPrintable(rows[i]));
        QVERIFY2(rows[i].endsWith(QStringLiteral(" 1,514.14")), qPrintable(rows[i]));
    }
    QCOMPARE(table.text(12), regularPlus("0"));
    for (int k = 13; k <= 15; ++k) {
        QCOMPARE(table.text(k), regularPlus("250"));
    }
    QCOMPARE(table.text(16), regularPlus("0"));
    // The table calculated: 750 paid early ends the schedule before period 360.
    QVERIFY(table.loan.mov.payoffPeriod() < 360);
    QCOMPARE(table.text(360), QStringLiteral("0.00"));
    QVERIFY2(summaryText(*table.window, "?SUMMARYSAVINGS").startsWith("Extra payments save "),
             qPrintable(summaryText(*table.window, "?SUMMARYSAVINGS")));

    // The amounts count as typed: leaving without Save asks first.
    table.messages.answer({button::yes});
    table.window->close();
    QCOMPARE(table.messages.shown().size(), 1U);
    QCOMPARE(table.messages.shown().back().text,
             std::string("Discard the changes to the payments?"));
}

void ExtraPaymentsWindowTest::aRuleReachesNoFurtherThanThePaymentBeforeTheFinalOne() {
    // 15 years: the final payment is period 180.
    OpenTable table({.term = 15, .first = kJanuary2024});
    QCOMPARE(table.loan.mov.payoffPeriod(), 180);
    const QString final = table.text(180);
    QStringList rows;
    addExtraPayments(*table.window, [&](ExtraPaymentsWindow& rules) {
        fillRule(rules, "?RULE:KIND", "One time");
        fillRule(rules, "?RULE:AMOUNT", "500");
        fillRule(rules, "?RULE:FROMPAYMENT", "180");
        QCOMPARE(rules.form().control<QLabel>("?PREVIEWTEXT")->text(),
                 QStringLiteral("No payment before the final one is covered: nothing changes."));
        QVERIFY(!rules.form().control("?ADD")->isEnabled());
        fillRule(rules, "?RULE:KIND", "Every payment");
        fillRule(rules, "?RULE:FROMPAYMENT", "176");
        rows = previewRows(rules);
        pressInRules(rules, "?ADD");
    });
    // 176 .. 179 only; nothing lands on the final payment or the zeros past it.
    QCOMPARE(rows.size(), 4);
    QVERIFY(rows.front().startsWith(QStringLiteral("Payment   176")));
    QVERIFY(rows.back().startsWith(QStringLiteral("Payment   179")));
    QCOMPARE(table.loan.mov.payoffPeriod(), 180);
    QVERIFY(table.text(180) != final); // what the 2,000 paid early leaves
    for (int k = 181; k <= 360; ++k) {
        QCOMPARE(table.text(k), QStringLiteral("0.00"));
    }
}

void ExtraPaymentsWindowTest::aGrowingAmountIsPreviewedYearByYear() {
    OpenTable table(kLoan);
    QStringList rows;
    addExtraPayments(*table.window, [&](ExtraPaymentsWindow& rules) {
        fillRule(rules, "?RULE:KIND", "Once a year, growing");
        fillRule(rules, "?RULE:AMOUNT", "1000");
        fillRule(rules, "?RULE:MONTH", "December");
        fillRule(rules, "?RULE:GROWTH", "3");
        rows = previewRows(rules);
        pressInRules(rules, "?CANCEL");
    });
    // Decembers are periods 12, 24, ..., 348 (the December of 2053, 360, is the final payment).
    QCOMPARE(rows.size(), 29);
    // 1000, 1030.00, 1060.90, 1092.727 -> 1092.73: each year rounded to the cent, then grown.
    const char* added[] = {"1000", "1030", "1060.90", "1092.73"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(rows[i].startsWith(
                     QStringLiteral("Payment %1  12/%2").arg(12 * (i + 1), 5).arg(2024 + i)),
                 qPrintable(rows[i]));
        QVERIFY2(rows[i].endsWith(QLatin1Char(' ') + regularPlus(added[i])), qPrintable(rows[i]));
    }
    QCOMPARE(table.text(12), regularPlus("0"));
}

void ExtraPaymentsWindowTest::aRuleThatCannotBeAppliedSaysWhyAndCannotBeAdded() {
    OpenTable table({.first = 0}, monthlyLayout());
    addExtraPayments(*table.window, [&](ExtraPaymentsWindow& rules) {
        QCOMPARE(rules.form().control<QLabel>("?PREVIEWTEXT")->text(),
                 QStringLiteral("The extra amount must be more than zero."));
        QVERIFY(!rules.form().control("?ADD")->isEnabled());
        fillRule(rules, "?RULE:AMOUNT", "100");
        fillRule(rules, "?RULE:KIND", "Once a year");
        fillRule(rules, "?RULE:MONTH", "December");
        QCOMPARE(rules.form().control<QLabel>("?PREVIEWTEXT")->text(),
                 QStringLiteral("The loan has no first payment date: give payment numbers, or "
                                "the loan's anniversary."));
        QVERIFY(!rules.form().control("?ADD")->isEnabled());
        // The anniversary needs no date: periods 1, 13, ..., 349.
        fillRule(rules, "?RULE:MONTH", "Anniversary");
        QCOMPARE(previewRows(rules).size(), 30);
        QVERIFY(rules.form().control("?ADD")->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QCOMPARE(table.text(13), regularPlus("0"));
}

void ExtraPaymentsWindowTest::cancelChangesNothingAndLeavesNothingToDiscard() {
    OpenTable table(kLoan);
    const LoanRecord before = table.loan.mov;
    addExtraPayments(*table.window, [&](ExtraPaymentsWindow& rules) {
        fillRule(rules, "?RULE:KIND", "Every payment");
        fillRule(rules, "?RULE:AMOUNT", "100");
        QCOMPARE(previewRows(rules).size(), 359);
        pressInRules(rules, "?CANCEL");
    });
    QVERIFY(table.loan.mov == before);
    QCOMPARE(table.text(2), regularPlus("0"));
    table.window->close();
    QVERIFY(table.messages.shown().empty());
    QVERIFY(!table.window->isVisible());
}

void ExtraPaymentsWindowTest::rulesAddUpWithEachOtherAndWithTypedAmounts() {
    OpenTable table(kLoan);
    // A typed amount, accepted when the button is pressed, is where the rule starts from.
    typeIntoCell(*table.window, 24, "2000");
    addExtraPayments(*table.window, [&](ExtraPaymentsWindow& rules) {
        fillRule(rules, "?RULE:KIND", "Once a year");
        fillRule(rules, "?RULE:AMOUNT", "100");
        fillRule(rules, "?RULE:MONTH", "December");
        fillRule(rules, "?RULE:TOBY", "Date");
        fillRule(rules, "?RULE:TODATE", "12/31/2025");
        QCOMPARE(previewRows(rules).size(), 2);
        pressInRules(rules, "?ADD");
    });
    addExtraPayments(*table.window, [&](ExtraPaymentsWindow& rules) {
        fillRule(rules, "?RULE:KIND", "One time");
        fillRule(rules, "?RULE:AMOUNT", "50");
        fillRule(rules, "?RULE:FROMBY", "Date");
        fillRule(rules, "?RULE:FROMDATE", "11/15/2024");
        pressInRules(rules, "?ADD");
    });
    // December 2024 (12): both rules; December 2025 (24): the typed 2,000 and the yearly 100.
    QCOMPARE(table.text(12), regularPlus("150"));
    QCOMPARE(table.text(24), shownAmount(dec("2100")));
    QCOMPARE(table.text(36), regularPlus("0"));
}

void ExtraPaymentsWindowTest::summaryFollowsEveryCalculation() {
    OpenTable table(kLoan);
    PaymentTableWindow& window = *table.window;
    QCOMPARE(summaryText(window, "?SUMMARYPAYOFF"), QStringLiteral("Paid off: 12/2053"));
    QCOMPARE(summaryText(window, "?SUMMARYPAYMENTS"), QStringLiteral("Payments: 360"));
    QVERIFY(summaryText(window, "?SUMMARYINTEREST").startsWith("Total interest: 255,"));
    QCOMPARE(summaryText(window, "?SUMMARYSAVINGS"),
             QStringLiteral("No extra payments: the plain schedule"));

    typeIntoCell(window, 60, "100000");
    // Typing alone changes nothing in the summary; Calculate does.
    QCOMPARE(summaryText(window, "?SUMMARYPAYMENTS"), QStringLiteral("Payments: 360"));
    press(window, "?CALCULATE");
    QCOMPARE(summaryText(window, "?SUMMARYPAYOFF"), QStringLiteral("Paid off: 05/2036"));
    QCOMPARE(summaryText(window, "?SUMMARYPAYMENTS"), QStringLiteral("Payments: 149"));
    // 360 - 149 = 211 months.
    QVERIFY2(summaryText(window, "?SUMMARYSAVINGS")
                 .endsWith("interest; paid off 17 years 7 months sooner"),
             qPrintable(summaryText(window, "?SUMMARYSAVINGS")));

    // Reset refills the cells without calculating; the summary waits for Calculate.
    press(window, "?RESET");
    QCOMPARE(summaryText(window, "?SUMMARYPAYMENTS"), QStringLiteral("Payments: 149"));
    press(window, "?CALCULATE");
    QCOMPARE(summaryText(window, "?SUMMARYPAYMENTS"), QStringLiteral("Payments: 360"));
    QCOMPARE(summaryText(window, "?SUMMARYSAVINGS"),
             QStringLiteral("No extra payments: the plain schedule"));
}

QTEST_MAIN(ExtraPaymentsWindowTest)
#include "extra_payments_window_test.moc"
