// SPDX-License-Identifier: GPL-3.0-or-later
// The payment-table windows driven as a user drives them: what they show when they open, what
// typing into cells and pressing Calculate, Save, Reset and Help do to the loan, and how they
// refuse what they cannot take.
//
// Expected amounts for the 200,000 loan at 6.5 % over 30 years, monthly (payment 1,264.14),
// were worked out independently with a short script that repeats the schedule rule in Python's
// decimal module and floats: final payment 1,252.98 in period 360; a lump sum of 250,000 in
// period 12 leaves -50,971.36 in period 13; 100,000 in period 60 moves the final payment,
// 299.65, to period 149, and then 0 in period 30 and 1,000 in period 140 move it to period
// 151, with 463.85.
#include "doubles/recording_message_box.hpp"
#include "fixtures/payment_table_user.hpp"
#include "ui/help_window.hpp"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <memory>
#include <vector>

using namespace quillon;
using namespace quillon::testing;

namespace {

// A loan with its table window open and shown, as the main window opens it.
struct OpenTable {
    SampleLoan loan;
    RecordingMessageBox messages;
    HelpViewer help;
    std::unique_ptr<PaymentTableWindow> window;

    OpenTable(const LoanEntry& figures, const PaymentTableLayout& layout)
        : loan(acceptedLoan(figures)) {
        open(layout);
    }

    // Opens (or reopens) the window on the loan as it stands.
    void open(const PaymentTableLayout& layout) {
        window = std::make_unique<PaymentTableWindow>(
            layout, loan.mov, *loan.work, PaymentTableServices{messages, help, fixedToday()});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QString text(int element) const { return cellText(*window, element); }
    QString shown(const QString& useName) const {
        auto* label = window->form().control<QLabel>(useName);
        return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(useName);
    }
};

// A table window open on a loan the test prepared itself.
struct OpenTableOn {
    RecordingMessageBox messages;
    HelpViewer help;
    std::unique_ptr<PaymentTableWindow> window;

    OpenTableOn(SampleLoan& loan, const PaymentTableLayout& layout)
        : window(std::make_unique<PaymentTableWindow>(
              layout, loan.mov, *loan.work, PaymentTableServices{messages, help, fixedToday()})) {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
};

// Enters the cell as Tab would: its tab to the front, the focus in it, its whole text selected.
void enterCell(PaymentTableWindow& window, int element) {
    turnToCell(window, element);
    cell(window, element)->setFocus(Qt::TabFocusReason);
}

int focusedElement(const PaymentTableWindow& window) {
    const QWidget* focus = QApplication::focusWidget();
    for (int k = 1; k <= window.layout().cellCount(); ++k) {
        if (cell(window, k) == focus) {
            return k;
        }
    }
    return 0;
}

QTabWidget& sheetOf(const PaymentTableWindow& window) {
    return *window.form().control<QTabWidget>(QStringLiteral("?SELECTEDTAB"));
}

const PaymentTableLayout& layoutByCaption(const QString& caption, int cells) {
    for (const PaymentTableLayout* layout :
         {&monthlyFromJanuaryLayout(), &monthlyLayout(), &biMonthlyLayout(), &biWeeklyLayout(),
          &biAnnualLayout(), &annualLayout()}) {
        if (layout->caption == caption && layout->cellCount() == cells) {
            return *layout;
        }
    }
    throw std::logic_error("no such layout");
}

} // namespace

class PaymentTableWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // --- What each window shows ----------------------------------------------------------

    void windowContents_data();
    void windowContents();
    void cellsAndHeadingsStandAtTheirPlaces_data();
    void cellsAndHeadingsStandAtTheirPlaces();

    // --- The schedule when the window opens ----------------------------------------------

    void thirtyYearLoanShowsPaymentAndSmallerFinal();
    void fifteenYearLoanShowsZerosAfterItsFinalPeriod();
    void biWeeklyFifteenYearLoanLeavesLaterCellsUntouched();
    void cellsPastTheLoansLastPeriodKeepTheirAmountsButAreDisabled_data();
    void cellsPastTheLoansLastPeriodKeepTheirAmountsButAreDisabled();
    void halfPaymentBiWeeklyLoanEndsWellBeforeItsLastPeriod();
    void annualFinalPaymentStandsInThePayoffYear();
    void biAnnualYearTwelveIsElementsTwentyThreeAndTwentyFour();

    // --- Labels ---------------------------------------------------------------------------

    void januaryStartLabelsCalendarYears();
    void marchStartLabelsLoanYearsAcrossTwoCalendarYears();
    void firstPaymentDateZeroCountsYearsFromZero();

    // --- Editing and the commands ---------------------------------------------------------

    void lumpSumLargerThanBalanceEndsTheScheduleNegative();
    void loweredPaymentBeforeOldPayoffStaysAndLaterPeriodsAreRestored();
    void balanceEqualToPaymentDoesNotEndTheSchedule();
    void resetRefillsEveryPeriodWithoutRecalculating();
    void saveRecalculatesAndClosesAccepted();
    void saveWithoutEditsStillClosesAccepted();
    void helpOpensTheEditingTopic();
    void f1OpensTheEditingTopic();
    void saveAfterARefusedRecalculationKeepsTheWindowOpen();
    void scheduleBeyondEveryFigureIsTold();
    void badInputIsRefusedAndTheAmountKept_data();
    void badInputIsRefusedAndTheAmountKept();

    // --- The keyboard ----------------------------------------------------------------------

