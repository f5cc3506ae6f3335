// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user would: entering a loan and calculating it, moving through
// the fields and the list, the keys of the list, the check box, the placement, and what the
// window shows for a loan it cannot calculate.
#include "core/pictures.hpp"
#include "editors/payment_table_window.hpp"
#include "fixtures/payment_table_user.hpp"
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "portfolio/shown_results.hpp"
#include "report/pmi_end.hpp"
#include "ui/help_window.hpp"
#include "viewer/amort_window.hpp"
#include "windows/about_window.hpp"
#include "windows/main_window_definition.hpp"
#include "windows/resolution.hpp"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <random>

using namespace quillon;
using namespace quillon::testing;

namespace {

const std::vector<PortfolioLoan> kThreeLoans = {
    {"House", 30, "6.5", "200000"},
    {"Cabin", 15, "5.25", "120000"},
    {"Boat", 10, "7", "30000", "Bi-Weekly", 3, 2021},
};

// A start on a portfolio of three loans, remembered as the last one used.
MainWindow& startWithThreeLoans(ProgramHarness& program) {
    writePortfolio(program.folder() / "Example.tvq", kThreeLoans, program.clock());
    return program.start();
}

int markedRecords(const std::filesystem::path& path) {
    int marked = 0;
    for (const LoanRecord& record : recordsOf(path)) {
        marked += record.deleted() != 0 ? 1 : 0;
    }
    return marked;
}

// The figures the results must show for the working record, computed apart from the window.
// With a home value the total payment leaves the PMI out once it has ended, as quillon-cli calc
// --home-value gives it.
struct Figures {
    QString payment, remaining, paidOff, total;
};
Figures figuresOf(const LoanRecord& loan, const Clock& clock,
                  const HomeValue& homeValue = HomeValue()) {
    LoanRecord mov = loan;
    auto work = std::make_unique<WorkingStorage>();
    findPayCycle(mov);
    findCompound(mov);
    (void)calculate(mov, *work, clock);
    const auto trimmed = [](const std::string& text) {
        return QString::fromStdString(text).trimmed();
    };
    return {
        trimmed(formatDecimal(work->payment.value(), "n11.2")),
        trimmed(formatDecimal(work->remainingPrincipal.value(), "n15.2")),
        trimmed(formatInteger(work->payoffDate, "d14")),
        trimmed(formatDecimal(
            shownTotalPayment(mov, *work, pmiEnd(mov, *work, homeValue, clock)).value(), "n15.2"))};
}

// How many random orders of edits the property test tries.
constexpr unsigned kOrdersTried = 12;

// A start on the example portfolio that ships with the program.
MainWindow& startOnTheExample(ProgramHarness& program) {
    if (!writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok()) {
        throw std::runtime_error("the example portfolio was not written");
    }
    return program.start();
}

// Clicks into an entry or a combo box's text, as a user does to move there.
void clickInto(ProgramHarness& program, const char* useName) {
    QWidget* widget = program.control(useName);
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        widget = box->lineEdit();
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    program.settle();
}

// Picks `text` in a combo box as a user at the keyboard does: clicks into it and steps through
// its choices with the arrow keys, each step being a choice of its own.
void chooseByKeys(ProgramHarness& program, const char* useName, const QString& text) {
    auto* box = program.control<QComboBox>(useName);
    const int target = box->findText(text);
    if (target < 0) {
        throw std::logic_error("no such choice: " + text.toStdString());
    }
    clickInto(program, useName);
    if (box->currentIndex() == target && box->currentText() != text) {
        // Text typed over the choice: step off it, to come back to it below.
        QTest::keyClick(box->lineEdit(), target > 0 ? Qt::Key_Up : Qt::Key_Down);
        program.settle();
    }
    while (box->currentIndex() != target) {
        QTest::keyClick(box->lineEdit(), box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        program.settle();
    }
}

// The results as the window shows them.
Figures shownFigures(ProgramHarness& program) {
    return {program.shown("?PAYMENT"), program.shown("?REMAINING_PRINCIPAL"),
            program.shown("?PAYOFFDATE"), program.shown("?TOTALPAYMENT")};
}

bool resultsGreyed(ProgramHarness& program) {
    for (const char* result :
         {"?PAYMENT", "?REMAINING_PRINCIPAL", "?PAYOFFDATE", "?TOTALPAYMENT"}) {
        if (program.control(result)->isEnabled()) {
            return false;
        }
    }
    return true;
}

bool resultsClear(ProgramHarness& program) {
    for (const char* result :
         {"?PAYMENT", "?REMAINING_PRINCIPAL", "?PAYOFFDATE", "?TOTALPAYMENT"}) {
        if (!program.control(result)->isEnabled()) {
            return false;
        }
    }
    return true;
}

// Handles the payment table when it is up: keeps its caption, runs what the user does in it,
// and closes it from its title bar unless that closed it already.
ModalWatcher::Handler closeTable(QStringList& captions,
                                 const std::function<void(PaymentTableWindow&)>& user) {
    return [&captions, user](QWidget& modal) {
        auto* table = qobject_cast<PaymentTableWindow*>(&modal);
        if (table == nullptr) {
            return false;
        }
        QTimer::singleShot(0, table, [&captions, user, table] {
            captions << table->windowTitle();
            if (user) {
                user(*table);
            }
            if (table->isVisible()) {
                table->close();
            }
        });
        return true;
    };
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void theWindowShowsItsMenusAndControls() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        const struct {
            const char* useName;
            const char* text;
            QKeySequence shortcut;
        } items[] = {
            {"?FILENEW", "&New Quillon File...", {}},
            {"?FILEOPEN", "&Open Quillon File ...", {}},
            {"?FILESAVEAS", "&Save Quillon File As ...", {}},
            {"?FILEEXIT", "E&xit", QKeySequence("Ctrl+Q")},
            {"?FILMNEW", "&New", QKeySequence("Ctrl+N")},
            {"?FILMDUPLICATE", "D&uplicate", QKeySequence("Ctrl+M")},
            {"?FILMDELETE", "&Delete", QKeySequence("Ctrl+D")},
            {"?FILMSAVE", "&Save", QKeySequence("Ctrl+S")},
            {"?AMORTWINDOWMENU", "View &Amortization Table", QKeySequence("Ctrl+A")},
            {"?CHARTSMENU", "&Charts...", QKeySequence("Ctrl+G")},
            {"?COMPAREMENU", "C&ompare Loans...", QKeySequence("Ctrl+K")},
            {"?PAYMENTBUTTONMENU", "&Edit Payment Tables", QKeySequence("Ctrl+P")},
            {"?VANTREE", "&Go to Quillon Home Page...", {}},
            {"?PELLOWSOFTWARE", "Go to &Marrowind...", {}},
            {"?HELPABOUT", "&About Quillon ...", {}},
        };
        for (const auto& item : items) {
            QAction* action = window.action(item.useName);
            QVERIFY2(action != nullptr, item.useName);
            QCOMPARE(action->objectName(), QString(item.useName));
            QCOMPARE(action->text(), QString(item.text));
            QCOMPARE(action->shortcut(), item.shortcut);
        }
        QStringList menus;
        for (QAction* menu : window.menuBar()->actions()) {
            menus << menu->text();
        }
        QCOMPARE(menus, (QStringList{"&File", "&Mortgage", "&Tables", "&Help"}));
        // Every item of every menu is reached by a letter of its own once its menu is open, and
        // no two items share a shortcut.
        QSet<QKeySequence> shortcuts;
        int withShortcut = 0;
        for (QAction* menu : window.menuBar()->actions()) {
            QSet<QChar> letters;
            int menuItems = 0;
            for (QAction* item : menu->menu()->actions()) {
                if (item->isSeparator()) {
                    continue;
                }
                ++menuItems;
                QVERIFY2(!QKeySequence::mnemonic(item->text()).isEmpty(), qPrintable(item->text()));
                letters.insert(item->text().at(item->text().indexOf('&') + 1).toLower());
                if (!item->shortcut().isEmpty()) {
                    ++withShortcut;
                    shortcuts.insert(item->shortcut());
                }
            }
            QVERIFY2(letters.size() == menuItems, qPrintable(menu->text()));
        }
        QCOMPARE(shortcuts.size(), withShortcut);

        const struct {
            const char* useName;
            const char* text;
            const char* tip;
        } buttons[] = {
            {"?NEW", "ADD", "Add New Mortgage"},
            {"?DUPLICATE", "COPY", "Create Duplicate Mortgage"},
            {"?DELETE", "DELETE", "Delete Mortgage"},
            {"?SAVE", "SAVE", "Save Mortgage Contents"},
            {"?AMORTWINDOW", "Amortization Table", "View and Print Amortization Table"},
            {"?PAYMENTBUTTON", "Edit Payments", "Edit Payment Schedule"},
            {"?CALCULATE", "Calculate", "Run Calculations"},
        };
        for (const auto& b : buttons) {
            auto* button = program.control<QAbstractButton>(b.useName);
            QVERIFY2(button != nullptr, b.useName);
            // Shown on as many lines as the button needs, and whole.
            QCOMPARE(button->text().replace('\n', ' '), QString(b.text));
            QCOMPARE(button->accessibleName(), QString(b.text));
            for (const QString& line : button->text().split('\n')) {
                QVERIFY2(button->fontMetrics().horizontalAdvance(line) < button->width(),
                         b.useName);
            }
            QCOMPARE(button->toolTip(), QString(b.tip));
            QVERIFY2(!button->icon().isNull(), b.useName);
            QVERIFY(button->font().bold());
        }
        QCOMPARE(program.control<QCheckBox>("?YEARLY")->text(), QString("Show only Yearly"));
        QVERIFY(!program.control<QCheckBox>("?YEARLY")->isChecked());
        QCOMPARE(program.control<QTabWidget>("?SHEET")->tabText(0), QString("Mortage List"));
        QVERIFY(program.list().font().bold());
        QCOMPARE(program.shown("?TITLESTRING"), QString("Mortage name"));
        QCOMPARE(program.shown("?TOTALPAYMENTSTRING"), QString("Total Payment = "));
        QCOMPARE(program.control("?MOV:COMPOUND")->toolTip(),
                 QString("If you don't know leave blank and monthly will be used."));
        QCOMPARE(program.control<QComboBox>("?MOV:PAYCYCLE")->count(), 8);
        QCOMPARE(program.control<QComboBox>("?MOV:PAYCYCLE")->itemText(1),
                 QString("Bi-Weekly: 1/2 monthly payment"));
        QVERIFY(!window.windowIcon().isNull());
    }

    void aLoanTypedAndCalculatedIsStoredAndItsResultsShown() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.click("?NEW");
        QCOMPARE(program.rows().size(), 4);
        QVERIFY(!program.control("?NEW")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));

