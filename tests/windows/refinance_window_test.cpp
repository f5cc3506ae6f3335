// SPDX-License-Identifier: GPL-3.0-or-later
// Mortgage > Refinance... on the example portfolio, driven as a user drives it: the example's
// 30-year loan (320,000 at 6.75 %, monthly from 2024-03-01) refinanced on 1/01/2027 at 5.5 % for
// 30 years with 3,000 of costs paid in cash. The replay of both schedules (tests/report/
// refinance_test.cpp quotes it): 35 payments made leave 309,375.34 owed; the old loan pays
// 2,075.51, the new 1,756.60, so 318.91 is saved a month and 3,000 / 318.91 = 9.41 breaks even at
// the 10th payment (11/01/2027) with 3,189.10 saved. The APR is checked against LibreOffice
// Calc's RATE when it is installed.
#include "core/calculate.hpp"
#include "fixtures/libreoffice_calc.hpp"
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "windows/refinance_window.hpp"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTest>

using namespace quillon;
using namespace quillon::testing;

namespace {

namespace fs = std::filesystem;

constexpr int kThirtyYearRow = 2; // "30-year fixed, 3 bedroom house (6.75)"

class RefinanceWindowTest : public QObject {
    Q_OBJECT

    RefinanceWindow* openRefinance(ProgramHarness& program) {
        // The window is modal over the main window: the test drives it itself.
        program.modals().expect(
            [](QWidget& modal) { return qobject_cast<RefinanceWindow*>(&modal) != nullptr; });
        program.window().action("?FILMREFINANCE")->trigger();
        program.settle();
        auto* window = program.window().findChild<RefinanceWindow*>();
        return window != nullptr && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    static void type(RefinanceWindow& window, const char* name, const QString& text) {
        auto* entry = window.findChild<QLineEdit*>(name);
        QVERIFY(entry != nullptr);
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Backspace);
        QTest::keyClicks(entry, text);
    }

    static void refinanceOn(RefinanceWindow& window, const QString& date, const QString& rate,
                            const QString& term, const QString& costs) {
        type(window, "refinanceDate", date);
        type(window, "refinanceRate", rate);
        type(window, "refinanceTerm", term);
        type(window, "refinanceCosts", costs);
        QTest::mouseClick(window.findChild<QPushButton*>("refinanceButton"), Qt::LeftButton);
    }

    static QString figure(const RefinanceWindow& window, const char* name) {
        const auto* label = window.findChild<QLabel*>(QStringLiteral("refinance.") + name);
        return label != nullptr ? label->text() : QStringLiteral("(no %1)").arg(name);
    }

    static QString summary(const RefinanceWindow& window) {
        return window.findChild<QLabel*>("refinanceSummary")->text();
    }

    static QStringList seriesNames(const RefinanceWindow& window) {
        QStringList names;
        for (const QAbstractSeries* series :
             window.findChild<QChartView*>("refinanceChart")->chart()->series()) {
            names << series->name();
        }
        return names;
    }

private slots:
    void theExampleLoanBreaksEvenAtTheReplaysPaymentAndAddsTheNewLoan() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        QVERIFY(writeExamplePortfolio(file, program.clock()).ok());
        program.start();
        program.chooseRow(kThirtyYearRow);
        const LoanRecord before = program.mov();
        const std::size_t loansBefore = liveLoansOf(file).size();

        RefinanceWindow* window = openRefinance(program);
        QVERIFY(window != nullptr);
        // Today is 6/15/2026 in the harness: the next payment is July's.
        QCOMPARE(window->findChild<QLineEdit*>("refinanceDate")->text(), QString("7/01/2026"));
        QVERIFY(!window->findChild<QPushButton*>("refinanceAdd")->isEnabled());
        refinanceOn(*window, "1/01/2027", "5.5", "30", "3,000");
        QVERIFY2(summary(*window).contains("Principal owed on 1/01/2027: 309,375.34, after 35 "
                                           "payments of the old loan."),
                 qPrintable(summary(*window)));
        QCOMPARE(figure(*window, "payment.old"), QString("2,075.51"));
        QCOMPARE(figure(*window, "payment.new"), QString("1,756.60"));
        QCOMPARE(figure(*window, "payment.difference"), QString("-318.91"));
        QCOMPARE(figure(*window, "payments.old"), QString("325"));
        QCOMPARE(figure(*window, "payments.new"), QString("360"));
        QCOMPARE(figure(*window, "payoffTime.old"), QString("27 years 1 month"));
        QCOMPARE(figure(*window, "apr.old"), QString("6.750 %"));
        QVERIFY(summary(*window).contains("Break-even: payment 10 (11/01/2027), 3,189.10 saved."));
        QCOMPARE(seriesNames(*window), (QStringList{"Old loan", "New loan", "Break-even"}));
        QVERIFY(window->findChild<QChartView*>("refinanceChart")
                    ->accessibleDescription()
                    .contains("break-even at payment 10 (11/01/2027)"));
        // Nothing of the loan shown changed.
        QCOMPARE(program.mov().bytes().size(), before.bytes().size());
        QVERIFY(std::equal(before.bytes().begin(), before.bytes().end(),
                           program.mov().bytes().begin()));

        const QString apr = figure(*window, "apr.new");
        const auto rate = calcColumn({"RATE(360;-1756.60;306375.34)*1200"});
        if (rate) {
            QVERIFY(std::abs(apr.chopped(2).toDouble() - rate->front()) <= 0.001);
        } else {
            qInfo("LibreOffice (soffice) is not installed: the APR's outside check is skipped");
        }

