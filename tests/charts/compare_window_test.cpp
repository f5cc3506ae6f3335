// SPDX-License-Identifier: GPL-3.0-or-later
// The compare window driven as a user would, on the example portfolio: the loan shown comes
// checked first, two to four loans fill the table and the chart with the figures calc gives,
// fewer leave a hint, a refused loan shows its reason and no curve, the table is copied and
// exported, and the portfolio never changes.
#include "charts/chart_texts.hpp"
#include "charts/compare_window.hpp"
#include "core/calculate.hpp"
#include "core/pay_cycle.hpp"
#include "doubles/recording_message_box.hpp"
#include "fixtures/report_folder.hpp"
#include "fixtures/sample_loans.hpp"
#include "portfolio/example_portfolio.hpp"
#include "portfolio/portfolio_listing.hpp"
#include "report/amortization.hpp"
#include "report/comparison_table.hpp"
#include "report/loan_totals.hpp"
#include "report/schedule_rows.hpp"
#include "store/profile_file.hpp"
#include "ui/status_line.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMultiMap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

using namespace quillon;
using quillon::testing::RecordingMessageBox;
using quillon::testing::ReportFolder;

namespace {

// The example portfolio's places: 1 the 15-year, 2 the 30-year, 3 the bi-weekly plan.
constexpr int k15 = 1;
constexpr int k30 = 2;
constexpr int kBiWeekly = 3;

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A stored loan as the main window shows it: read from its place, its payoff kept as the old
// one, and calculated once.
testing::SampleLoan readAndShow(const std::filesystem::path& portfolio, int place) {
    testing::SampleLoan s;
    (void)readLoanAt(portfolio, place, s.mov);
    s.work->oldPayoff = s.mov.payoffPeriod();
    s.outcome = calculate(s.mov, *s.work, testing::fixedToday());
    return s;
}

// The loan shown as the main window hands it over: its figures and series as its calculation left
// them, where it is stored.
ShownLoan shownLoan(const testing::SampleLoan& loan, std::optional<RecordPosition> stored) {
    const Clock& clock = testing::fixedToday();
    if (!loan.outcome.ok()) {
        return {loan.mov.title(),
                stored,
                {compareFigures(loan.mov, *loan.work, clock),
                 loanChartSeries(loan.mov, *loan.work, clock)}};
    }
    return {loan.mov.title(),
            stored,
            {comparedCalculatedLoan(loan.mov, *loan.work,
                                    calculatedLoanTotals(loan.mov, *loan.work, clock)),
             calculatedLoanChartSeries(loan.mov, *loan.work, clock)}};
}

// The shown loan with the place it is stored at.
struct StoredLoan {
    testing::SampleLoan loan;
    std::optional<RecordPosition> stored;

    ShownLoan shown() const { return shownLoan(loan, stored); }
};

// The portfolio as the main window holds it open: its list, and its loans read by position
// from the one store, which is opened read-only here so that nothing can change the file.
class OpenPortfolio {
public:
    explicit OpenPortfolio(const std::filesystem::path& path)
        : file_(path.string()), loans_(listPortfolio(path).loans) {
        if (!store_.openReadOnly(path).ok()) {
            throw std::runtime_error("cannot open the portfolio");
        }
    }