        program.typeInto("?MOV:TITLE", "Condo");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // on to the term
        program.settle();
        program.enter("?MOV:CATEGORY", "30");
        program.enter("?MOV:AUTHOR", "6.5");
        program.enter("?MOV:LOCATION", "200,000");
        program.enter("?MOV:VALUE", "1/1/2020");
        program.enter("?MOV:PMI", "100");
        program.enter("?MOV:TAXES", "2400");
        program.enter("?MOV:INSURANCE", "50");
        program.click("?CALCULATE");

        const std::vector<LoanRecord> live = liveLoansOf(program.folder() / "Example.tvq");
        QCOMPARE(live.size(), std::size_t{4});
        const LoanRecord& condo = live.back();
        QCOMPARE(QString::fromStdString(condo.titleKey()).trimmed(), QString("Condo (6.5)"));
        QCOMPARE(condo.termYears(), std::int16_t{30});
        QCOMPARE(condo.amount(), decimalOf("200000"));
        QCOMPARE(condo.firstPaymentDate(), date(1, 1, 2020, program.clock()));
        QCOMPARE(condo.pmi(), decimalOf("100"));

        QCOMPARE(program.rows(),
                 (QStringList{"Boat (7)", "Cabin (5.25)", "Condo (6.5)", "House (6.5)"}));
        QCOMPARE(program.list().choice(), 3);
        // 200,000 over 30 years at 6.5 % monthly: the textbook payment of 1,264.14.
        QCOMPARE(program.shown("?PAYMENT"), QString("1,264.14"));
        QCOMPARE(program.shown("?TOTALPAYMENT"), QString("1,614.14")); // + 100 + 2400 / 12 + 50
        const Figures expected = figuresOf(condo, program.clock());
        QCOMPARE(program.shown("?REMAINING_PRINCIPAL"), expected.remaining);
        QCOMPARE(program.shown("?PAYOFFDATE"), expected.paidOff);
        QCOMPARE(program.shown("?PAYOFFDATE").size(), 7); // mm/yyyy
        QVERIFY(program.control("?NEW")->isEnabled());
        QVERIFY(!program.control("?SAVE")->isEnabled());
        QVERIFY(program.messages().shown().empty());
    }

    void tabbingIntoTheNameAndChoosingAnotherLoanSavesTheFirst() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Boat"));
        program.list().setFocus(Qt::TabFocusReason);
        program.settle();
        QVERIFY(!program.control("?SAVE")->isEnabled());
        program.press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));
        QVERIFY(program.control("?SAVE")->isEnabled());
        QCOMPARE(program.controller().state().recordChanged, true);

        program.chooseRow(3);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("House"));
        QCOMPARE(markedRecords(file), 1); // the first version of Boat
        QCOMPARE(liveLoansOf(file).size(), std::size_t{3});
        QCOMPARE(QString::fromStdString(liveLoansOf(file).back().title()).trimmed(),
                 QString("Boat"));
    }

    // The escrow items are inputs like the others: typed alone they mark the loan, grey the
    // figures, and are stored when the loan is left.
    void aPmiTypedAloneMarksTheLoanAndIsKeptWhenTheLoanIsLeft() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        for (const char* input : {"?MOV:PMI", "?MOV:TAXES", "?MOV:INSURANCE"}) {
            program.chooseRow(2);
            program.chooseRow(1);
            QVERIFY2(!program.control("?SAVE")->isEnabled(), input);
            program.enter(input, "75");
            QVERIFY2(program.control("?SAVE")->isEnabled(), input);
            QVERIFY2(!program.control("?PAYMENT")->isEnabled(), input);
        }
        program.chooseRow(2);
        program.chooseRow(1);
        QCOMPARE(program.shown("?MOV:PMI"), QString("75.00"));
        QCOMPARE(program.shown("?MOV:INSURANCE"), QString("75.00"));
        QVERIFY(!program.control("?SAVE")->isEnabled());
        QVERIFY(program.control("?PAYMENT")->isEnabled());
        QCOMPARE(markedRecords(file), 3);
        bool stored = false;
        for (const LoanRecord& loan : liveLoansOf(file)) {
            stored = stored || (sameText(loan.title(), "Boat") && loan.pmi() == decimalOf("75"));
        }
        QVERIFY(stored);
    }

    // A compounding that is none of the box's choices is refused as any invalid entry is, and
    // the loan keeps what it had: the resolution would have priced it as monthly without a word.
    void aCompoundingNotInTheListIsRefused() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.chooseRow(3);
        const QString before = program.shown("?MOV:COMPOUND");
        program.enter("?MOV:COMPOUND", "44");
        QCOMPARE(program.messages().shown().size(), std::size_t{1});
        QCOMPARE(program.messages().last().title, std::string("Invalid Entry"));
        QVERIFY(program.messages().last().text.starts_with("Choose the compounding from the list"));
        QCOMPARE(QString::fromStdString(program.mov().compound()).trimmed(), before.trimmed());
        program.enter("?MOV:COMPOUND", "weekly"); // the resolution knows "Weekly" only
        QCOMPARE(program.messages().shown().size(), std::size_t{2});
        program.enter("?MOV:COMPOUND", "Weekly");
        QCOMPARE(program.messages().shown().size(), std::size_t{2});
        QCOMPARE(program.mov().compoundsPerYear(), std::int16_t{52});
    }

    // In a window smaller than its layout (a small screen) the sheet scrolls both ways to every
    // control, placed as in a larger window, instead of cutting them off.
    void aWindowSmallerThanItsLayoutScrolls() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        const UnitRect placed = window.form().placement(kHomeValue);
        window.resize(500, 300);
        program.settle();
        auto* sheet = window.findChild<QScrollArea*>(QStringLiteral("SHEET"));
        QVERIFY(sheet != nullptr);
        QVERIFY(sheet->horizontalScrollBar()->maximum() > 0);
        QVERIFY(sheet->verticalScrollBar()->maximum() > 0);
        QCOMPARE(window.form().placement(kHomeValue), placed);
        for (const char* name : {kHomeValue, "?MOV:PAYCYCLE", "?TOTALPAID", "?AMORTWINDOW"}) {
            const QWidget* control = program.control(name);
            QVERIFY2(control->geometry().right() < sheet->widget()->width(), name);
            QVERIFY2(control->geometry().bottom() < sheet->widget()->height(), name);
        }
    }

    // Revert Loan puts the loan shown back as last stored, figures and all.
    void revertLoanShowsTheLoanAsLastStored() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        program.chooseRow(3); // House
        const QString rate = program.shown("?MOV:AUTHOR");
        program.enter("?MOV:AUTHOR", "7.5");
        program.click("?CALCULATE"); // stored: the revert goes back to 7.5 from here
        program.enter("?MOV:LOCATION", "250000");
        QVERIFY(program.controller().hasUnsavedChanges());
        window.action("?FILMREVERT")->trigger();
        program.settle();
        QCOMPARE(program.shown("?MOV:AUTHOR").trimmed(), QString("7.500"));
        QCOMPARE(program.shown("?MOV:LOCATION"), QString("200,000.00"));
        QVERIFY(rate != program.shown("?MOV:AUTHOR"));
        QVERIFY(!program.controller().hasUnsavedChanges());
        QVERIFY(!program.control("?SAVE")->isEnabled());
        QVERIFY(program.control("?PAYMENT")->isEnabled());
    }

    // Opening another portfolio with changes the loan holds asks first; Cancel keeps everything.
    void openingAnotherPortfolioAsksFirst() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        program.chooseRow(3);
        program.enter("?MOV:AUTHOR", "7.5");
        const QString caption = window.windowTitle();
        program.messages().answer({button::cancel});
        window.action("?FILEOPEN")->trigger();
        program.settle();
        QCOMPARE(program.messages().shown().back().text,
                 std::string("Save changes to \u201cHouse\u201d?"));
        QVERIFY(program.dialogs().requests().empty()); // no dialog: the user stayed
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(program.shown("?MOV:AUTHOR").trimmed(), QString("7.500"));
        QVERIFY(program.controller().hasUnsavedChanges());
    }

    // Tab follows the rows: the list, the loan's fields left to right row by row, the escrow
    // items, the commands under the results, the record buttons, and round to the list; Shift+Tab
    // walks back the same way. The window opens on the list.
    void tabFollowsTheRowsFromTheList() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        program.settle();
        const auto focused = [&window]() -> QString {
            for (QWidget* at = QApplication::focusWidget(); at != nullptr;
                 at = at->parentWidget()) {
                if (window.form().control(at->objectName()) == at) {
                    return at->objectName();
                }
            }
            return QApplication::focusWidget() == nullptr
                       ? QString()
                       : QString("(%1 %2)").arg(
                             QApplication::focusWidget()->metaObject()->className(),
                             QApplication::focusWidget()->objectName());
        };
        QCOMPARE(focused(), QString("?FILMLIST"));
        const QStringList order{
            "?FILMLIST",        "?MOV:TITLE",    "?MOV:CATEGORY", kHomeValue,        "?MOV:AUTHOR",
            kRateChangesButton, "?MOV:COMPOUND", "?MOV:LOCATION", "?MOV:PAYCYCLE",   "?MOV:VALUE",
            "?MOV:EDITION",     "?MOV:PMI",      "?MOV:TAXES",    "?MOV:INSURANCE",  "?CALCULATE",
            "?PAYMENTBUTTON",   "?AMORTWINDOW",  "?YEARLY",       kCalendarYearsBox, "?NEW",
            "?DUPLICATE",       "?DELETE",       "?SAVE"};
        // Entering the loan's fields marks the loan, so SAVE is enabled when Tab comes to it.
        QStringList forward{focused()};
        for (qsizetype k = 1; k < order.size() + 1; ++k) {
            program.press(Qt::Key_Tab);
            forward << focused();
        }
        QCOMPARE(forward, order + QStringList{"?FILMLIST"});
        QStringList backward{focused()};
        for (qsizetype k = 1; k < order.size() + 1; ++k) {
            program.press(Qt::Key_Backtab);
            backward << focused();
        }
        QStringList reversed(order.rbegin(), order.rend());
        QCOMPARE(backward, QStringList{"?FILMLIST"} + reversed);
    }

    void theFocusComingBackMarksNothing() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        // The program's own move of the focus into the name is not the user entering it.
        window.focusTitle();
        program.settle();
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));
        QCOMPARE(program.controller().state().recordChanged, false);

        // Another application's window, then back.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        program.settle();
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));
        QCOMPARE(program.controller().state().recordChanged, false);
        QVERIFY(!program.control("?SAVE")->isEnabled());
    }

    void anEmptyPortfolioHintsAtAddOnceAndRefusesCalculate() {
        ProgramHarness program;
        program.start(); // the first start: Newfile.tvq
        program.settle();
        QCOMPARE(program.modals().notices(), QStringList{"New File Opened"});
        program.modals().clear();

        QTest::mouseClick(program.control("?MOV:TITLE"), Qt::LeftButton);
        QTRY_COMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});
        // Closing it gives the focus back to the name; that does not show it again.
        program.settle();
        QCOMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});
        QCOMPARE(program.controller().state().recordChanged, false);

        // A pick of the pay cycle also hints, once for the whole pick.
        program.modals().clear();
        auto* cycle = program.control<QComboBox>("?MOV:PAYCYCLE");
        cycle->setFocus(Qt::OtherFocusReason);
        cycle->activated(2);
        QTRY_COMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});
        program.settle();
        QCOMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});

        // With no loan shown there is nothing to calculate: Calculate is disabled.
        program.modals().clear();
        QVERIFY(!program.control("?CALCULATE")->isEnabled());
        program.click("?CALCULATE");
        QVERIFY(program.messages().shown().empty());
        QCOMPARE(recordsOf(program.folder() / "Newfile.tvq").size(), std::size_t{1});
        QVERIFY(program.rows().isEmpty());
    }

    void theListsInsertAndDeleteKeysAddAndDelete() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        program.chooseRow(2); // Cabin
        program.list().setFocus(Qt::TabFocusReason);
        program.messages().answer({button::ok});
        program.press(Qt::Key_Delete);
        QCOMPARE(program.messages().last().title, std::string("Confirm Delete"));
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "House (6.5)"}));
        QCOMPARE(liveLoansOf(file).size(), std::size_t{2});
        QCOMPARE(QApplication::focusWidget(), &program.list());

        // Answered Cancel, the key deletes nothing.
        program.messages().answer({button::cancel});
        program.press(Qt::Key_Delete);
        QCOMPARE(program.rows().size(), 2);

        program.press(Qt::Key_Insert);
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "House (6.5)", ""}));
        QVERIFY(program.controller().state().pendingAdd != 0);
        QCOMPARE(program.list().choice(), 3);
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));

        // The pending loan goes again, once the deletion is confirmed.
        program.list().setFocus(Qt::TabFocusReason);
        program.messages().answer({button::ok});
        program.press(Qt::Key_Delete);
        QCOMPARE(program.rows().size(), 2);
        QCOMPARE(program.controller().state().pendingAdd, RecordPosition{0});
        QCOMPARE(liveLoansOf(file).size(), std::size_t{2});
    }

    void showOnlyYearlyTickedTwiceLeavesYearlyAtZero() {
        ProgramHarness program;
        startWithThreeLoans(program);
        QVERIFY(!program.window().yearlyTable());
        program.click("?YEARLY");
        QVERIFY(program.window().yearlyTable());
        program.click("?YEARLY");
        QVERIFY(!program.window().yearlyTable());
        QVERIFY(!program.control<QCheckBox>("?YEARLY")->isChecked());
    }

    void aShownLoanTakesTheScaledPlacement() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        const WindowForm& form = window.form();
        const UnitRect sheet = form.placement("?SHEET");
        QCOMPARE(sheet, (UnitRect{5, 5, 651, 386})); // 3, 3, 420, 249 times 1.55, rounded
        QCOMPARE(program.control("?SHEET")->width(), form.units().toPixelsX(651));
        // The record buttons take the products truncated, every other value rounded.
        QCOMPARE(form.placement("?NEW"), (UnitRect{217, 34, 62, 62}));
        QCOMPARE(form.placement("?DUPLICATE"), (UnitRect{217, 103, 62, 62}));
        QCOMPARE(form.placement("?MOV:TITLE"), (UnitRect{370, 43, 233, 19}));
        // Values the table leaves alone keep the definition's.
        QCOMPARE(form.placement("?PMISTRING").x, 14);
        QVERIFY(form.placement("?PMISTRING").width > 0);

        // The window's first size shows every placed control whole.
        const WindowDef definition = mainWindowDefinition();
        for (const Placement& p : resolution()) {
            const UnitRect where = form.placement(QString::fromStdString(p.useName));
            QVERIFY2(where.x + where.width <= definition.width, p.useName.c_str());
            QVERIFY2(where.y + where.height <= definition.height, p.useName.c_str());
        }

        // Each prompt's text ends before the field beside it begins.
        const struct {
            const char *prompt, *field;
        } rows[] = {{"?TITLESTRING", "?MOV:TITLE"},
                    {"?TERMSTRING", "?MOV:CATEGORY"},
                    {"?RATESTRING", "?MOV:AUTHOR"},
                    {"?LOANSTRING", "?MOV:LOCATION"},
                    {"?DATESTRING", "?MOV:VALUE"},
                    {"?COMPOUNDSTRING", "?MOV:COMPOUND"},
                    {"?CYCLESTRING", "?MOV:PAYCYCLE"},
                    {"?EXTRASTRING", "?MOV:EDITION"},
                    {"?PMISTRING", "?MOV:PMI"},
                    {"?TAXESSTRING", "?MOV:TAXES"},
                    {"?INSURANCESTRING", "?MOV:INSURANCE"},
                    {"?TOTALPAYMENTSTRING", "?TOTALPAYMENT"}};
        for (const auto& row : rows) {
            QWidget* prompt = program.control(row.prompt);
            QVERIFY2(prompt->x() + prompt->sizeHint().width() <= program.control(row.field)->x(),
                     row.prompt);
            QVERIFY2(prompt->width() >= prompt->sizeHint().width(), row.prompt); // not cut off
        }

        program.chooseRow(2);
        program.chooseRow(3);
        QCOMPARE(form.placement("?SHEET"), sheet);
        QCOMPARE(form.placement("?MOV:TITLE"), (UnitRect{370, 43, 233, 19}));
    }

    void aWindowOfTheDesignWidthKeepsTheDefinitionsPlacementUntilALoanIsShown() {
        for (const int width : {429, 430}) {
            ProgramHarness program;
            MainWindow window(program.services());
            window.show();
            window.resize(window.form().units().toPixelsX(width), window.height());
            program.settle();
            QCOMPARE(window.widthInUnits(), width);
            window.adaptToWidth();
            QCOMPARE(window.form().placement("?SHEET").width, width == 429 ? 420 : 651);
        }
    }

    void aRefusedCalculationShowsWhyInsteadOfFigures() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        program.chooseRow(3); // House, 30 years monthly
        QVERIFY(!program.shown("?PAYMENT").isEmpty());
        program.enter("?MOV:CATEGORY", "40");
        auto* cycle = program.control<QComboBox>("?MOV:PAYCYCLE");
        cycle->setFocus(Qt::TabFocusReason);
        cycle->activated(cycle->findText("Weekly")); // 40 years of weekly payments: 2080
        program.settle();
        program.click("?CALCULATE");

        for (const char* result :
             {"?PAYMENT", "?REMAINING_PRINCIPAL", "?PAYOFFDATE", "?TOTALPAYMENT"}) {
            QVERIFY2(program.shown(result).isEmpty(), result);
        }
        QVERIFY(program.shown(kCalculationMessage).contains("1560"));
        // What was typed is stored all the same.
        bool stored = false;
        for (const LoanRecord& loan : liveLoansOf(file)) {
            stored = stored || (sameText(loan.title(), "House") && loan.termYears() == 40 &&
                                sameText(loan.payCycle(), "Weekly"));
        }
        QVERIFY(stored);

        // The tables say the same and open nothing.
        program.click("?PAYMENTBUTTON");
        QCOMPARE(program.messages().last().title, std::string("Edit Payments"));
        QVERIFY(QString::fromStdString(program.messages().last().text).contains("1560"));
        program.click("?AMORTWINDOW");
        QCOMPARE(program.messages().last().title, std::string("Amortization Table"));
        QVERIFY(QString::fromStdString(program.messages().last().text).contains("1560"));
        QVERIFY(!std::filesystem::exists(program.folder() / "amort.txt"));
        QVERIFY(program.modals().unexpected().isEmpty()); // no table, no viewer

        // Back to 30 years: figures again, and no message.
        program.enter("?MOV:CATEGORY", "30");
        program.click("?CALCULATE");
        QVERIFY(!program.shown("?PAYMENT").isEmpty());
        QVERIFY(program.shown(kCalculationMessage).isEmpty());
    }

    // The tables calculate the loan as it reads, before Calculate: the window shows their
    // outcome, a refusal and figures again alike.
    void theTablesCommandsShowTheirOwnOutcome() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        program.chooseRow(3); // House, 30 years monthly
        auto* cycle = program.control<QComboBox>("?MOV:PAYCYCLE");
        const auto choosePayCycle = [&program, cycle](const char* payCycle) {
            cycle->setFocus(Qt::TabFocusReason);
            cycle->activated(cycle->findText(payCycle));
            program.settle();
        };
        for (const char* command : {"?AMORTWINDOW", "?PAYMENTBUTTON"}) {
            choosePayCycle("Monthly");
            program.enter("?MOV:CATEGORY", "40");
            choosePayCycle("Weekly"); // 2080 weekly payments
            program.click(command);
            QVERIFY2(program.shown(kCalculationMessage).startsWith("Not calculated: "), command);
            QVERIFY2(program.shown(kCalculationMessage).contains("1560"), command);
            QVERIFY2(program.shown("?PAYMENT").isEmpty(), command);
            QVERIFY2(program.modals().unexpected().isEmpty(),
                     qPrintable(program.modals().unexpected().join(", ")));

            // Back to 30 years the same command calculates the loan: its figures are shown.
            program.enter("?MOV:CATEGORY", "30");
            program.modals().expect([](QWidget& modal) {
                auto* viewer = qobject_cast<AmortWindow*>(&modal);
                auto* table = qobject_cast<PaymentTableWindow*>(&modal);
                QDialog* shown = viewer != nullptr && !viewer->lines().isEmpty()
                                     ? static_cast<QDialog*>(viewer)
                                     : table;
                if (shown == nullptr) {
                    return false;
                }
                QTimer::singleShot(0, shown, &QDialog::reject);
                return true;
            });
            program.click(command);
            QTRY_VERIFY(program.modals().allHandled());
            QVERIFY2(program.modals().unexpected().isEmpty(),
                     qPrintable(program.modals().unexpected().join(", ")));
            QCOMPARE(program.shown(kCalculationMessage), QString());
            QCOMPARE(program.shown("?PAYMENT"), figuresOf(program.mov(), program.clock()).payment);
            window.activateWindow(); // back from the table
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
    }

    void badInputInAnyEntryIsRefusedAndTheValueKept() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.chooseRow(3); // House
        const struct {
            const char* useName;
            const char* typed;
            const char* inMessage;
        } cases[] = {
            {"?MOV:CATEGORY", "thirty", ""},
            {"?MOV:CATEGORY", "131", "1560"}, // 1572 monthly payments
            {"?MOV:CATEGORY", "-5", "negative"},
            {"?MOV:AUTHOR", "6.5.1", ""},
            {"?MOV:AUTHOR", "12345678", ""},
            {"?MOV:LOCATION", "1,5", ""},
            {"?MOV:LOCATION", "-200000", "negative"},
            {"?MOV:EDITION", "99999999", ""},
            {"?MOV:VALUE", "13/45/2020", ""},
            {"?MOV:VALUE", "yesterday", ""},
            {"?MOV:PMI", "1e5", ""},
            {"?MOV:TAXES", "$2400", ""},
            {"?MOV:INSURANCE", "--1", ""},
        };
        for (const auto& c : cases) {
            const QString before = program.shown(c.useName);
            const LoanRecord movBefore = program.mov();
            const std::size_t messages = program.messages().shown().size();
            program.enter(c.useName, c.typed);
            QVERIFY2(program.messages().shown().size() == messages + 1, c.useName);
            const Message& refusal = program.messages().last();
            QVERIFY2(QString::fromStdString(refusal.text).contains(c.inMessage),
                     refusal.text.c_str());
            QCOMPARE(program.shown(c.useName), before);
            QVERIFY2(program.mov() == movBefore, c.useName);
        }
        // After all that the loan still calculates to what it was.
        program.click("?CALCULATE");
        QCOMPARE(program.shown("?PAYMENT"), QString("1,264.14"));
    }

    void ctrlAInAnEntryOpensTheAmortizationTable() {
        ProgramHarness program;
        startWithThreeLoans(program);
        int viewers = 0;
        QStringList table;
        program.modals().expect([&viewers, &table](QWidget& modal) {
            auto* viewer = qobject_cast<AmortWindow*>(&modal);
            if (viewer == nullptr || viewer->lines().isEmpty()) {
                return false; // not yet: the table is still loading
            }
            ++viewers;
            table = viewer->lines();
            QTimer::singleShot(0, viewer, &QDialog::reject);
            return true;
        });
        program.typeInto("?MOV:TITLE", "Sailboat");
        program.press(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(viewers, 1);
        QTRY_VERIFY(program.modals().allHandled());
        // The command took the name being typed first, and the entry kept its text.
        QCOMPARE(QString::fromStdString(program.mov().title()).trimmed(), QString("Sailboat"));
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Sailboat"));
        QVERIFY(std::filesystem::exists(program.folder() / "amort.txt"));
        QVERIFY(table.size() > 10);
        QVERIFY2(program.modals().unexpected().isEmpty(),
                 qPrintable(program.modals().unexpected().join(", ")));
    }

    void theOtherMenuShortcutsWorkFromAnEntryToo() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.typeInto("?MOV:AUTHOR", "7.25");
        program.press(Qt::Key_S, Qt::ControlModifier); // save
        QCOMPARE(program.rows(), (QStringList{"Boat (7.25)", "Cabin (5.25)", "House (6.5)"}));
        QStringList tables;
        program.modals().expect(closeTable(tables, nullptr));
        program.typeInto("?MOV:TITLE", "x");
        program.press(Qt::Key_P, Qt::ControlModifier); // edit payments
        QTRY_COMPARE(tables.size(), 1);
    }

    void editPaymentsOpensTheTableOfThePayCycleAndStoresItsSave() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        QStringList tables;
        // Boat is paid bi-weekly; the table closed from its title bar stores nothing.
        program.modals().expect(closeTable(tables, nullptr));
        program.click("?PAYMENTBUTTON");
        QTRY_COMPARE(tables, QStringList{"Enter Bi-Weekly Payment"});
        QCOMPARE(markedRecords(file), 0);

        program.chooseRow(3); // House: monthly, from January
        program.modals().expect(closeTable(tables, [](PaymentTableWindow& table) {
            typeIntoCell(table, 5, "2,000.00");
            press(table, "?ROUNDSAVE");
        }));
        program.click("?PAYMENTBUTTON");
        QTRY_COMPARE(tables.size(), 2);
        QCOMPARE(tables.back(), QString("Enter Monthly Payment"));
        bool stored = false;
        for (const LoanRecord& loan : liveLoansOf(file)) {
            stored = stored || (sameText(loan.title(), "House") && loan.paymentChanged() == 1 &&
                                loan.pmtArray(5) == decimalOf("2000"));
        }
        QVERIFY(stored);
        QCOMPARE(markedRecords(file), 1);
        QVERIFY(!program.control("?SAVE")->isEnabled());
        QCOMPARE(program.shown("?MOV:TITLE"), QString("House"));
        QVERIFY(program.modals().unexpected().isEmpty());
    }

    void theHelpMenuOpensTheHelpTheWebPagesAndAbout() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        window.action(kHelpContentsItem)->trigger();
        QVERIFY(program.help().window() != nullptr);
        QVERIFY(program.help().window()->isVisible());
        QCOMPARE(program.help().window()->currentTopic(), QString()); // at the contents
        window.action(kHelpSearchItem)->trigger();
        QVERIFY(program.help().window()->searchField().isVisible());

        window.action("?VANTREE")->trigger();
        window.action("?PELLOWSOFTWARE")->trigger();
        QCOMPARE(program.browser().opened().size(), 2);
        QVERIFY(program.browser().opened().at(0).toString().endsWith("quillon.html"));
        QVERIFY(!program.browser().opened().at(1).toString().endsWith("quillon.html"));

        QString about;
        program.modals().expect([&about](QWidget& modal) {
            if (qobject_cast<AboutWindow*>(&modal) == nullptr) {
                return false;
            }
            about = modal.windowTitle();
            QTimer::singleShot(0, &modal, &QWidget::close);
            return true;
        });
        window.action("?HELPABOUT")->trigger();
        QCOMPARE(about, QString("About Quillon"));
        QVERIFY(program.modals().unexpected().isEmpty());
    }

    void theResultsFollowEveryCalculationAtOnce() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.chooseRow(3); // House
        QCOMPARE(program.shown("?PAYMENT"), QString("1,264.14"));
        // A command's calculation (a payment table, the amortization table) goes through the
        // loan's session, which tells the window at once: nothing waits for a timer. The entry
        // being typed into is left alone meanwhile.
        program.typeInto("?MOV:TITLE", "Half typed");
        LoanSession& loan = program.controller().session();
        QVERIFY(loan.setAmount(decimalOf("100000")));
        QVERIFY(!program.control("?PAYMENT")->isEnabled()); // an input differs: greyed
        QVERIFY(loan.calculate().ok());
        // A spreadsheet's PMT(6.5%/12, 360, 100000) is 632.068...
        QCOMPARE(program.shown("?PAYMENT"), QString("632.07"));
        QVERIFY(program.control("?PAYMENT")->isEnabled());
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Half typed"));
    }

    void aNewPayCycleIsPricedWithItsOwnCompoundingWhateverIsClickedNext() {
        ProgramHarness program;
        startOnTheExample(program);
        program.chooseRow(5); // weekly, compounded "Same as Payment Cycle"
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Weekly payments, small condo"));
        QCOMPARE(program.shown("?MOV:COMPOUND"), QString("Same as Payment Cycle"));
        chooseByKeys(program, "?MOV:PAYCYCLE", "Annually");
        program.click("?CALCULATE");
        // 145,000 over 20 years at 7.125 %, one payment a year compounded yearly: the annuity
        // formula and `quillon-cli calc --cycle Annually --compound "Same as Payment Cycle"`
        // give 13,820.23.
        QCOMPARE(program.shown("?PAYMENT"), QString("13,820.23"));
        clickInto(program, "?MOV:CATEGORY");
        program.click("?CALCULATE");
        QCOMPARE(program.shown("?PAYMENT"), QString("13,820.23"));
    }

    // However the user gets to the same inputs, Calculate shows what the command-line tool
    // computes for them: a fresh record filled with the inputs, its pay cycle and compounding
    // resolved, calculated. Set QUILLON_SEED to try other orders.
    void anyOrderOfEditsGivesTheFiguresOfTheInputsAlone() {
        const char* seedText = std::getenv("QUILLON_SEED");
        const unsigned firstSeed = seedText != nullptr
                                       ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                       : 20261221u;
        const QStringList cycles{"Monthly",    "Bi-Weekly: 1/2 monthly payment",
                                 "Bi-Weekly",  "Bi-Monthly: 1/2 monthly payment",
                                 "Bi-Monthly", "Weekly",
                                 "Bi-Annual",  "Annually"};
        const QStringList compoundings{"Monthly",
                                       "Weekly",
                                       "Bi-Weekly",
                                       "Bi-Monthly",
                                       "Bi-Annual",
                                       "Annually",
                                       "Same as Payment Cycle"};
        const QStringList fields{"?MOV:CATEGORY", "?MOV:AUTHOR",  "?MOV:LOCATION", "?MOV:EDITION",
                                 "?MOV:VALUE",    "?MOV:PMI",     "?MOV:TAXES",    "?MOV:INSURANCE",
                                 "?MOV:PAYCYCLE", "?MOV:COMPOUND"};
        for (unsigned seed = firstSeed; seed < firstSeed + kOrdersTried; ++seed) {
            std::mt19937 random(seed);
            const auto chance = [&random](int percent) {
                return std::uniform_int_distribution<int>(0, 99)(random) < percent;
            };
            const auto pick = [&random](const QStringList& from) {
                return from.at(
                    std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random));
            };
            ProgramHarness program;
            startOnTheExample(program);
            const int row = std::uniform_int_distribution<int>(1, 5)(random);
            program.chooseRow(row);
            QString trail = QString("seed %1, loan %2:").arg(seed).arg(row);
            // The inputs as the loan was stored, then the final value of each input the user
            // changes, in the window's own notation. The pay cycle and the compounding are
            // always among them; the compounding that follows the pay cycle is the one whose
            // resolution depends on the order of events.
            QHash<QString, QString> final;
            for (const QString& field : fields) {
                final.insert(field, program.shown(field.toLatin1().constData()));
            }
            const int month = std::uniform_int_distribution<int>(1, 12)(random);
            const int year = std::uniform_int_distribution<int>(2015, 2026)(random);
            const QHash<QString, QString> changes{
                {"?MOV:CATEGORY", pick({"5", "10", "15", "20", "25", "30"})},
                {"?MOV:AUTHOR", pick({"3.5", "5.25", "6.125", "7.125", "9"})},
                {"?MOV:LOCATION", pick({"85000", "145000", "250000", "410,000.50"})},
                {"?MOV:EDITION", pick({"0", "25", "100"})},
                {"?MOV:VALUE", QString("%1/1/%2").arg(month).arg(year)},
                {"?MOV:PMI", pick({"0", "45", "110"})},
                {"?MOV:TAXES", pick({"0", "1800", "4200"})},
                {"?MOV:INSURANCE", pick({"0", "40", "95"})},
                {"?MOV:PAYCYCLE", pick(cycles)},
                {"?MOV:COMPOUND",
                 chance(50) ? QString("Same as Payment Cycle") : pick(compoundings)},
            };
            // Each changed input once with its final value, the two boxes perhaps first with
            // another; on the way the user may click into any field without typing.
            std::vector<QString> steps;
            for (const QString& field : fields) {
                const bool box = field == QLatin1String("?MOV:PAYCYCLE") ||
                                 field == QLatin1String("?MOV:COMPOUND");
                if (box || chance(40)) {
                    final[field] = changes.value(field);
                    steps.push_back(field);
                }
                if (box && chance(50)) {
                    steps.push_back(field);
                }
            }
            for (int visits = std::uniform_int_distribution<int>(0, 2)(random); visits > 0;
                 --visits) {
                steps.push_back(QStringLiteral("visit"));
            }
            std::shuffle(steps.begin(), steps.end(), random);
            QHash<QString, int> toGo;
            for (const QString& step : steps) {
                ++toGo[step];
            }
            for (const QString& step : steps) {
                if (step == QLatin1String("visit")) {
                    const QString field = pick(fields);
                    trail += " click " + field;
                    clickInto(program, field.toLatin1().constData());
                    continue;
                }
                const QByteArray name = step.toLatin1();
                const bool last = --toGo[step] == 0;
                const QString value =
                    last ? final.value(step)
                         : pick(step == QLatin1String("?MOV:PAYCYCLE") ? cycles : compoundings);
                // A choice from the list by the arrow keys, or typed text; typed text is
                // taken by Tab, or by the next click or Calculate.
                auto* box = program.control<QComboBox>(name.constData());
                if (box != nullptr && box->findText(value) >= 0 && chance(50)) {
                    trail += " " + step + " picks " + value;
                    chooseByKeys(program, name.constData(), value);
                } else if (chance(50)) {
                    trail += " " + step + " = " + value + " Tab";
                    program.enter(name.constData(), value);
                } else {
                    trail += " " + step + " = " + value;
                    program.typeInto(name.constData(), value);
                }
            }
            program.click("?CALCULATE");
            QVERIFY2(program.messages().shown().empty(), qPrintable(trail));

            // The same inputs as the command line fills them into a fresh record.
            LoanRecord inputs;
            inputs.setTermYears(static_cast<std::int16_t>(final.value("?MOV:CATEGORY").toInt()));
            const auto money = [&final](const char* field) {
                return decimalOf(qPrintable(final.value(field).remove(',')));
            };
            QVERIFY(inputs.setAnnualRate(money("?MOV:AUTHOR")));
            QVERIFY(inputs.setAmount(money("?MOV:LOCATION")));
            QVERIFY(inputs.setExtraPayment(money("?MOV:EDITION")));
            QVERIFY(inputs.setPmi(money("?MOV:PMI")));
            QVERIFY(inputs.setTaxes(money("?MOV:TAXES")));
            QVERIFY(inputs.setInsurance(money("?MOV:INSURANCE")));
            const QStringList first = final.value("?MOV:VALUE").split('/');
            inputs.setFirstPaymentDate(date(first.at(0).toInt(), first.at(1).toInt(),
                                            first.at(2).toInt(), program.clock()));
            inputs.setPayCycle(final.value("?MOV:PAYCYCLE").toStdString());
            inputs.setCompound(final.value("?MOV:COMPOUND").toStdString());
            // The home value is not among the inputs edited: the loan's stored one.
            const Figures expected =
                figuresOf(inputs, program.clock(), program.controller().session().homeValue());
            const Figures shown = shownFigures(program);
            trail +=
                QString(" -> shown %1 / %2 / %3 / %4, expected %5 / %6 / %7 / %8")
                    .arg(shown.payment, shown.remaining, shown.paidOff, shown.total,
                         expected.payment, expected.remaining, expected.paidOff, expected.total);
            QVERIFY2(!expected.paidOff.isEmpty(), qPrintable(trail));
            QVERIFY2(shown.payment == expected.payment && shown.total == expected.total &&
                         shown.remaining == expected.remaining && shown.paidOff == expected.paidOff,
                     qPrintable(trail));
        }
    }

    // The figures are marked out of date with the first key typed into an input, before the
    // entry is left; typing the loan's name marks nothing.
    void theStaleMarkComesWithTheFirstKeyTyped() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.chooseRow(3); // House
        program.typeInto("?MOV:TITLE", "Manor");
        QVERIFY(program.control("?PAYMENT")->isEnabled());
        QCOMPARE(program.shown(kCalculationMessage), QString());
        for (const char* input : {"?MOV:AUTHOR", "?MOV:PMI", "?HOMEVALUE"}) {
            program.chooseRow(2);
            program.chooseRow(3);
            QVERIFY2(program.control("?PAYMENT")->isEnabled(), input);
            program.typeInto(input, "7");
            QVERIFY2(!program.control("?PAYMENT")->isEnabled(), input);
            QCOMPARE(program.shown(kCalculationMessage), QString(kStaleNote));
        }
    }

    void figuresOutOfDateAreGreyedUntilCalculate() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        program.chooseRow(3); // House, 30 years at 6.5 %, monthly
        const Figures calculated = shownFigures(program);
        QVERIFY(resultsClear(program));
        QCOMPARE(program.shown(kCalculationMessage), QString());

        // Each input the figures depend on marks them; the name does not.
        const struct {
            const char* useName;
            const char* typed;
            bool marks;
        } cases[] = {
            {"?MOV:TITLE", "Mansion", false},
            {"?MOV:CATEGORY", "25", true},
            {"?MOV:AUTHOR", "6.75", true},
            {"?MOV:LOCATION", "210000", true},
            {"?MOV:EDITION", "50", true},
            {"?MOV:VALUE", "2/1/2020", true},
            {"?MOV:PMI", "80", true},
            {"?MOV:TAXES", "2400", true},
            {"?MOV:INSURANCE", "60", true},
            {"?MOV:PAYCYCLE", "Weekly", true},
            {"?MOV:COMPOUND", "Bi-Annual", true},
        };
        for (const auto& c : cases) {
            const QString before = program.shown(c.useName);
            program.enter(c.useName, c.typed);
            QVERIFY2(resultsGreyed(program) == c.marks, c.useName);
            QCOMPARE(program.shown(kCalculationMessage), c.marks ? QString(kStaleNote) : QString());
            // The figures of the last calculation stay meanwhile.
            const Figures shown = shownFigures(program);
            QCOMPARE(shown.payment, calculated.payment);
            QCOMPARE(shown.remaining, calculated.remaining);
            QCOMPARE(shown.total, calculated.total);
            // Put back as it was, the input matches the figures again.
            program.enter(c.useName, before);
            QVERIFY2(resultsClear(program), c.useName);
            QCOMPARE(program.shown(kCalculationMessage), QString());
        }

        // Drawn greyed: in the desktop's colour for disabled text.
        program.enter("?MOV:AUTHOR", "7");
        QWidget* payment = program.control("?PAYMENT");
        QCOMPARE(payment->palette().color(payment->foregroundRole()),
                 payment->palette().color(QPalette::Disabled, QPalette::WindowText));
        // Calculate: the loan's new figures, drawn as usual.
        program.click("?CALCULATE");
        QVERIFY(resultsClear(program));
        QCOMPARE(program.shown(kCalculationMessage), QString());
        QVERIFY(program.shown("?PAYMENT") != calculated.payment);
        QCOMPARE(program.shown("?PAYMENT"), figuresOf(program.mov(), program.clock()).payment);

        // The amortization table calculates the loan too: its figures are current after it.
        program.enter("?MOV:AUTHOR", "7.5");
        QVERIFY(resultsGreyed(program));
        program.modals().expect([](QWidget& modal) {
            auto* viewer = qobject_cast<AmortWindow*>(&modal);
            if (viewer == nullptr || viewer->lines().isEmpty()) {
                return false;
            }
            QTimer::singleShot(0, viewer, &QDialog::reject);
            return true;
        });
        program.click("?AMORTWINDOW");
        QTRY_VERIFY(program.modals().allHandled());
        QTRY_VERIFY(resultsClear(program));
        QCOMPARE(program.shown(kCalculationMessage), QString());
        window.activateWindow(); // back from the viewer
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Another loan is shown with its own figures, current.
        program.enter("?MOV:PMI", "33");
        QVERIFY(resultsGreyed(program));
        program.chooseRow(1);
        QVERIFY(resultsClear(program));
        QCOMPARE(program.shown(kCalculationMessage), QString());
    }

    void aLoanWithoutADateShowsNoRemainingLoanOrPaidOffDateAndSaysWhy() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.chooseRow(3); // House, first payment 1/1/2020
        const Figures dated = shownFigures(program);

        // The date taken out: the figures stay until Calculate, and the line asks for the date
        // rather than for Calculate.
        program.enter("?MOV:VALUE", "");
        QCOMPARE(program.mov().firstPaymentDate(), DateNumber{0});
        QVERIFY(resultsGreyed(program));
        QCOMPARE(program.shown("?REMAINING_PRINCIPAL"), dated.remaining);
        QCOMPARE(program.shown(kCalculationMessage), QString(kNoDateNote));

        program.click("?CALCULATE");
        QVERIFY(resultsClear(program));
        QCOMPARE(program.shown("?PAYMENT"), dated.payment); // the payment needs no date
        QCOMPARE(program.shown("?TOTALPAYMENT"), dated.total);
        QCOMPARE(program.shown("?REMAINING_PRINCIPAL"), QString());
        QCOMPARE(program.shown("?PAYOFFDATE"), QString());
        QCOMPARE(program.shown(kCalculationMessage),
                 QString("Enter the date of the loan to see the remaining loan and the "
                         "paid-off date."));
        // Stored without a date, it shows the same when it is chosen again.
        program.chooseRow(1);
        program.chooseRow(3);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("House"));
        QCOMPARE(program.shown("?REMAINING_PRINCIPAL"), QString());
        QCOMPARE(program.shown("?PAYOFFDATE"), QString());
        QCOMPARE(program.shown(kCalculationMessage), QString(kNoDateNote));

        // A date typed in: the figures are out of date until Calculate shows them all.
        program.enter("?MOV:VALUE", "1/1/2020");
        QVERIFY(resultsGreyed(program));
        QCOMPARE(program.shown(kCalculationMessage), QString(kStaleNote));
        program.click("?CALCULATE");
        QCOMPARE(program.shown("?REMAINING_PRINCIPAL"), dated.remaining);
        QCOMPARE(program.shown("?PAYOFFDATE"), dated.paidOff);
        QCOMPARE(program.shown(kCalculationMessage), QString());
    }

    void theLineUnderTheResultsSitsBetweenThemAndTheButtonsInBothLayouts() {
        for (const bool scaled : {false, true}) {
            ProgramHarness program;
            MainWindow window(program.services());
            QVERIFY(showInLayout(window, scaled));
            const WindowForm& form = window.form();
            const UnitRect line = form.placement(kCalculationMessage);
            const UnitRect calculate = form.placement("?CALCULATE");
            QCOMPARE(line, scaled ? (UnitRect{310, 228, 318, 17}) : (UnitRect{200, 147, 205, 11}));
            for (const char* result : {"?PAYMENT", "?REMAINING_PRINCIPAL", "?PAYOFFDATE"}) {
                const UnitRect figure = form.placement(result);
                QVERIFY2(figure.y + figure.height <= line.y, result);
            }
            QVERIFY(line.y + line.height <= calculate.y);
            // The longest notes fit on their lines. A note is only ever shown with a loan, and
            // a shown loan is placed in the scaled layout; the definition's placement keeps
            // the line's place among its neighbours.
            auto* label = form.control<QLabel>(kCalculationMessage);
            QVERIFY(label->wordWrap());
            if (scaled) {
                for (const char* note :
                     {kNoDateNote, "Not calculated: The remaining loan is too large: at most 12 "
                                   "digits before the decimal point."}) {
                    const QRect needed = label->fontMetrics().boundingRect(
                        QRect(0, 0, label->width(), 10 * label->height()), Qt::TextWordWrap, note);
                    QVERIFY2(needed.height() <= label->height(), note);
                }
            }
        }
    }

    void aboutAndTheHelpOpenWhateverIsTypedAndOtherCommandsTakeItFirst() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        program.typeInto("?MOV:LOCATION", "abc");

        window.action(kHelpContentsItem)->trigger();
        QVERIFY(program.help().window() != nullptr && program.help().window()->isVisible());
        window.action(kHelpSearchItem)->trigger();
        window.action("?VANTREE")->trigger();
        QCOMPARE(program.browser().opened().size(), 1);
        bool about = false;
        program.modals().expect([&about](QWidget& modal) {
            if (qobject_cast<AboutWindow*>(&modal) == nullptr) {
                return false;
            }
            about = true;
            QTimer::singleShot(0, &modal, &QWidget::close);
            return true;
        });
        window.action("?HELPABOUT")->trigger();
        QVERIFY(about);
        QVERIFY(program.messages().shown().empty());
        program.help().window()->close();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The typing is where it was, and the next command takes it first, and refuses it.
        program.control("?MOV:LOCATION")->setFocus(Qt::OtherFocusReason);
        QCOMPARE(program.shown("?MOV:LOCATION"), QString("abc"));
        window.action("?FILMSAVE")->trigger();
        QCOMPARE(program.messages().shown().size(), std::size_t{1});
        QCOMPARE(program.messages().last().title, std::string("Invalid Entry"));
        QCOMPARE(markedRecords(program.folder() / "Example.tvq"), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