    void arrowKeysMoveToTheNeighbouringCell_data();
    void arrowKeysMoveToTheNeighbouringCell();
    void anArrowKeyLeavesACellAsTabDoes();
    void ctrlPageDownAndUpTurnThePage();
};

void PaymentTableWindowTest::windowContents_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sheetHeight");
    QTest::addColumn<QStringList>("tabs");
    // What a screen reader calls the first, the 37th and the last cell: a dated monthly
    // table's by month and year, the others' by period.
    QTest::addColumn<QStringList>("cellNames");
    const QStringList decades{"10 Years", "20 Years", "30 Years"};
    QTest::newRow("monthly, January")
        << "Enter Monthly Payment" << 360 << "Monthly" << 250 << 188 << decades
        << QStringList{"January 2024 payment", "January 2027 payment", "December 2053 payment"};
    QTest::newRow("monthly, other month")
        << "Enter Monthly Payment" << 360 << "Monthly" << 250 << 188 << decades
        << QStringList{"March 2024 payment", "March 2027 payment", "February 2054 payment"};
    QTest::newRow("bi-monthly") << "Enter Bi-Monthly Payment" << 720 << "Bi-Monthly" << 390 << 335
                                << decades
                                << QStringList{"Payment of period 1", "Payment of period 37",
                                               "Payment of period 720"};
    QTest::newRow("bi-weekly") << "Enter Bi-Weekly Payment" << 780 << "Bi-Weekly" << 412 << 355
                               << decades
                               << QStringList{"Payment of period 1", "Payment of period 37",
                                              "Payment of period 780"};
    QTest::newRow("bi-annual") << "Enter Bi-Annual Payment" << 60 << "Bi-Annual" << 230 << 170
                               << QStringList{"Payments"}
                               << QStringList{"Payment of period 1", "Payment of period 37",
                                              "Payment of period 60"};
    QTest::newRow("annual") << "Enter Annual Payment" << 30 << "Annually" << 230 << 170
                            << QStringList{"Payments"}
                            << QStringList{"Payment of period 1", "Payment of period 17",
                                           "Payment of period 30"};
}

void PaymentTableWindowTest::windowContents() {
    QFETCH(QString, caption);
    QFETCH(int, cells);
    QFETCH(QString, cycle);
    QFETCH(int, height);
    QFETCH(int, sheetHeight);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, cellNames);
    const PaymentTableLayout& layout = layoutByCaption(caption, cells);
    const bool spanning = QByteArray(QTest::currentDataTag()) == "monthly, other month";
    OpenTable table({.cycle = cycle.toStdString(), .first = day(2024, spanning ? 3 : 1, 1)},
                    layout);
    PaymentTableWindow& window = *table.window;
    const DialogUnits& units = window.form().units();

    QCOMPARE(window.windowTitle(), caption);
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.size(), QSize(units.toPixelsX(495),
                                  units.toPixelsY(height + PaymentTableLayout::summaryBandHeight)));
    QCOMPARE(table.shown("?STRING1"), QStringLiteral("Payment:"));
    QCOMPARE(table.shown("?PAYMENT"),
             QString::fromStdString(formatDecimal(table.loan.payment(), "n11.2")).trimmed());

    struct ButtonText {
        const char* useName;
        const char* text;
        const char* tip;
    };
    for (const ButtonText& b :
         {ButtonText{"?CALCULATE", "Calculate", "Calculate"},
          ButtonText{"?ROUNDSAVE", "Save", "Save Month and Exit"},
          ButtonText{"?RESET", "Reset", "Reset all payments to original amount"},
          ButtonText{"?HELPROUND", "Help", "Help"}}) {
        auto* button = window.form().control<QAbstractButton>(b.useName);
        QVERIFY2(button != nullptr, b.useName);
        QCOMPARE(button->text(), QString::fromLatin1(b.text));
        QCOMPARE(button->toolTip(), QString::fromLatin1(b.tip));
        QVERIFY2(!button->icon().isNull(), b.useName);
        // Nothing covers a button: its whole face takes the click.
        const QPoint bottom =
            button->mapTo(&window, QPoint(button->width() / 2, button->height() - 2));
        QCOMPARE(window.childAt(bottom), static_cast<QWidget*>(button));
    }

    auto* sheet = window.form().control<QTabWidget>("?SELECTEDTAB");
    QVERIFY(sheet != nullptr);
    QCOMPARE(window.form().placement("?SELECTEDTAB"),
             (UnitRect{5, 45 + PaymentTableLayout::summaryBandHeight, 485, sheetHeight}));
    QCOMPARE(sheet->count(), static_cast<int>(tabs.size()));
    for (int i = 0; i < sheet->count(); ++i) {
        QCOMPARE(sheet->tabText(i), tabs[i]);
    }
    QCOMPARE(sheet->currentIndex(), 0);

    // One cell per element, and none beyond.
    for (int k = 1; k <= cells; ++k) {
        QVERIFY2(window.form().control<QLineEdit>(cellUseName(k)) != nullptr,
                 qPrintable(cellUseName(k)));
    }
    QVERIFY(window.form().control(cellUseName(cells + 1)) == nullptr);
    const int named[] = {1, cells >= 37 ? 37 : 17, cells};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(window.form().control(cellUseName(named[i])));
        QVERIFY(face != nullptr);
        QCOMPARE(face->text(QAccessible::Name), cellNames[i]);
    }
    QCOMPARE(window.findChildren<QLineEdit*>().size(), cells);
}