    // The figures of a stored loan as the controller gives them, calculated with `clock`.
    ComparedSource source(const Clock& clock = testing::fixedToday()) {
        return {loans_, [this, &clock](RecordPosition position) {
                    ++reads_;
                    auto mov = std::make_unique<LoanRecord>();
                    HomeValue value;
                    RateSchedule rateSchedule;
                    StoredLoanFigures stored;
                    stored.status = store_.read(position, *mov);
                    if (stored.status.ok()) {
                        stored.status = store_.readHomeValue(position, value);
                    }
                    if (stored.status.ok()) {
                        stored.status = store_.readRateSchedule(position, rateSchedule);
                    }
                    if (stored.status.ok()) {
                        stored.figures = storedLoanFigures(*mov, value, rateSchedule, clock);
                    }
                    return stored;
                }};
    }
    int reads() const { return reads_; }

private:
    std::string file_;
    LoanList loans_;
    RecordStore store_;
    int reads_ = 0;
};

StoredLoan showStored(const std::filesystem::path& portfolio, int place) {
    return {readAndShow(portfolio, place), listPortfolio(portfolio).loans.at(place)->pointer};
}

// What calc computes for the loan at `place`, read on its own.
LoanTotals calcTotals(const std::filesystem::path& portfolio, int place, Decimal& payment) {
    const testing::SampleLoan s = readAndShow(portfolio, place);
    payment = s.payment();
    return loanTotals(s.mov, *s.work, testing::fixedToday());
}

// The date the loan's exported schedule ends on, its last line's, as the window writes dates
// ("12/01/2039").
QString lastExportedDate(const std::filesystem::path& portfolio, int place) {
    testing::SampleLoan s = readAndShow(portfolio, place);
    // As the viewer's Export makes it: the table written, then its rows as CSV.
    if (!amortizationTable(s.mov, *s.work, testing::fixedToday(), false).outcome.ok()) {
        return QStringLiteral("<no schedule>");
    }
    const std::vector<std::string> csv =
        scheduleCsvLines(scheduleRows(s.mov, *s.work, false), false);
    const QStringList fields = QString::fromStdString(csv.back()).split(QLatin1Char(','));
    const QStringList ymd = fields.value(1).split(QLatin1Char('-'));
    if (ymd.size() != 3) {
        return QStringLiteral("<no date>");
    }
    return QStringLiteral("%1/%2/%3").arg(ymd[1].toInt()).arg(ymd[2], ymd[0]);
}

QAbstractButton& pushButton(QWidget& window, const char* name) {
    auto* found = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    Q_ASSERT(found != nullptr);
    return *found;
}

QString cell(const CompareWindow& window, const QString& label, int column) {
    QTableWidget& table = *window.table();
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.verticalHeaderItem(r)->text() == label) {
            return table.item(r, column)->text();
        }
    }
    return QStringLiteral("<no row %1>").arg(label);
}

void check(CompareWindow& window, int row, bool on) {
    window.loanList()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// The letters the window's texts underline ("C&opy" underlines o), by control; "&&" is an
// ampersand, no access key.
QMultiMap<QChar, QString> accessKeys(QWidget& window) {
    QMultiMap<QChar, QString> keys;
    const auto add = [&keys](const QString& text, const QString& control) {
        for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
             at = text.indexOf(QLatin1Char('&'), at + 2)) {
            if (text[at + 1] != QLatin1Char('&')) {
                keys.insert(text[at + 1].toLower(), control);
            }
        }
    };
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        add(button->text(), button->objectName());
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        add(label->text(), label->objectName());
    }
    return keys;
}

// The controls Tab meets from `start` until it comes back to it (at most `most` presses), by
// name; "<trapped>" when it stays on one control.
QStringList tabRound(QWidget& start, Qt::Key key, int most = 20) {
    QStringList names;
    QWidget* at = &start;
    for (int press = 0; press < most; ++press) {
        names << at->objectName();
        QTest::keyClick(at, key);
        QWidget* next = QApplication::focusWidget();
        if (next == nullptr || next == at) {
            names << QStringLiteral("<trapped>");
            return names;
        }
        if (next == &start) {
            return names;
        }
        at = next;
    }
    names << QStringLiteral("<no way back>");
    return names;
}

