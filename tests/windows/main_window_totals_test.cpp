// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's totals: Monthly outlay, Total Interest and Total Paid under the results, and
// the line that says what the extra payments save, driven on the example portfolio as a user
// would.
#include "core/pictures.hpp"
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "portfolio/savings_line.hpp"
#include "report/loan_totals.hpp"
#include "windows/main_window_definition.hpp"

#include <QLabel>

using namespace quillon;
using namespace quillon::testing;

namespace {

// Order matters here: the layout test walks this list from top to bottom and wants each figure
// below the one before it. The savings line is a separate control and is checked beside these
// three.
const char* const kTotals[] = {"?MONTHLYOUTLAY", "?TOTALINTEREST", "?TOTALPAID"};

// List rows of the example portfolio, in the list's order.
constexpr int kRefinanceRow = 1;
// Only a position in the list, so the tests that compare against storedTotals also check the title
// after choosing the row. If the example's loans are reordered, that check fails before any figure
// is compared.
constexpr int kBiWeeklyRow = 3;

// Writes the portfolio before the start, into the folder and under the name that storedTotals
// reads later, so window and expectation work from one file. A failed write throws, because a bare
// QVERIFY return does not fit a function that returns a reference.
MainWindow& startOnTheExample(ProgramHarness& program) {
    if (!writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok()) {
        throw std::runtime_error("the example portfolio was not written");
    }
    return program.start();
}

// Goes through the picture for digit grouping, so 2352.66 becomes "2,352.66", and trims the
// padding that a 15-wide picture can leave in front.
QString amount(const StoredDecimal<15, 2>& value) {
    return QString::fromStdString(formatDecimal(value.value(), "n15.2")).trimmed();
}
// Uses the same picture as the wider type, so the expected text does not depend on which of the
// two widths a total is stored in.
QString amount(const StoredDecimal<11, 2>& value) {
    return QString::fromStdString(formatDecimal(value.value(), "n15.2")).trimmed();
}

struct ShownTotals {
    QString outlay, interest, paid, savings;
    // Compares all four texts, so one QCOMPARE on the struct covers the three figures and the
    // savings line together.
    bool operator==(const ShownTotals&) const = default;
};

// Trims the savings line, so that a label holding only blanks equals the empty text expected for a
// loan that saves nothing.
ShownTotals shownTotals(ProgramHarness& program) {
    return {program.shown("?MONTHLYOUTLAY"), program.shown("?TOTALINTEREST"),
            program.shown("?TOTALPAID"), program.shown(kSavingsLine).trimmed()};
}

// The totals of the loan titled `title` as stored in the portfolio file, computed apart from
// the window: a fresh read of the record, a fresh working storage.
LoanTotals storedTotals(ProgramHarness& program, std::string_view title) {
    for (const LoanRecord& loan : liveLoansOf(program.folder() / "Example.tvq")) {
        if (sameText(loan.title(), title)) {
            // The loop hands out const records, so the pay cycle and compounding are worked out on
            // a copy, and before loanTotals is given it.
            LoanRecord mov = loan;
            auto work = std::make_unique<WorkingStorage>();
            findPayCycle(mov);
            findCompound(mov);
            return loanTotals(mov, *work, program.clock());
        }
    }
    // A title that matches no loan ends the test with an error instead of giving it empty totals
    // to compare with.
    throw std::logic_error("no such loan");
}

// Takes the wording from savingsLine itself, so comparing with it proves that the window shows
// that text, not what the text says. The literal sentence in the bi-weekly test pins the wording.
ShownTotals expectedTotals(const LoanTotals& totals) {
    return {amount(totals.monthlyOutlay), amount(totals.schedule.totalInterest),
            amount(totals.schedule.totalPaid), QString::fromStdString(savingsLine(totals))};
}

// True only if all three figures and the savings line are in the wanted state. It is therefore not
// enough to negate it: with one control enabled and three greyed, both totalsEnabled(program,
// true) and totalsEnabled(program, false) are false.
bool totalsEnabled(ProgramHarness& program, bool enabled) {
    for (const char* total : kTotals) {
        if (program.control(total)->isEnabled() != enabled) {
            return false;
        }
    }
    return program.control(kSavingsLine)->isEnabled() == enabled;
}

} // namespace