void PaymentTableWindowTest::cellsAndHeadingsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("useName");
    QTest::addColumn<QString>("text"); // a fixed heading's text; empty for a cell
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("tab"); // index of the tab it sits on; -1: on the window
    const QString monthly = "Enter Monthly Payment";
    QTest::newRow("monthly first") << monthly << 360 << "?MOV:PMTARRAY_1"
                                   << "" << 68 << 86 << 0;
    QTest::newRow("monthly 2nd column") << monthly << 360 << "?MOV:PMTARRAY_13"
                                        << "" << 108 << 86 << 0;
    QTest::newRow("monthly tab 2") << monthly << 360 << "?MOV:PMTARRAY_144"
                                   << "" << 108 << 218 << 1;
    QTest::newRow("monthly last") << monthly << 360 << "?MOV:PMTARRAY_360"
                                  << "" << 428 << 218 << 2;
    QTest::newRow("month row 12") << monthly << 360 << "?MONTH12"
                                  << "" << 13 << 218 << -1;
    QTest::newRow("year 30") << monthly << 360 << "?YEAR30"
                             << "" << 437 << 73 << 2;
    const QString biWeekly = "Enter Bi-Weekly Payment";
    QTest::newRow("bi-weekly 27") << biWeekly << 780 << "?MOV:PMTARRAY_27"
                                  << "" << 108 << 86 << 0;
    QTest::newRow("bi-weekly last") << biWeekly << 780 << "?MOV:PMTARRAY_780"
                                    << "" << 428 << 386 << 2;
    QTest::newRow("bi-weekly Year 21") << biWeekly << 780 << "?YEARHEADING21"
                                       << "Year 21" << 77 << 73 << 2;
    QTest::newRow("bi-weekly Payment 26") << biWeekly << 780 << "?PAYMENTROW26"
                                          << "Payment 26" << 13 << 386 << -1;
    const QString biMonthly = "Enter Bi-Monthly Payment";
    QTest::newRow("bi-monthly 241") << biMonthly << 720 << "?MOV:PMTARRAY_241"
                                    << "" << 68 << 86 << 1;
    QTest::newRow("bi-monthly Payment 24") << biMonthly << 720 << "?PAYMENTROW24"
                                           << "Payment 24" << 13 << 362 << -1;
    const QString biAnnual = "Enter Bi-Annual Payment";
    QTest::newRow("bi-annual year 12, 1st") << biAnnual << 60 << "?MOV:PMTARRAY_23"
                                            << "" << 108 << 134 << 0;
    QTest::newRow("bi-annual year 12, 2nd") << biAnnual << 60 << "?MOV:PMTARRAY_24"
                                            << "" << 108 << 146 << 0;
    QTest::newRow("bi-annual year 30, 2nd") << biAnnual << 60 << "?MOV:PMTARRAY_60"
                                            << "" << 428 << 194 << 0;
    QTest::newRow("bi-annual Year 12") << biAnnual << 60 << "?YEARHEADING12"
                                       << "Year 12" << 117 << 122 << 0;
    QTest::newRow("bi-annual Year 30") << biAnnual << 60 << "?YEARHEADING30"
                                       << "Year 30" << 437 << 170 << 0;
    QTest::newRow("bi-annual 3rd band Payment 2") << biAnnual << 60 << "?PAYMENTROW2:3"
                                                  << "Payment 2" << 13 << 194 << -1;
    const QString annual = "Enter Annual Payment";
    QTest::newRow("annual year 25") << annual << 30 << "?MOV:PMTARRAY_25"
                                    << "" << 228 << 182 << 0;
    QTest::newRow("annual 2nd band Payment 1") << annual << 30 << "?PAYMENTROW1:2"
                                               << "Payment 1" << 13 << 134 << -1;
}

void PaymentTableWindowTest::cellsAndHeadingsStandAtTheirPlaces() {
    QFETCH(QString, caption);
    QFETCH(int, cells);
    QFETCH(QString, useName);
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, tab);
    const PaymentTableLayout& layout = layoutByCaption(caption, cells);
    OpenTable table({.first = kJanuary2024}, layout);
    WindowForm& form = table.window->form();
    QWidget* control = form.control(useName);
    QVERIFY2(control != nullptr, qPrintable(useName));
    // The grid's own figures; the whole grid stands lower by the summary band above it.
    y += PaymentTableLayout::summaryBandHeight;
    const UnitRect where = form.placement(useName);
    QCOMPARE(where.x, x);
    QCOMPARE(where.y, y);
    if (qobject_cast<QLineEdit*>(control) != nullptr) {
        QCOMPARE(where.width, 36);
        QCOMPARE(where.height, 10);
    }
    if (!text.isEmpty()) {
        QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);
    }
    auto* sheet = form.control<QTabWidget>("?SELECTEDTAB");
    if (tab < 0) {
        QCOMPARE(control->parentWidget(), static_cast<QWidget*>(table.window.get()));
    } else {
        QVERIFY(sheet->widget(tab)->isAncestorOf(control));
        sheet->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    // Where the user sees it: at its dialog units from the window's client area.
    const DialogUnits& units = form.units();
    QCOMPARE(control->mapTo(table.window.get(), QPoint(0, 0)),
             QPoint(units.toPixelsX(x), units.toPixelsY(y)));
    QVERIFY(control->isVisible());
}

void PaymentTableWindowTest::thirtyYearLoanShowsPaymentAndSmallerFinal() {
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    QCOMPARE(table.loan.payment(), dec("1264.14"));
    for (int k = 1; k <= 359; ++k) {
        QCOMPARE(table.loan.pmt(k), dec("1264.14"));
        QCOMPARE(table.text(k), QStringLiteral("1,264.14"));
    }
    QCOMPARE(table.loan.pmt(360), dec("1252.98"));
    QCOMPARE(table.text(360), QStringLiteral("1,252.98"));
    QCOMPARE(table.loan.mov.payoffPeriod(), 360);
    QCOMPARE(table.loan.work->oldPayoff, 360);
}

void PaymentTableWindowTest::fifteenYearLoanShowsZerosAfterItsFinalPeriod() {
    SampleLoan loan = acceptedLoan({.term = 15, .first = kJanuary2024});
    // Elements past the loan's last period hold amounts from an earlier, longer schedule.
    for (int k = 181; k <= 360; ++k) {
        loan.mov.setPmtArrayUnits(k, 50000);
    }
    RecordingMessageBox messages;
    HelpViewer help;
    PaymentTableWindow window(monthlyFromJanuaryLayout(), loan.mov, *loan.work,
                              {messages, help, fixedToday()});
    window.show();
    QCOMPARE(loan.mov.payoffPeriod(), 180);
    QVERIFY(loan.pmt(180) < loan.payment());
    QVERIFY(loan.pmt(180) > Decimal());
    for (int k = 181; k <= 360; ++k) {
        QCOMPARE(loan.pmt(k), Decimal());
        QCOMPARE(cellText(window, k), QStringLiteral("0.00"));
    }
}