class Portfolio {
public:
    Portfolio() {
        if (!writeExamplePortfolio(path_, testing::fixedToday()).ok()) {
            throw std::runtime_error("cannot write the example portfolio");
        }
    }
    const std::filesystem::path& path() const { return path_; }

private:
    ReportFolder folder_;
    std::filesystem::path path_ = folder_.folder() / "Example.tvq";
};

} // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theLoanShownComesFirstAndTheFiguresAreCalcs() {
        Portfolio portfolio;
        const std::string before = bytesOf(portfolio.path());
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.loanList()->count(), 5);
        QCOMPARE(window.loanList()->item(k30 - 1)->checkState(), Qt::Checked);
        // One loan: no table, a hint, nothing to copy or export.
        QCOMPARE(window.table()->rowCount(), 0);
        QVERIFY(!window.hint()->text().isEmpty());
        QVERIFY(!pushButton(window, "COPY").isEnabled());
        QVERIFY(!pushButton(window, "EXPORT").isEnabled());

        check(window, k15 - 1, true);
        check(window, kBiWeekly - 1, true);
        QCOMPARE(window.table()->columnCount(), 3);
        QVERIFY(window.hint()->text().isEmpty());
        const int places[] = {k30, k15, kBiWeekly};
        for (int column = 0; column < 3; ++column) {
            Decimal payment;
            const LoanTotals totals = calcTotals(portfolio.path(), places[column], payment);
            QCOMPARE(cell(window, "Payment", column), amountText(payment));
            QCOMPARE(cell(window, "Monthly outlay", column),
                     amountText(totals.monthlyOutlay.value()));
            QCOMPARE(cell(window, "Total interest", column),
                     amountText(totals.schedule.totalInterest.value()));
            QCOMPARE(cell(window, "Total paid", column),
                     amountText(totals.schedule.totalPaid.value()));
            QCOMPARE(cell(window, "Number of payments", column),
                     QString::number(totals.schedule.noPayments));
            // Paid off when the table and its CSV end, not on the 365-day estimate.
            QCOMPARE(cell(window, "Paid off", column),
                     lastExportedDate(portfolio.path(), places[column]));
        }
        // The bi-weekly plan's 26 payments a year do not compare with monthly ones by their
        // count: the row sets the time to pay off against the first's, 360 months against
        // 180 and against 556 x 12 / 26 = 256.6.
        QCOMPARE(cell(window, "Payments against the first", 1),
                 QStringLiteral("<no row Payments against the first>"));
        QCOMPARE(cell(window, "Number of payments", 2), QStringLiteral("556"));
        QCOMPARE(cell(window, "Time to pay off against the first", 1),
                 QStringLiteral("15 years shorter"));
        QCOMPARE(cell(window, "Time to pay off against the first", 2),
                 QStringLiteral("8 years 7 months shorter"));
        QCOMPARE(cell(window, "Interest rate", 0), QStringLiteral("6.75 %"));
        // Without the bi-weekly plan the two monthly loans compare by the count.
        check(window, kBiWeekly - 1, false);
        QCOMPARE(cell(window, "Payments against the first", 1), QStringLiteral("180 fewer"));
        check(window, kBiWeekly - 1, true);
        QVERIFY(cell(window, "Interest against the first", 1).endsWith(" less"));
        QVERIFY(cell(window, "Paid off against the first", 1).endsWith(" earlier"));
        QCOMPARE(cell(window, "Interest against the first", 0), QString());

        // Their balances, one line each from the amount down to 0.
        const QList<QAbstractSeries*> curves = window.chart()->chart()->series();
        QCOMPARE(curves.size(), 3);
        for (QAbstractSeries* curve : curves) {
            const QList<QPointF> points = qobject_cast<QLineSeries*>(curve)->points();
            QVERIFY(points.front().y() > 100000);
            QCOMPARE(points.back().y(), 0.0);
        }

        window.resize(1200, 800);
        QTRY_COMPARE(window.width(), 1200);
        window.reject();
        QVERIFY(!window.isVisible());
        QCOMPARE(bytesOf(portfolio.path()), before);
    }

    // A stored loan's PMI ends by its home value, as calc counts it: on 2045-01-01 the starter
    // home (place 4) is past its PMI's automatic end, and its monthly outlay leaves the PMI out.
    void aStoredLoansHomeValueEndsItsPmi() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const FixedClock later({2045, 1, 1, 12, 0, 0, 0});
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(later), s.shown(), CompareWindowSettings{messages},
                             nullptr);
        constexpr int kStarterHome = 4;
        check(window, kStarterHome - 1, true);

        auto starter = std::make_unique<LoanRecord>();
        const LoanLookup stored = readLoanAt(portfolio.path(), kStarterHome, *starter);
        QVERIFY(stored.found && isGiven(stored.homeValue));
        auto work = std::make_unique<WorkingStorage>();
        work->oldPayoff = starter->payoffPeriod();
        const LoanTotals calc = loanTotals(*starter, *work, later, stored.homeValue);
        QVERIFY(calc.pmi.endedBeforeCurrentPeriod);
        const LoanTotals withPmi = loanTotals(*starter, *work, later);
        QVERIFY(calc.monthlyOutlay.units() < withPmi.monthlyOutlay.units());
        QCOMPARE(window.compared().size(), std::size_t{2});
        QCOMPARE(window.compared()[1].figures.monthlyOutlay, calc.monthlyOutlay.value());
        QCOMPARE(window.compared()[1].figures.totalPaid, calc.schedule.totalPaid.value());
    }

    void twoToFourLoans() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages}, nullptr);
        for (int row : {0, 2, 3, 4}) {
            check(window, row, true);
        }
        // The fifth check is taken back.
        QCOMPARE(window.loanList()->item(4)->checkState(), Qt::Unchecked);
        QCOMPARE(window.compared().size(), std::size_t{4});
        // The three stored loans beside the one shown came through the main window's reader,
        // once each however often the table was drawn again.
        QCOMPARE(open.reads(), 3);
        QVERIFY(window.hint()->text().contains(QStringLiteral("four")));
        check(window, 1, false); // the loan shown; the first column is then the 15-year
        QCOMPARE(window.compared().size(), std::size_t{3});
        QCOMPARE(window.table()->horizontalHeaderItem(0)->text(),
                 QStringLiteral("15-year fixed refinance"));
        check(window, 2, false);
        check(window, 3, false);
        QCOMPARE(window.table()->rowCount(), 0);
        QCOMPARE(window.chart()->chart()->series().size(), 0);
        QVERIFY(window.chart()->isHidden()); // the hint stands for it
        QVERIFY(!window.loanList()->item(0)->toolTip().isEmpty());
        QVERIFY(!window.hint()->text().isEmpty());
    }

    // Every name shows whole beside its check box, the bold one of the loan shown included; a
    // name wider than the list may be ends in an ellipsis and its tip is the whole of it. No
    // scroll bar hides a part of a name.
    void namesAreNotCutOff() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget& list = *window.loanList();
        QCOMPARE(list.count(), 5);
        QVERIFY(list.item(k30 - 1)->font().bold());
        for (int row = 0; row < list.count(); ++row) {
            QListWidgetItem* item = list.item(row);
            const QModelIndex index = list.model()->index(row, 0);
            // The width the row's check box, margins and whole name take, in its own font.
            const int needed = list.sizeHintForIndex(index).width();
            QVERIFY2(QFontMetrics(item->font()).horizontalAdvance(item->text()) < needed,
                     qPrintable(item->text()));
            QVERIFY2(needed <= list.viewport()->width(), qPrintable(item->text()));
            QCOMPARE(item->toolTip(), item->text());
        }
        QVERIFY(!list.horizontalScrollBar()->isVisible());

        // A very long name: the list stops at a share of the window, the rest of the name is in
        // its tip.
        testing::SampleLoan longer;
        const std::string name(60, 'x');
        testing::fill(longer.mov, testing::LoanEntry{.title = name + " and more of the name"});
        longer.outcome = calculate(longer.mov, *longer.work, testing::fixedToday());
        CompareWindow wide(open.source(), shownLoan(longer, std::nullopt),
                           CompareWindowSettings{messages}, nullptr);
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        QListWidget& longList = *wide.loanList();
        QVERIFY(longList.width() < wide.width() / 2);
        QVERIFY(longList.sizeHintForIndex(longList.model()->index(0, 0)).width() >
                longList.viewport()->width());
        QVERIFY(!longList.horizontalScrollBar()->isVisible());
        QCOMPARE(longList.textElideMode(), Qt::ElideRight);
        QCOMPARE(longList.item(0)->toolTip(),
                 QString::fromStdString(name + " and more of the name"));
        // The shorter names still show whole.
        for (int row = 1; row < longList.count(); ++row) {
            QVERIFY(longList.sizeHintForIndex(longList.model()->index(row, 0)).width() <=
                    longList.viewport()->width());
        }
    }

    // The window opens inside the screen: its design size, or a size and place remembered
    // from a larger screen, are brought inside the screen's available area, so that its buttons
    // are never below the screen's edge.
    void opensInsideItsScreen() {
        Portfolio portfolio; // its folder holds the profile files too
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        QWidget mainWindow;
        mainWindow.resize(400, 300);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        const QRect available = mainWindow.screen()->availableGeometry();
        // The design size does not fit the test's screen.
        QVERIFY(available.width() < 900 || available.height() < 640);
        for (const bool remembered : {false, true}) {
            if (remembered) {
                // In dialog units: some 3000 by 2000 pixels, far to the right and below.
                setProfileValue("tolva10.INI", "comparewindow", "Maximize", "No");
                setProfileValue("tolva10.INI", "comparewindow", "XPosit", "600");
                setProfileValue("tolva10.INI", "comparewindow", "YPosit", "300");
                setProfileValue("tolva10.INI", "comparewindow", "Width", "2000");
                setProfileValue("tolva10.INI", "comparewindow", "Height", "1200");
            }
            QRect opened;
            bool seen = false;
            QTimer::singleShot(0, &mainWindow, [&] {
                auto* window = qobject_cast<CompareWindow*>(QApplication::activeModalWidget());
                QVERIFY(window != nullptr);
                QTRY_VERIFY(window->isVisible());
                opened = window->frameGeometry();
                seen = true;
                window->reject();
            });
            compareWindow(open.source(), s.shown(), CompareWindowSettings{messages}, &mainWindow);
            QVERIFY(seen);
            QVERIFY2(available.contains(opened),
                     qPrintable(QStringLiteral("%1: %2,%3 %4x%5 outside %6x%7")
                                    .arg(remembered ? "remembered" : "designed")
                                    .arg(opened.x())
                                    .arg(opened.y())
                                    .arg(opened.width())
                                    .arg(opened.height())
                                    .arg(available.width())
                                    .arg(available.height())));
        }
    }

    void aRefusedLoanShowsItsReasonAndNoCurve() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        // The loan shown, not stored: 31 years of weekly payments.
        testing::SampleLoan s;
        testing::fill(s.mov,
                      testing::LoanEntry{.term = 31, .cycle = "Weekly", .title = "Too long"});
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), shownLoan(s, std::nullopt),
                             CompareWindowSettings{messages}, nullptr);
        QCOMPARE(window.loanList()->count(), 6);
        QCOMPARE(window.loanList()->item(0)->text(), QStringLiteral("Too long"));
        QCOMPARE(window.loanList()->item(0)->checkState(), Qt::Checked);
        check(window, k30, true);
        QVERIFY(cell(window, "Refused", 0).contains(QStringLiteral("1612")));
        QCOMPARE(cell(window, "Refused", 1), QString());
        QCOMPARE(cell(window, "Payment", 0), QString());
        QCOMPARE(cell(window, "Term", 0), QStringLiteral("31 years"));
        QCOMPARE(window.chart()->chart()->series().size(), 1);
        QVERIFY(messages.shown().empty());
    }

    // The loan shown runs at 6 % and then, from payment 61, at 8 % with the recast 2,154.63
    // (recomputed in tests/report/rate_change_schedule_test.cpp); beside it the 30-year fixed
    // loan of the portfolio, whose highest payment is its payment.
    void holdsAFixedAndAnAdjustableLoanSideBySide() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const Clock& clock = testing::fixedToday();
        testing::SampleLoan s =
            testing::shownLoan(testing::LoanEntry{.amount = "300000",
                                                  .rate = "6",
                                                  .term = 30,
                                                  .first = testing::day(2025, 1, 1),
                                                  .title = "Adjustable"});
        RateChange change{.period = 61, .date = 0, .rate = {}};
        QVERIFY(change.rate.store(testing::dec("8")));
        const RateChanges changes{change};
        QVERIFY(calculate(s.mov, *s.work, clock, changes).ok());
        const ShownLoan shown{
            s.mov.title(),
            std::nullopt,
            {comparedCalculatedLoan(
                 s.mov, *s.work, calculatedLoanTotals(s.mov, *s.work, clock, HomeValue(), changes)),
             calculatedLoanChartSeries(s.mov, *s.work, clock, changes)}};
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), shown, CompareWindowSettings{messages}, nullptr);
        check(window, k30, true);

        QCOMPARE(cell(window, "Payment", 0), QStringLiteral("1,798.65"));
        QCOMPARE(cell(window, "Highest payment", 0), QStringLiteral("2,154.63"));
        QCOMPARE(cell(window, "Highest payment from", 0), QStringLiteral("1/01/2030 (payment 61)"));
        QCOMPARE(cell(window, "Highest rate", 0), QStringLiteral("8 %"));
        QCOMPARE(cell(window, "Highest payment", 1), cell(window, "Payment", 1));
        QVERIFY(cell(window, "Highest payment from", 1).endsWith(QStringLiteral("(payment 1)")));
        QCOMPARE(cell(window, "Highest rate", 1), cell(window, "Interest rate", 1));
        QCOMPARE(window.chart()->chart()->series().size(), 2);
        QVERIFY(messages.shown().empty());
    }

    void copiesAndExportsTheTable() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        const auto csv = portfolio.path().parent_path() / "comparison.csv";
        QString proposed;
        const SaveFileChooser chooser = [&](QWidget*, const QString&, const QString& offered,
                                            const QString&) -> std::optional<QString> {
            proposed = offered;
            return QString::fromStdString(csv.string());
        };
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages, chooser},
                             nullptr);
        check(window, k15 - 1, true);

        pushButton(window, "COPY").click();
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, QString::fromStdString(comparisonText(window.compared())));
        QVERIFY(copied.startsWith(QStringLiteral("Loan\t30-year fixed, 3 bedroom house\t15-year")));
        // The copied text names the loans in a line of its own; the table heads its columns
        // with them.
        QCOMPARE(copied.count(QLatin1Char('\n')), window.table()->rowCount() + 1);
        QCOMPARE(window.table()->horizontalHeaderItem(0)->text(),
                 QStringLiteral("30-year fixed, 3 bedroom house"));
        QCOMPARE(cell(window, "Loan", 0), QStringLiteral("<no row Loan>"));

        pushButton(window, "EXPORT").click();
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("comparison.csv"));
        std::string expected;
        for (const std::string& line : comparisonCsvLines(window.compared())) {
            expected += line + "\r\n";
        }
        QCOMPARE(bytesOf(csv), expected);
        // The name holds a comma: quoted.
        QVERIFY(expected.starts_with("Loan,\"30-year fixed, 3 bedroom house\",15-year"));
        QVERIFY(messages.shown().empty());
    }

    // Export says in the window's status line where it wrote the file, no message to dismiss;
    // a failure is told as before and leaves no such line.
    void exportSaysWhereItWroteTheFile() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        auto target = portfolio.path().parent_path() / "mine.csv";
        const SaveFileChooser chooser = [&](QWidget*, const QString&, const QString&,
                                            const QString&) -> std::optional<QString> {
            return QString::fromStdString(target.string());
        };
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages, chooser},
                             nullptr);
        window.resize(1200, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        check(window, k15 - 1, true);
        QCOMPARE(window.status()->said(), QString());
        pushButton(window, "EXPORT").click();
        QVERIFY(std::filesystem::exists(target));
        QVERIFY(messages.shown().empty());
        const QString said = QStringLiteral("Comparison written to %1.").arg(target.c_str());
        QCOMPARE(window.status()->said(), said);
        QVERIFY(window.status()->isVisible());
        QCOMPARE(window.status()->text(), said); // room enough: the whole of it
        QCOMPARE(window.status()->toolTip(), said);

        target = portfolio.path().parent_path() / "gone" / "comparison.csv";
        pushButton(window, "EXPORT").click();
        QCOMPARE(messages.shown().size(), std::size_t{1});
        QCOMPARE(messages.shown().front().title, std::string("File Write Error"));
        QCOMPARE(window.status()->said(), QString());
    }

    void aFailedExportIsToldAndLeavesNoFile() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        const auto missing = portfolio.path().parent_path() / "gone" / "comparison.csv";
        const SaveFileChooser chooser = [&](QWidget*, const QString&, const QString&,
                                            const QString&) -> std::optional<QString> {
            return QString::fromStdString(missing.string());
        };
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages, chooser},
                             nullptr);
        check(window, k15 - 1, true);
        pushButton(window, "EXPORT").click();
        QCOMPARE(messages.shown().size(), std::size_t{1});
        QCOMPARE(messages.shown().front().title, std::string("File Write Error"));
        QVERIFY(messages.shown().front().text.find(missing.string()) != std::string::npos);
        QVERIFY(!std::filesystem::exists(missing));
    }
    // By keyboard alone: Tab leaves the comparison table for the next control and Shift+Tab for
    // the one before it, a round of Tab either way meets every control once and comes back, and
    // the arrow keys move through the table's cells.
    void theKeyboardGoesThroughTheTableAndOut() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages}, nullptr);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        check(window, k15 - 1, true);
        check(window, kBiWeekly - 1, true);
        QTableWidget& table = *window.table();
        QVERIFY(table.rowCount() > 5);

        window.loanList()->setFocus(Qt::TabFocusReason);
        const QStringList forward = tabRound(*window.loanList(), Qt::Key_Tab);
        QCOMPARE(forward, (QStringList{"LOANLIST", "TABLE", "CHART", "COPY", "EXPORT", "CLOSE"}));
        QStringList backward = tabRound(*window.loanList(), Qt::Key_Backtab);
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(backward, forward);

        // Into the table with a click on a cell; the arrows move inside it.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                          table.visualRect(table.model()->index(1, 0)).center());
        QCOMPARE(QApplication::focusWidget(), &table);
        QCOMPARE(table.currentIndex(), table.model()->index(1, 0));
        QTest::keyClick(&table, Qt::Key_Down);
        QTest::keyClick(&table, Qt::Key_Right);
        QCOMPARE(table.currentIndex(), table.model()->index(2, 1));
        QTest::keyClick(&table, Qt::Key_Up);
        QTest::keyClick(&table, Qt::Key_Left);
        QCOMPARE(table.currentIndex(), table.model()->index(1, 0));
        // Neither does Ctrl+Tab go round the cells any more.
        QTest::keyClick(&table, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(table.currentIndex(), table.model()->index(1, 0));
        // Tab and Shift+Tab leave it, from any of its cells, and back again.
        QTest::keyClick(&table, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.chart());
        QTest::keyClick(window.chart(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), &table);
        QTest::keyClick(&table, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), window.loanList());
        // The table kept its place for the next visit.
        QCOMPARE(table.currentIndex(), table.model()->index(1, 0));
    }

    // A screen reader says what each control of the window is, and the table's columns are
    // read under the loans' names.
    void everyControlIsNamedForAScreenReader() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages}, nullptr);
        window.show();
        check(window, k15 - 1, true);
        const struct {
            QWidget* control;
            const char* name;
        } named[] = {
            {window.loanList(), "Loans to compare"},
            {window.table(), "Comparison of the loans"},
            {window.chart(), "Balances of the loans chart"},
        };
        for (const auto& control : named) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control.control);
            QVERIFY(face != nullptr);
            QCOMPARE(face->text(QAccessible::Name), QString::fromLatin1(control.name));
        }
        // The chart is described by what it draws of each loan, under the loan's name, from
        // the figures in the table.
        const QString described =
            QAccessible::queryAccessibleInterface(window.chart())->text(QAccessible::Description);
        for (int column = 0; column < window.table()->columnCount(); ++column) {
            const QString name = window.table()->horizontalHeaderItem(column)->text();
            QVERIFY2(described.contains(name + QStringLiteral(": Balance from ")),
                     qPrintable(described));
        }
        QVERIFY2(described.contains(QStringLiteral("Most interest in year 1")),
                 qPrintable(described));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window.table());
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells != nullptr);
        QCOMPARE(cells->columnCount(), window.table()->columnCount());
        // Each column is read under its loan's name. (The table's own description of a column:
        // the header cells Qt builds for a cell are made afresh and never freed.)
        for (int column = 0; column < cells->columnCount(); ++column) {
            QVERIFY(cells->cellAt(0, column) != nullptr);
            QCOMPARE(cells->columnDescription(column),
                     window.table()->horizontalHeaderItem(column)->text());
        }
        check(window, k15 - 1, false);
        QVERIFY(window.chart()->accessibleDescription().isEmpty()); // nothing drawn
    }

    // Each access key of the window stands for one control, and every button has one.
    void accessKeysAreUnique() {
        Portfolio portfolio;
        RecordingMessageBox messages;
        const StoredLoan s = showStored(portfolio.path(), k30);
        OpenPortfolio open(portfolio.path());
        CompareWindow window(open.source(), s.shown(), CompareWindowSettings{messages}, nullptr);
        const QMultiMap<QChar, QString> keys = accessKeys(window);
        for (const QChar key : keys.uniqueKeys()) {
            QVERIFY2(keys.count(key) == 1,
                     qPrintable(QStringLiteral("%1 underlined by %2")
                                    .arg(key)
                                    .arg(QStringList(keys.values(key)).join(", "))));
        }
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            QVERIFY2(keys.values().contains(button->objectName()),
                     qPrintable(button->objectName()));
        }
        // Alt and the letter press the button it stands for.
        QApplication::clipboard()->clear();
        check(window, k15 - 1, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QChar copyKey = keys.key(QStringLiteral("COPY"));
        QVERIFY(copyKey.isLetter());
        QTest::keyClick(QApplication::focusWidget(),
                        static_cast<Qt::Key>(Qt::Key_A + (copyKey.unicode() - u'a')),
                        Qt::AltModifier);
        // The button goes down and comes up before it acts.
        QTRY_COMPARE(QApplication::clipboard()->text(),
                     QString::fromStdString(comparisonText(window.compared())));
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"