// Each test builds its own harness, so typed values and the written portfolio do not carry over to
// the next. Expected figures come from the stored record, from literals, or, once something has
// been typed, from the record behind the form.
class MainWindowTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void theBiWeeklyPlanShowsItsTotalsAndWhatItsExtraPaymentSaves() {
        ProgramHarness program;
        startOnTheExample(program);
        program.chooseRow(kBiWeeklyRow);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Bi-weekly plan with extra payments"));
        const LoanTotals expected = storedTotals(program, "Bi-weekly plan with extra payments");
        QVERIFY(expected.outcome.ok());
        // Makes sure the example still has something to save; otherwise the savings checks below
        // would have no subject.
        QVERIFY(expected.interestSaved.units() > 0);
        QCOMPARE(shownTotals(program), expectedTotals(expected));
        // `quillon-cli calc --portfolio Example.tvq --loan-at 3` gives monthlyOutlay 2352.66,
        // totalInterest 223403.50 (the amortization table's last line), totalPaid 498401.56,
        // interestSaved 35822.62 and paymentsSaved 76: 76 of 26 a year span 35 whole months.
        QCOMPARE(program.shown("?MONTHLYOUTLAY"), QString("2,352.66"));
        QCOMPARE(program.shown("?TOTALINTEREST"), QString("223,403.50"));
        QCOMPARE(program.shown("?TOTALPAID"), QString("498,401.56"));
        // 76 payments at 26 a year are 76 / 26 * 12 = 35.08 months; the 35 whole ones are 2 years
        // and 11 months.
        QCOMPARE(program.shown(kSavingsLine),
                 QString("Extra payments save 35,822.62 interest; paid off 2 years 11 months "
                         "sooner"));
        const QString savings = program.shown(kSavingsLine);
        QVERIFY2(savings.startsWith("Extra payments save " + amount(expected.interestSaved) +
                                    " interest; paid off "),
                 qPrintable(savings));
        QVERIFY2(savings.endsWith(" sooner"), qPrintable(savings));
        QVERIFY(totalsEnabled(program, true));
    }

    void aLoanWithoutExtraPaymentsShowsItsTotalsAndNoSavingsLine() {
        ProgramHarness program;
        startOnTheExample(program);
        program.chooseRow(kRefinanceRow);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("15-year fixed refinance"));
        const LoanTotals expected = storedTotals(program, "15-year fixed refinance");
        QVERIFY(!expected.hasSavings());
        QCOMPARE(shownTotals(program), expectedTotals(expected));
        // The missing savings line must not come from a panel that is blank altogether, so a
        // figure has to be there.
        QVERIFY(!program.shown("?TOTALPAID").isEmpty());
        QCOMPARE(program.shown(kSavingsLine).trimmed(), QString());
    }

    void theTotalsGreyWithTheResultsAndFollowCalculate() {
        ProgramHarness program;
        startOnTheExample(program);
        program.chooseRow(kBiWeeklyRow);
        // Kept from before the edit: the greyed figures must still equal it, and the recalculated
        // interest must differ from it.
        const ShownTotals before = shownTotals(program);

        // A typed rate leaves the figures as they were, greyed, until Calculate.
        program.enter("?MOV:AUTHOR", "7");
        QVERIFY(totalsEnabled(program, false));
        QVERIFY(!program.control("?PAYMENT")->isEnabled());
        QCOMPARE(shownTotals(program), before);
        program.click("?CALCULATE");
        QVERIFY(totalsEnabled(program, true));
        const ShownTotals after = shownTotals(program);
        // Shows that Calculate took the new rate; without this, a rate that changed nothing would
        // go unnoticed.
        QVERIFY(after.interest != before.interest);
        // Worked from the record and working storage behind the window, since the typed rate is on
        // the form while storedTotals would read the portfolio file.
        QCOMPARE(after, expectedTotals(loanTotals(program.mov(), program.work(), program.clock())));

        // Without the extra payment the schedule is its plain schedule: nothing saved.
        program.enter("?MOV:EDITION", "0");
        program.click("?CALCULATE");
        QCOMPARE(program.shown(kSavingsLine).trimmed(), QString());
        QVERIFY(!program.shown("?TOTALINTEREST").isEmpty());
    }

    void noTotalsWithoutADateOrWhenTheCalculationIsRefused() {
        ProgramHarness program;
        startOnTheExample(program);
        program.chooseRow(kBiWeeklyRow);
        program.enter("?MOV:VALUE", "");
        program.click("?CALCULATE");
        for (const char* total : kTotals) {
            QVERIFY2(program.shown(total).trimmed().isEmpty(), total);
        }
        QCOMPARE(program.shown(kSavingsLine).trimmed(), QString());

        // Putting the date back shows that its absence blanked the totals. It also fills them
        // again, so the refused calculation below has figures to clear.
        program.enter("?MOV:VALUE", "6/1/2023");
        program.click("?CALCULATE");
        QVERIFY(!program.shown("?TOTALINTEREST").isEmpty());

        // 40 years of weekly payments are more periods than the table holds.
        program.enter("?MOV:CATEGORY", "40");
        auto* cycle = program.control<QComboBox>("?MOV:PAYCYCLE");
        cycle->setFocus(Qt::TabFocusReason);
        // Emits the combo box's signal by hand, as a user's pick would. The signal carries the
        // index of "Weekly", and settle() runs before Calculate is clicked.
        cycle->activated(cycle->findText("Weekly"));
        program.settle();
        program.click("?CALCULATE");
        // 40 years of 52 weeks are 2080 payments, above the 1560 that the message has to mention.
        QVERIFY(program.shown(kCalculationMessage).contains("1560"));
        for (const char* total : kTotals) {
            QVERIFY2(program.shown(total).trimmed().isEmpty(), total);
        }
        QCOMPARE(program.shown(kSavingsLine).trimmed(), QString());
    }

    void theTotalsSitUnderTheResultsInBothLayouts() {
        for (const bool scaled : {false, true}) {
            ProgramHarness program;
            // A window of its own, built from the harness's services instead of by start(), so
            // that showInLayout can put it in the layout under test.
            MainWindow window(program.services());
            QVERIFY(showInLayout(window, scaled));
            const WindowForm& form = window.form();
            const UnitRect sheet = form.placement("?SHEET");
            // Starts at the last result and moves down one figure per pass, so each total is held
            // against its upper neighbour.
            UnitRect above = form.placement("?TOTALPAYMENT");
            for (const char* total : kTotals) {
                const UnitRect figure = form.placement(total);
                QVERIFY2(figure.y >= above.y + above.height, total);
                QVERIFY2(figure.y + figure.height <= sheet.y + sheet.height, total);
                QCOMPARE(figure.x, form.placement("?TOTALPAYMENT").x);
                // Shown whole: as wide and high as the control asks, its prompt too.
                for (const QString& name : {QString(total), QString(total) + "STRING"}) {
                    const QWidget* widget = form.control(name);
                    // The height must also be above zero, because a widget with an empty size hint
                    // would meet the first two conditions without being visible.
                    QVERIFY2(widget->width() >= widget->sizeHint().width() &&
                                 widget->height() >= widget->sizeHint().height() &&
                                 widget->height() > 0,
                             qPrintable(name));
                }
                above = figure;
            }
            const UnitRect line = form.placement(kSavingsLine);
            const UnitRect calculate = form.placement("?CALCULATE");
            // Boxes the savings line in: below Calculate, ending left of ?YEARLY, and no lower
            // than the bottom edge of ?PANELUSE.
            QVERIFY(line.y >= calculate.y + calculate.height);
            QVERIFY(line.x + line.width <= form.placement("?YEARLY").x);
            QVERIFY(line.y + line.height <=
                    form.placement("?PANELUSE").y + form.placement("?PANELUSE").height);
            // A long line fits on its lines.
            auto* label = form.control<QLabel>(kSavingsLine);
            // Measures a seven-figure "cost more" sentence wrapped at the label's real width. The
            // rectangle is ten labels high, which leaves room for the wrapped text to come out
            // taller than the label, and so to fail.
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->width(), 10 * label->height()), Qt::TextWordWrap,
                "Extra payments cost 1,234,567.89 more interest; paid off 12 years 11 months "
                "later");
            QVERIFY2(needed.height() <= label->height(), scaled ? "scaled" : "plain");
        }
    }

    void theTotalsAreNamedByTheirPrompts() {
        ProgramHarness program;
        startOnTheExample(program);
        QCOMPARE(program.control("?MONTHLYOUTLAY")->accessibleName(), QString("Monthly outlay"));
        QCOMPARE(program.control("?TOTALINTEREST")->accessibleName(), QString("Total Interest"));
        QCOMPARE(program.control("?TOTALPAID")->accessibleName(), QString("Total Paid"));
        // The savings line is named only while it says something.
        QVERIFY(program.control<QLabel>(kSavingsLine)->text().trimmed().isEmpty());
        QCOMPARE(program.control(kSavingsLine)->accessibleName(), QString());
    }
};

QTEST_MAIN(MainWindowTotalsTest)
#include "main_window_totals_test.moc"