void PaymentTableWindowTest::biWeeklyFifteenYearLoanLeavesLaterCellsUntouched() {
    SampleLoan loan = acceptedLoan({.term = 15, .cycle = "Bi-Weekly", .first = kJanuary2024});
    QCOMPARE(loan.work->noPayments, 390);
    for (int k = 391; k <= 780; ++k) {
        loan.mov.setPmtArrayUnits(k, 12345 + k);
    }
    RecordingMessageBox messages;
    HelpViewer help;
    PaymentTableWindow window(biWeeklyLayout(), loan.mov, *loan.work,
                              {messages, help, fixedToday()});
    window.show();
    QCOMPARE(loan.mov.payoffPeriod(), 390);
    QVERIFY(loan.pmt(390) < loan.payment());
    QCOMPARE(loan.pmt(389), loan.payment());
    press(window, "?CALCULATE");
    for (int k = 391; k <= 780; ++k) {
        QCOMPARE(loan.mov.pmtArrayUnits(k), 12345 + k);
        QCOMPARE(cellText(window, k), shownAmount(Decimal::fromUnits(12345 + k, 2)));
    }
    // Reset refills exactly the periods the pass covers.
    press(window, "?RESET");
    QCOMPARE(loan.pmt(390), loan.payment());
    QCOMPARE(loan.mov.pmtArrayUnits(391), 12345 + 391);
    QCOMPARE(cellText(window, 390), shownAmount(loan.payment()));
}

void PaymentTableWindowTest::cellsPastTheLoansLastPeriodKeepTheirAmountsButAreDisabled_data() {
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<int>("term");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("cells");
    // 0: the pass reaches every cell, none is disabled.
    QTest::addColumn<int>("firstDisabled");
    QTest::newRow("annual, 20 years") << "Annually" << 20 << "Enter Annual Payment" << 30 << 21;
    QTest::newRow("bi-annual, 25 years")
        << "Bi-Annual" << 25 << "Enter Bi-Annual Payment" << 60 << 51;
    QTest::newRow("bi-weekly, 10 years")
        << "Bi-Weekly" << 10 << "Enter Bi-Weekly Payment" << 780 << 261;
    QTest::newRow("bi-weekly, 30 years")
        << "Bi-Weekly" << 30 << "Enter Bi-Weekly Payment" << 780 << 0;
    // The monthly tables recalculate all 360 periods, so every cell is a period of the pass.
    QTest::newRow("monthly, 15 years") << "Monthly" << 15 << "Enter Monthly Payment" << 360 << 0;
}

void PaymentTableWindowTest::cellsPastTheLoansLastPeriodKeepTheirAmountsButAreDisabled() {
    QFETCH(QString, cycle);
    QFETCH(int, term);
    QFETCH(QString, caption);
    QFETCH(int, cells);
    QFETCH(int, firstDisabled);
    // A 30-year loan shortened and calculated again: the periods past the new term keep the
    // payment of the longer schedule in the record.
    SampleLoan loan =
        acceptedLoan({.term = 30, .cycle = cycle.toStdString(), .first = kJanuary2024});
    std::vector<Decimal> longer(static_cast<std::size_t>(cells) + 1);
    for (int k = 1; k <= cells; ++k) {
        longer[static_cast<std::size_t>(k)] = loan.pmt(k);
    }
    loan.mov.setTermYears(static_cast<std::int16_t>(term));
    QVERIFY(calculate(loan.mov, *loan.work, fixedToday()).ok());
    OpenTableOn table(loan, layoutByCaption(caption, cells));
    const int lastEnabled = firstDisabled == 0 ? cells : firstDisabled - 1;
    for (int k = 1; k <= cells; ++k) {
        const bool enabled = k <= lastEnabled;
        QVERIFY2(cell(*table.window, k)->isEnabled() == enabled, qPrintable(QString::number(k)));
        if (!enabled) {
            const Decimal& kept = longer[static_cast<std::size_t>(k)];
            QVERIFY(kept > Decimal());
            QCOMPARE(loan.pmt(k), kept);
            QCOMPARE(cellText(*table.window, k), shownAmount(kept));
        }
    }
    press(*table.window, "?CALCULATE");
    QCOMPARE(cell(*table.window, cells)->isEnabled(), firstDisabled == 0);
}

void PaymentTableWindowTest::halfPaymentBiWeeklyLoanEndsWellBeforeItsLastPeriod() {
    OpenTable table({.term = 15, .cycle = "Bi-Weekly: 1/2 monthly payment", .first = kJanuary2024},
                    biWeeklyLayout());
    QCOMPARE(table.loan.work->noPayments, 390);
    const int payoff = table.loan.mov.payoffPeriod();
    // 26 half payments a year pay a thirteenth month every year: over a year sooner.
    QVERIFY2(payoff < 390 - 26, qPrintable(QString::number(payoff)));
    QVERIFY(table.loan.pmt(payoff) < table.loan.payment());
    QCOMPARE(table.text(payoff), shownAmount(table.loan.pmt(payoff)));
    QCOMPARE(table.text(payoff + 1), QStringLiteral("0.00"));
    QCOMPARE(table.text(390), QStringLiteral("0.00"));
}

void PaymentTableWindowTest::annualFinalPaymentStandsInThePayoffYear() {
    OpenTable table({.cycle = "Annually", .extra = "3000", .first = kJanuary2024}, annualLayout());
    const int payoff = table.loan.mov.payoffPeriod();
    QVERIFY2(payoff > 10 && payoff < 30, qPrintable(QString::number(payoff)));
    const Decimal final = table.loan.pmt(payoff);
    QVERIFY(final > Decimal() && final < table.loan.payment());
    // The cell of year `payoff`: band (payoff - 1) / 10 + 1, column payoff - 10 (band - 1).
    const int band = (payoff - 1) / 10 + 1;
    const int column = payoff - 10 * (band - 1);
    const UnitRect where = table.window->form().placement(cellUseName(payoff));
    QCOMPARE(where.x, 68 + 40 * (column - 1));
    QCOMPARE(where.y, 86 + 48 * (band - 1) + PaymentTableLayout::summaryBandHeight);
    QCOMPARE(table.text(payoff), shownAmount(final));
    QCOMPARE(table.text(payoff - 1), shownAmount(table.loan.payment()));
    QCOMPARE(table.text(payoff + 1), QStringLiteral("0.00"));
}