        QTest::mouseClick(window->findChild<QPushButton*>("refinanceAdd"), Qt::LeftButton);
        program.settle();
        const QString name("30-year fixed, 3 bedroom house refinanced 2027-01-01");
        QCOMPARE(program.shown("?MOV:TITLE"), name);
        QCOMPARE(program.shown("?PAYMENT"), QString("1,756.60"));
        QCOMPARE(program.shown("?MOV:LOCATION"), QString("309,375.34"));
        QVERIFY(!program.controller().hasUnsavedChanges());
        // Stored beside the old loan, which is as it was; calculated apart, the stored loan pays
        // the new payment from one month after the refinance date.
        const std::vector<LoanRecord> loans = liveLoansOf(file);
        QCOMPARE(loans.size(), loansBefore + 1);
        bool found = false;
        for (LoanRecord loan : loans) {
            if (QString::fromStdString(std::string(trimmedRight(loan.title()))) == name) {
                found = true;
                auto work = std::make_unique<WorkingStorage>();
                QVERIFY(calculate(loan, *work, program.clock()).ok());
                QCOMPARE(QString::fromStdString(work->payment.value().toFixed(2)),
                         QString("1756.60"));
                QCOMPARE(loan.firstPaymentDate(), date(2, 1, 2027, program.clock()));
            }
            if (loan.title() == before.title()) {
                QCOMPARE(loan.amount(), before.amount());
            }
        }
        QVERIFY(found);
    }

    // 300,000 over 30 years at 6 % from January 2025, rising to 8 % at payment 61 (January
    // 2030), refinanced on 7/01/2030. Worked out apart in doubles (the balance carried as
    // B x (1 + r) - payment): 1,798.65 a month leaves 279,163.18 after payment 60; its recast
    // over 300 payments at 8 % is 2,154.63; seven of them at 0.08/12 leave 277,066.83 after
    // payment 67. Without the change the same 67 payments would leave 276,300.69 at 1,798.65.
    void anAdjustableLoanIsRefinancedFromWhatItsScheduleOwes() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq",
                       {{"Reset", 30, "6", "300000", "Monthly", 1, 2025}}, program.clock());
        program.start();
        AnnualRate eight;
        eight.setUnits(8'000);
        program.controller().session().setRateSchedule(
            RateSchedule{.changes = {{.period = 61, .date = 0, .rate = eight}}, .plan = {}});
        program.click("?CALCULATE");

        RefinanceWindow* window = openRefinance(program);
        QVERIFY(window != nullptr);
        refinanceOn(*window, "7/01/2030", "5", "25", "0");
        QVERIFY2(summary(*window).contains("Principal owed on 7/01/2030: 277,066.83, after 67 "
                                           "payments of the old loan."),
                 qPrintable(summary(*window)));
        QCOMPARE(figure(*window, "payment.old"), QString("2,154.63"));
        QCOMPARE(figure(*window, "payments.old"), QString("293"));
    }

    void refusedInputsAreSaidAndNothingChanges() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        QVERIFY(writeExamplePortfolio(file, program.clock()).ok());
        program.start();
        program.chooseRow(kThirtyYearRow);
        const QString amount = program.shown("?MOV:LOCATION");
        RefinanceWindow* window = openRefinance(program);
        QVERIFY(window != nullptr);
        auto* add = window->findChild<QPushButton*>("refinanceAdd");

        refinanceOn(*window, "1/01/2027", "five", "30", "3000");
        QVERIFY2(!summary(*window).isEmpty() && !window->refinance(), qPrintable(summary(*window)));
        QVERIFY(!add->isEnabled());
        QVERIFY(window->findChild<QLineEdit*>("refinanceRate")->hasFocus());
        refinanceOn(*window, "13/45/2027", "5.5", "30", "3000");
        QVERIFY(!window->refinance());
        QVERIFY(window->findChild<QLineEdit*>("refinanceDate")->hasFocus());
        refinanceOn(*window, "1/01/2060", "5.5", "30", "3000");
        QCOMPARE(summary(*window),
                 QString("The loan is paid off by 2054-02-01: nothing is left to refinance."));
        QVERIFY(!add->isEnabled());
        refinanceOn(*window, "1/01/2027", "5.5", "200", "3000");
        QVERIFY2(summary(*window).contains("1560"), qPrintable(summary(*window)));

        // A shorter term raises the payment: the costs are never won back.
        refinanceOn(*window, "1/01/2027", "5.5", "15", "3000");
        QCOMPARE(figure(*window, "payment.new"), QString("2,527.85"));
        QVERIFY(
            summary(*window).contains("Break-even: never within the old loan's remaining term."));
        QCOMPARE(seriesNames(*window), (QStringList{"Old loan", "New loan"}));
        QVERIFY(add->isEnabled());
        // A changed input leaves the figures of other terms nothing to add.
        type(*window, "refinanceCosts", "2500");
        QVERIFY(!add->isEnabled());

        window->reject();
        program.settle();
        QCOMPARE(program.shown("?MOV:LOCATION"), amount);
        QVERIFY(!program.controller().hasUnsavedChanges());
    }
};

} // namespace

QTEST_MAIN(RefinanceWindowTest)
#include "refinance_window_test.moc"