void PaymentTableWindowTest::biAnnualYearTwelveIsElementsTwentyThreeAndTwentyFour() {
    OpenTable table({.cycle = "Bi-Annual", .first = kJanuary2024}, biAnnualLayout());
    QCOMPARE(table.loan.work->noPayments, 60);
    typeIntoCell(*table.window, 23, "20,000.00");
    typeIntoCell(*table.window, 24, "30000");
    QTest::keyClick(cell(*table.window, 24), Qt::Key_Tab);
    QCOMPARE(table.loan.pmt(23), dec("20000"));
    QCOMPARE(table.loan.pmt(24), dec("30000"));
    QCOMPARE(table.loan.pmt(22), table.loan.payment());
    QCOMPARE(table.loan.pmt(25), table.loan.payment());
    press(*table.window, "?CALCULATE");
    QVERIFY(table.loan.mov.payoffPeriod() < 60);
    QCOMPARE(table.text(23), QStringLiteral("20,000.00"));
    QCOMPARE(table.text(24), QStringLiteral("30,000.00"));
}

void PaymentTableWindowTest::januaryStartLabelsCalendarYears() {
    OpenTable table({.first = day(2024, 1, 1)}, monthlyFromJanuaryLayout());
    const QStringList months{"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
    for (int r = 1; r <= 12; ++r) {
        QCOMPARE(table.shown(QStringLiteral("?MONTH%1").arg(r)), months[r - 1]);
    }
    QCOMPARE(table.shown("?YEAR1"), QStringLiteral("2024"));
    QCOMPARE(table.shown("?YEAR11"), QStringLiteral("2034"));
    QCOMPARE(table.shown("?YEAR30"), QStringLiteral("2053"));
    QVERIFY(table.window->form().control("?YEAR31") == nullptr);
    QVERIFY(table.window->form().control("?YEAR2:2") == nullptr);
}

void PaymentTableWindowTest::marchStartLabelsLoanYearsAcrossTwoCalendarYears() {
    OpenTable table({.first = day(2024, 3, 1)}, monthlyLayout());
    const QStringList rows{"March",     "April",   "May",      "June",     "July",    "August",
                           "September", "October", "November", "December", "January", "February"};
    for (int r = 1; r <= 12; ++r) {
        QCOMPARE(table.shown(QStringLiteral("?MONTH%1").arg(r)), rows[r - 1]);
    }
    // The first column: 2024- above 2025, in the upper and lower heading.
    QCOMPARE(table.shown("?YEAR1"), QStringLiteral("2024-"));
    QCOMPARE(table.shown("?YEAR2:2"), QStringLiteral("2025"));
    QCOMPARE(table.window->form().placement("?YEAR1").y,
             63 + PaymentTableLayout::summaryBandHeight);
    QCOMPARE(table.window->form().placement("?YEAR2:2").y,
             73 + PaymentTableLayout::summaryBandHeight);
    QCOMPARE(table.shown("?YEAR30"), QStringLiteral("2053-"));
    QCOMPARE(table.shown("?YEAR31:2"), QStringLiteral("2054"));
    QCOMPARE(table.window->labels().year[31], 2054);

    // A December start: December, January, ..., November.
    table.loan.mov.setFirstPaymentDate(day(2024, 12, 1));
    press(*table.window, "?CALCULATE");
    QCOMPARE(table.shown("?MONTH1"), QStringLiteral("December"));
    QCOMPARE(table.shown("?MONTH2"), QStringLiteral("January"));
    QCOMPARE(table.shown("?MONTH12"), QStringLiteral("November"));
}

void PaymentTableWindowTest::firstPaymentDateZeroCountsYearsFromZero() {
    OpenTable table({.first = 0}, monthlyLayout());
    QCOMPARE(table.shown("?YEAR1"), QStringLiteral("0000-"));
    QCOMPARE(table.shown("?YEAR2:2"), QStringLiteral("1"));
    QCOMPARE(table.shown("?YEAR30"), QStringLiteral("0029-"));
    QCOMPARE(table.shown("?MONTH1"), QStringLiteral("0"));
    // Never labelled before: the other rows stay blank.
    QCOMPARE(table.shown("?MONTH2"), QString());
    QCOMPARE(table.shown("?MONTH12"), QString());

    // Without a date a cell is named by its period.
    QCOMPARE(table.window->form().control(cellUseName(37))->accessibleName(),
             QStringLiteral("Payment of period 37"));

    // After a labelling with a date, taking the date away changes only the first row.
    table.loan.mov.setFirstPaymentDate(day(2024, 5, 1));
    press(*table.window, "?CALCULATE");
    QCOMPARE(table.shown("?MONTH2"), QStringLiteral("June"));
    table.loan.mov.setFirstPaymentDate(0);
    press(*table.window, "?CALCULATE");
    QCOMPARE(table.shown("?MONTH1"), QStringLiteral("0"));
    QCOMPARE(table.shown("?MONTH2"), QStringLiteral("June"));
    QCOMPARE(table.shown("?MONTH12"), QStringLiteral("April"));
    QCOMPARE(table.shown("?YEAR1"), QStringLiteral("0000-"));
}

void PaymentTableWindowTest::lumpSumLargerThanBalanceEndsTheScheduleNegative() {
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    // Typed and, without leaving the cell, Calculate pressed: the amount is taken first.
    typeIntoCell(*table.window, 12, "250000");
    press(*table.window, "?CALCULATE");
    QCOMPARE(table.loan.pmt(12), dec("250000"));
    QCOMPARE(table.loan.mov.payoffPeriod(), 13);
    QCOMPARE(table.loan.pmt(13), dec("-50971.36"));
    // The overpaid sum must not pass for a payment due: its sign shows, although n15.2 has none.
    QCOMPARE(table.text(13), QStringLiteral("-50,971.36"));
    for (int k = 14; k <= 360; ++k) {
        QCOMPARE(table.loan.pmt(k), Decimal());
        QCOMPARE(table.text(k), QStringLiteral("0.00"));
    }
    QCOMPARE(table.text(12), QStringLiteral("250,000.00"));
    QCOMPARE(table.loan.work->oldPayoff, 13);
    QVERIFY(table.messages.shown().empty());
}

void PaymentTableWindowTest::loweredPaymentBeforeOldPayoffStaysAndLaterPeriodsAreRestored() {
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    typeIntoCell(*table.window, 60, "100000");
    press(*table.window, "?CALCULATE");
    QCOMPARE(table.loan.mov.payoffPeriod(), 149);
    QCOMPARE(table.loan.pmt(149), dec("299.65"));
    QCOMPARE(table.loan.pmt(150), Decimal());

    typeIntoCell(*table.window, 30, "0");
    typeIntoCell(*table.window, 140, "1000");
    // A lowered amount at or after the previous final period is raised back.
    typeIntoCell(*table.window, 150, "500");
    press(*table.window, "?CALCULATE");
    QCOMPARE(table.loan.pmt(30), Decimal());
    QCOMPARE(table.text(30), QStringLiteral("0.00"));
    QCOMPARE(table.loan.pmt(140), dec("1000"));
    QCOMPARE(table.text(140), QStringLiteral("1,000.00"));
    QCOMPARE(table.loan.mov.payoffPeriod(), 151);
    QCOMPARE(table.loan.pmt(149), dec("1264.14"));
    QCOMPARE(table.loan.pmt(150), dec("1264.14"));
    QCOMPARE(table.text(150), QStringLiteral("1,264.14"));
    QCOMPARE(table.loan.pmt(151), dec("463.85"));
    QCOMPARE(table.text(151), QStringLiteral("463.85"));
    QCOMPARE(table.loan.pmt(152), Decimal());
    QCOMPARE(table.loan.work->oldPayoff, 151);
}

void PaymentTableWindowTest::balanceEqualToPaymentDoesNotEndTheSchedule() {
    // Without interest, 12,000 over one year pays 1,000.00 a month and the balance before the
    // twelfth payment is exactly 1,000.00.
    OpenTable table({.amount = "12000", .rate = "0", .term = 1, .first = kJanuary2024},
                    monthlyFromJanuaryLayout());
    QCOMPARE(table.loan.payment(), dec("1000"));
    QCOMPARE(table.loan.work->principalArray[12], 1000.0);
    QCOMPARE(table.loan.pmt(12), dec("1000"));
    QCOMPARE(table.text(12), QStringLiteral("1,000.00"));
    QCOMPARE(table.loan.mov.payoffPeriod(), 13);
    QCOMPARE(table.loan.pmt(13), Decimal());
    QCOMPARE(table.loan.work->oldPayoff, 13);
}

void PaymentTableWindowTest::resetRefillsEveryPeriodWithoutRecalculating() {
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    typeIntoCell(*table.window, 100, "90000");
    press(*table.window, "?CALCULATE");
    QVERIFY(table.loan.mov.payoffPeriod() < 360);
    const int payoffBeforeReset = table.loan.mov.payoffPeriod();

    press(*table.window, "?RESET");
    for (int k = 1; k <= 360; ++k) {
        QCOMPARE(table.loan.pmt(k), dec("1264.14"));
        QCOMPARE(table.text(k), QStringLiteral("1,264.14"));
    }
    // No recalculation: the final period found last stays as it was.
    QCOMPARE(table.loan.mov.payoffPeriod(), payoffBeforeReset);
    // What closing without Save then does is the editor's run: edit_payments_command_test.
}

void PaymentTableWindowTest::saveRecalculatesAndClosesAccepted() {
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    typeIntoCell(*table.window, 12, "250000");
    press(*table.window, "?ROUNDSAVE");
    QVERIFY(!table.window->isVisible());
    QCOMPARE(table.window->result(), int{QDialog::Accepted});
    QCOMPARE(table.loan.pmt(12), dec("250000"));
    QCOMPARE(table.loan.mov.payoffPeriod(), 13);
    QCOMPARE(table.loan.pmt(13), dec("-50971.36"));
}

void PaymentTableWindowTest::saveWithoutEditsStillClosesAccepted() {
    OpenTable table({.cycle = "Bi-Monthly", .first = kJanuary2024}, biMonthlyLayout());
    press(*table.window, "?ROUNDSAVE");
    QVERIFY(!table.window->isVisible());
    QCOMPARE(table.window->result(), int{QDialog::Accepted});
    QCOMPARE(table.loan.mov.payoffPeriod(), 720);
}

void PaymentTableWindowTest::helpOpensTheEditingTopic() {
    OpenTable table({.cycle = "Bi-Weekly", .first = kJanuary2024}, biWeeklyLayout());
    table.help.setHelpFile("tolva.hlp");
    press(*table.window, "?HELPROUND");
    QVERIFY(table.help.window() != nullptr);
    QVERIFY(table.help.window()->isVisible());
    QCOMPARE(table.help.window()->currentTopic(), QStringLiteral("Editing_Individual_Payments"));
    // The table stays open behind the help.
    QVERIFY(table.window->isVisible());
    table.help.window()->close();
}

void PaymentTableWindowTest::f1OpensTheEditingTopic() {
    OpenTable table({.cycle = "Annually", .first = kJanuary2024}, annualLayout());
    table.help.setHelpFile("tolva.hlp");
    typeIntoCell(*table.window, 3, "9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QVERIFY(table.help.window() != nullptr);
    QTRY_VERIFY(table.help.window()->isVisible());
    QCOMPARE(table.help.window()->currentTopic(), QStringLiteral("Editing_Individual_Payments"));
    QVERIFY(table.window->isVisible());
    table.help.window()->close();
}

void PaymentTableWindowTest::saveAfterARefusedRecalculationKeepsTheWindowOpen() {
    // The loan of scheduleBeyondEveryFigureIsTold: without its first payment the balance
    // outgrows every figure, and the pass refuses the schedule.
    OpenTable table({.amount = "100000.10", .rate = "7500", .first = kJanuary2024},
                    monthlyFromJanuaryLayout());
    const QString firstPayment = table.text(1);
    typeIntoCell(*table.window, 1, "0");
    press(*table.window, "?ROUNDSAVE");
    QCOMPARE(table.messages.shown().size(), std::size_t{1});
    QVERIFY2(QString::fromStdString(table.messages.last().text).contains("balance"),
             table.messages.last().text.c_str());
    QVERIFY(table.window->isVisible());
    QCOMPARE(table.window->result(), int{QDialog::Rejected});
    QCOMPARE(table.text(1), QStringLiteral("0.00"));

    // Mended, Save goes through.
    typeIntoCell(*table.window, 1, firstPayment);
    press(*table.window, "?ROUNDSAVE");
    QVERIFY(!table.window->isVisible());
    QCOMPARE(table.window->result(), int{QDialog::Accepted});
}

void PaymentTableWindowTest::scheduleBeyondEveryFigureIsTold() {
    // At 7,500 % a year a month's interest is 6.25 times the balance and the payment nearly
    // all interest: this loan ends with its second payment. Leave out the first and the
    // balance outgrows every figure a double holds.
    OpenTable table({.amount = "100000.10", .rate = "7500", .first = kJanuary2024},
                    monthlyFromJanuaryLayout());
    QCOMPARE(table.loan.mov.payoffPeriod(), 2);
    QVERIFY(table.messages.shown().empty());
    typeIntoCell(*table.window, 1, "0");
    press(*table.window, "?CALCULATE");
    QCOMPARE(table.messages.shown().size(), std::size_t{1});
    QCOMPARE(table.messages.last().title, std::string("Enter Monthly Payment"));
    QVERIFY2(QString::fromStdString(table.messages.last().text).contains("balance"),
             table.messages.last().text.c_str());
    QVERIFY(table.window->isVisible());
    QCOMPARE(table.loan.pmt(1), Decimal());
    QCOMPARE(table.text(1), QStringLiteral("0.00"));
}

void PaymentTableWindowTest::badInputIsRefusedAndTheAmountKept_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("says");
    QTest::newRow("letters") << "12a0"
                             << "";
    QTest::newRow("a word") << "lots"
                            << "";
    // n15.2 shows ten integer digits, the element holds nine.
    QTest::newRow("ten integer digits") << "1234567890"
                                        << "999,999,999.99";
    QTest::newRow("ten digits grouped") << "1,000,000,000.00"
                                        << "999,999,999.99";
    QTest::newRow("negative") << "-100"
                              << "negative";
    QTest::newRow("two points") << "12.3.4"
                                << "";
}

void PaymentTableWindowTest::badInputIsRefusedAndTheAmountKept() {
    QFETCH(QString, typed);
    QFETCH(QString, says);
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    typeIntoCell(*table.window, 5, typed);
    QTest::keyClick(cell(*table.window, 5), Qt::Key_Tab);
    QCOMPARE(table.messages.shown().size(), std::size_t{1});
    const Message& refusal = table.messages.last();
    QVERIFY(!refusal.text.empty());
    QVERIFY2(QString::fromStdString(refusal.text).contains(says), refusal.text.c_str());
    QCOMPARE(table.loan.pmt(5), dec("1264.14"));
    QCOMPARE(table.text(5), QStringLiteral("1,264.14"));

    // Refused while a button is pressed: the command does not run.
    typeIntoCell(*table.window, 6, typed);
    press(*table.window, "?ROUNDSAVE");
    QVERIFY(table.window->isVisible());
    QCOMPARE(table.window->result(), int{QDialog::Rejected});
    QCOMPARE(table.loan.pmt(6), dec("1264.14"));
}

// The grids as drawn: a column is a loan year, its periods top to bottom, ten years a band;
// the tables of one or two payments a year have three bands on their one tab. A key with no
// cell that way (the grid's edge, a disabled cell past the loan's end) leaves the focus.
void PaymentTableWindowTest::arrowKeysMoveToTheNeighbouringCell_data() {
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<int>("term");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    const int left = Qt::Key_Left;
    const int right = Qt::Key_Right;
    QTest::newRow("monthly down") << "Monthly" << 30 << 5 << down << 6;
    QTest::newRow("monthly up") << "Monthly" << 30 << 5 << up << 4;
    QTest::newRow("monthly right: the next year") << "Monthly" << 30 << 5 << right << 17;
    QTest::newRow("monthly left") << "Monthly" << 30 << 17 << left << 5;
    QTest::newRow("monthly December: the column ends") << "Monthly" << 30 << 12 << down << 12;
    QTest::newRow("monthly January: the column ends") << "Monthly" << 30 << 13 << up << 13;
    QTest::newRow("monthly first year: the tab ends") << "Monthly" << 30 << 3 << left << 3;
    QTest::newRow("monthly tenth year: the tab ends") << "Monthly" << 30 << 111 << right << 111;
    QTest::newRow("monthly second tab") << "Monthly" << 30 << 121 << right << 133;
    QTest::newRow("second tab's first year") << "Monthly" << 30 << 121 << left << 121;
    QTest::newRow("bi-weekly down") << "Bi-Weekly" << 30 << 25 << down << 26;
    QTest::newRow("bi-weekly right") << "Bi-Weekly" << 30 << 25 << right << 51;
    QTest::newRow("annual down: the band under it") << "Annual" << 30 << 3 << down << 13;
    QTest::newRow("annual up: the band over it") << "Annual" << 30 << 23 << up << 13;
    QTest::newRow("annual last band") << "Annual" << 30 << 23 << down << 23;
    QTest::newRow("annual first band") << "Annual" << 30 << 3 << up << 3;
    QTest::newRow("bi-annual down within the year") << "Bi-Annual" << 30 << 3 << down << 4;
    QTest::newRow("bi-annual down to the next band") << "Bi-Annual" << 30 << 4 << down << 23;
    QTest::newRow("bi-annual up to the band over it") << "Bi-Annual" << 30 << 23 << up << 4;
    // A 15-year bi-weekly loan ends in period 390: the cells after it are disabled.
    QTest::newRow("past the loan's end below") << "Bi-Weekly" << 15 << 390 << down << 390;
    QTest::newRow("past the loan's end beside") << "Bi-Weekly" << 15 << 380 << right << 380;
    QTest::newRow("back from the loan's end") << "Bi-Weekly" << 15 << 390 << left << 364;
}

void PaymentTableWindowTest::arrowKeysMoveToTheNeighbouringCell() {
    QFETCH(QString, cycle);
    QFETCH(int, term);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    const std::string cycleName = cycle.toStdString();
    SampleLoan loan = acceptedLoan({.term = term, .cycle = cycleName, .first = kJanuary2024});
    const PaymentTableLayout& layout = paymentTableLayout(
        cycle == "Monthly"
            ? PaymentEditor::monthlyFromJanuary
            : (cycle == "Bi-Weekly"
                   ? PaymentEditor::biWeekly
                   : (cycle == "Annual" ? PaymentEditor::annual : PaymentEditor::biAnnual)));
    OpenTableOn table(loan, layout);
    PaymentTableWindow& window = *table.window;
    enterCell(window, from);
    QCOMPARE(focusedElement(window), from);
    QTest::keyClick(cell(window, from), static_cast<Qt::Key>(key));
    QCOMPARE(focusedElement(window), to);
    if (to != from) {
        // Entered as by Tab: the first key typed replaces what the cell shows.
        QLineEdit* now = cell(window, to);
        QCOMPARE(now->selectedText(), now->text());
    }
    QVERIFY(table.messages.shown().empty());
}

// An arrow key leaves a cell as Tab does: the typed amount is taken, a refused one is told and
// the focus stays. Left and Right first move the caret through an amount being typed.
void PaymentTableWindowTest::anArrowKeyLeavesACellAsTabDoes() {
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    PaymentTableWindow& window = *table.window;
    typeIntoCell(window, 5, "2000");
    QTest::keyClick(cell(window, 5), Qt::Key_Down);
    QCOMPARE(focusedElement(window), 6);
    QCOMPARE(table.loan.pmt(5), dec("2000"));
    QCOMPARE(table.text(5), QStringLiteral("2,000.00"));

    typeIntoCell(window, 17, "3000");
    QTest::keyClick(cell(window, 17), Qt::Key_Left);
    QCOMPARE(focusedElement(window), 17);
    QCOMPARE(cell(window, 17)->cursorPosition(), 3);
    QTest::keyClick(cell(window, 17), Qt::Key_Home);
    QTest::keyClick(cell(window, 17), Qt::Key_Left);
    QCOMPARE(focusedElement(window), 5);
    QCOMPARE(table.loan.pmt(17), dec("3000"));
    // Entered whole: Right goes straight back.
    QTest::keyClick(cell(window, 5), Qt::Key_Right);
    QCOMPARE(focusedElement(window), 17);
    // The caret at the end of a typed amount: Right moves on, taking it.
    typeIntoCell(window, 29, "4000");
    QTest::keyClick(cell(window, 29), Qt::Key_Right);
    QCOMPARE(focusedElement(window), 41);
    QCOMPARE(table.loan.pmt(29), dec("4000"));
    QVERIFY(table.messages.shown().empty());

    // Up and Down take no caret: a refused amount is told at once and the cell keeps the
    // focus, with what it had.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Right}) {
        const std::size_t told = table.messages.shown().size();
        typeIntoCell(window, 18, "12a0");
        QTest::keyClick(cell(window, 18), key);
        QCOMPARE(table.messages.shown().size(), told + 1);
        QCOMPARE(focusedElement(window), 18);
        QCOMPARE(table.loan.pmt(18), table.loan.payment());
    }
    // Shift with an arrow still selects within the text.
    enterCell(window, 19);
    QTest::keyClick(cell(window, 19), Qt::Key_Home);
    QTest::keyClick(cell(window, 19), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(focusedElement(window), 19);
    QCOMPARE(cell(window, 19)->selectedText().size(), 1);
}

// Ctrl+Page Down and Ctrl+Page Up turn the tabs from anywhere in the window; from a cell the
// focus goes to the same place on the other tab, the typed amount taken as by Tab.
void PaymentTableWindowTest::ctrlPageDownAndUpTurnThePage() {
    OpenTable table({.first = kJanuary2024}, monthlyFromJanuaryLayout());
    PaymentTableWindow& window = *table.window;
    QTabWidget& sheet = sheetOf(window);
    QCOMPARE(sheet.currentIndex(), 0);
    typeIntoCell(window, 5, "2000");
    QTest::keyClick(cell(window, 5), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(sheet.currentIndex(), 1);
    QCOMPARE(focusedElement(window), 125);
    QCOMPARE(table.loan.pmt(5), dec("2000"));
    QTest::keyClick(cell(window, 125), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(sheet.currentIndex(), 2);
    QCOMPARE(focusedElement(window), 245);
    // The last tab stays the last.
    QTest::keyClick(cell(window, 245), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(sheet.currentIndex(), 2);
    QCOMPARE(focusedElement(window), 245);
    QTest::keyClick(cell(window, 245), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(sheet.currentIndex(), 1);
    QCOMPARE(focusedElement(window), 125);

    // A refused amount keeps the tab and the focus where they are.
    typeIntoCell(window, 130, "lots");
    QTest::keyClick(cell(window, 130), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(table.messages.shown().size(), std::size_t{1});
    QCOMPARE(sheet.currentIndex(), 1);
    QCOMPARE(focusedElement(window), 130);

    // From a button the page turns and the focus stays on the button.
    QWidget* calculate = window.form().control("?CALCULATE");
    calculate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(calculate, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(sheet.currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), calculate);
    QTest::keyClick(calculate, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(sheet.currentIndex(), 0);

    // Past the loan's end the cells are disabled: the focus goes to the tab's last open cell,
    // or to the tabs when the page has none.
    SampleLoan shorter = acceptedLoan({.term = 15, .cycle = "Bi-Weekly", .first = kJanuary2024});
    OpenTableOn biWeekly(shorter, biWeeklyLayout());
    PaymentTableWindow& other = *biWeekly.window;
    enterCell(other, 234); // year 9, its last period
    QTest::keyClick(cell(other, 234), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(sheetOf(other).currentIndex(), 1);
    QCOMPARE(focusedElement(other), 390);
    QTest::keyClick(cell(other, 390), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(sheetOf(other).currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), sheetOf(other).tabBar());
    QTest::keyClick(sheetOf(other).tabBar(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(sheetOf(other).currentIndex(), 1);
}

QTEST_MAIN(PaymentTableWindowTest)
#include "payment_table_window_test.moc"
