// The main window driven as a user would: entering a loan and calculating it, moving through
// the fields and the list, the keys of the list, the check box, the placement, and what the
// window shows for a loan it cannot calculate.
#include "app/resolution.hpp"
#include "app/windows/main_window_definition.hpp"
#include "editors/payment_table_window.hpp"
#include "fixtures/payment_table_loans.hpp"
#include "fixtures/program_harness.hpp"
#include "platform/help_window.hpp"
#include "report/pictures.hpp"
#include "report/viewer/amort_window.hpp"
#include "support/windows/about_window.hpp"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

using namespace quillon;
using namespace quillon::testing;

namespace {

// The list shows these sorted by name: Boat is row 1, Cabin row 2 and House row 3, and the program
// starts on Boat. Tests choose rows by these numbers. Boat alone names a pay cycle, which the
// payment table test relies on.
const std::vector<PortfolioLoan> kThreeLoans = {
    {"House", 30, "6.5", "200000"},
    {"Cabin", 15, "5.25", "120000"},
    {"Boat", 10, "7", "30000", "Bi-Weekly", 3, 2021},
};

// A start on a portfolio of three loans, remembered as the last one used.
MainWindow& startWithThreeLoans(ProgramHarness& program) {
    // The file has to be there before start(), which opens it.
    writePortfolio(program.folder() / "Example.tvq", kThreeLoans, program.clock());
    return program.start();
}

// Saving a changed loan marks its old record as deleted and adds the new version at the end of the
// file. The count of marked records therefore tells how many stored versions were replaced or
// deleted; 0 means the file's loans were left as they were.
int markedRecords(const std::filesystem::path& path) {
    int marked = 0;
    for (const LoanRecord& record : recordsOf(path)) {
        marked += record.deleted() != 0 ? 1 : 0;
    }
    return marked;
}

// The figures the results must show for the working record, computed apart from the window.
struct Figures {
    QString payment, remaining, paidOff, total;
};
Figures figuresOf(const LoanRecord& loan, const Clock& clock) {
    // The calculation runs on a copy of the loan and on working storage of its own, so it cannot
    // change the figures the window is showing.
    LoanRecord mov = loan;
    auto work = std::make_unique<WorkingStorage>();
    // The pay cycle and the compounding are worked out on the copy first, since the calculation
    // reads the loan after them.
    findPayCycle(mov);
    findCompound(mov);
    (void)calculate(mov, *work, clock);
    const auto trimmed = [](const std::string& text) {
        return QString::fromStdString(text).trimmed();
    };
    // The figures are formatted as text and trimmed of the padding the pictures leave, so they
    // compare directly with what the controls show.
    return {trimmed(formatDecimal(work->payment.value(), "n11.2")),
            trimmed(formatDecimal(work->remainingPrincipal.value(), "n15.2")),
            trimmed(formatInteger(work->payoffDate, "d14")),
            trimmed(formatDecimal(work->totalPayment.value(), "n15.2"))};
}

// Handles the payment table when it is up: keeps its caption, runs what the user does in it,
// and closes it from its title bar unless that closed it already.
ModalWatcher::Handler closeTable(QStringList& captions,
                                 std::function<void(PaymentTableWindow&)> user) {
    // The caller's list is held by reference and has to outlive the table, while the user's steps
    // are copied into the handler.
    return [&captions, user](QWidget& modal) {
        auto* table = qobject_cast<PaymentTableWindow*>(&modal);
        // False leaves a modal window of another kind unhandled here; true claims it.
        if (table == nullptr) {
            return false;
        }
        // The steps wait for the next turn of the event loop, so they run after the handler has
        // returned and the table is taking events. With the table as context they are dropped if
        // it is destroyed first.
        QTimer::singleShot(0, table, [&captions, user, table] {
            captions << table->windowTitle();
            // With nullptr for the user the table is just opened, noted and closed.
            if (user) {
                user(*table);
            }
            // A save button pressed by the user's steps may have closed the table already.
            if (table->isVisible()) {
                table->close();
            }
        });
        return true;
    };
}

} // namespace

// Each test starts a program of its own through ProgramHarness and drives it by the use names of
// its controls, such as "?MOV:TITLE". Many check three places: what the window shows, the record
// being worked on, and the portfolio file read back from disk. Rows are counted from 1, both in
// chooseRow() and in the list's choice().
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void theWindowShowsItsMenusAndControls() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        // The names on the left find the actions and are their object names as well. An empty key
        // sequence requires that the item has no shortcut.
        const struct {
            const char* useName;
            const char* text;
            QKeySequence shortcut;
        } items[] = {
            {"?FILENEW", "&New Quillon File...", {}},
            {"?FILEOPEN", "&Open Quillon File ...", {}},
            {"?FILESAVEAS", "&Save Quillon File As ...", {}},
            {"?FILEEXIT", "E&xit", {}},
            {"?FILMNEW", "&New", QKeySequence("Ctrl+N")},
            {"?FILMDUPLICATE", "Duplicate", QKeySequence("Ctrl+M")},
            {"?FILMDELETE", "&Delete", QKeySequence("Ctrl+D")},
            {"?FILMSAVE", "&Save", QKeySequence("Ctrl+S")},
            {"?AMORTWINDOWMENU", "View Amortization Table", QKeySequence("Ctrl+A")},
            {"?PAYMENTBUTTONMENU", "Edit Payment Tables", QKeySequence("Ctrl+P")},
            {"?VANTREE", "&Go to Quillon Home Page...", {}},
            {"?PELLOWSOFTWARE", "&Go to Marrowind...", {}},
            {"?HELPABOUT", "About Quillon ...", {}},
        };
        for (const auto& item : items) {
            QAction* action = window.action(item.useName);
            QVERIFY2(action != nullptr, item.useName);
            QCOMPARE(action->objectName(), QString(item.useName));
            QCOMPARE(action->text(), QString(item.text));
            QCOMPARE(action->shortcut(), item.shortcut);
        }
        QStringList menus;
        // The menu bar's actions come in the order shown, so this checks the order of the menus as
        // well as their texts.
        for (QAction* menu : window.menuBar()->actions()) {
            menus << menu->text();
        }
        QCOMPARE(menus, (QStringList{"&File", "&Mortgage", "&Tables", "&Help"}));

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
            // The accessible name stays on one line even where the button's text is broken over
            // several.
            QCOMPARE(button->accessibleName(), QString(b.text));
            // Each line is measured by itself, because the width of the button has to hold the
            // longest line, not the text as a whole.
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
        // ADD puts an empty row into the list at once, before anything is stored. The button is
        // disabled while that loan is pending and comes back when Calculate has stored it.
        program.click("?NEW");
        QCOMPARE(program.rows().size(), 4);
        QVERIFY(!program.control("?NEW")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));

        // typeInto() leaves the text in the entry as if still being typed; the Tab afterwards
        // makes the program take it. The other fields go through enter(), which does both.
        program.typeInto("?MOV:TITLE", "Condo");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // on to the term
        program.settle();
        program.enter("?MOV:CATEGORY", "30");
        program.enter("?MOV:AUTHOR", "6.5");
        // Commas that group thousands are accepted and do not reach the record, which holds
        // 200000.
        program.enter("?MOV:LOCATION", "200,000");
        program.enter("?MOV:VALUE", "1/1/2020");
        program.enter("?MOV:PMI", "100");
        program.enter("?MOV:TAXES", "2400");
        program.enter("?MOV:INSURANCE", "50");
        // Calculate also stores the loan, so the checks below read it back from the file rather
        // than from the window.
        program.click("?CALCULATE");

        const std::vector<LoanRecord> live = liveLoansOf(program.folder() / "Example.tvq");
        QCOMPARE(live.size(), std::size_t{4});
        // A new record goes to the end of the file, so the last live one is Condo, although the
        // list sorts it third.
        const LoanRecord& condo = live.back();
        // The key the list shows is made of the name and the rate.
        QCOMPARE(QString::fromStdString(condo.titleKey()).trimmed(), QString("Condo (6.5)"));
        QCOMPARE(condo.category(), std::int16_t{30});
        QCOMPARE(condo.location(), decimalOf("200000"));
        QCOMPARE(condo.value(), date(1, 1, 2020, program.clock()));
        QCOMPARE(condo.pmi(), decimalOf("100"));

        QCOMPARE(program.rows(),
                 (QStringList{"Boat (7)", "Cabin (5.25)", "Condo (6.5)", "House (6.5)"}));
        // The choice follows the loan to its sorted place: it was added as the fourth row and is
        // now the third.
        QCOMPARE(program.list().choice(), 3);
        // 200,000 over 30 years at 6.5 % monthly: the textbook payment of 1,264.14.
        QCOMPARE(program.shown("?PAYMENT"), QString("1,264.14"));
        QCOMPARE(program.shown("?TOTALPAYMENT"), QString("1,614.14")); // + 100 + 2400 / 12 + 50
        // What remains and when it is paid off are worked out with the program's clock, so they
        // are computed here with the same clock instead of being written down as numbers.
        const Figures expected = figuresOf(condo, program.clock());
        QCOMPARE(program.shown("?REMAINING_PRINCIPAL"), expected.remaining);
        QCOMPARE(program.shown("?PAYOFFDATE"), expected.paidOff);
        QCOMPARE(program.shown("?PAYOFFDATE").size(), 7); // mm/yyyy
        QVERIFY(program.control("?NEW")->isEnabled());
        // Calculate has stored everything, so nothing is left to save.
        QVERIFY(!program.control("?SAVE")->isEnabled());
        QVERIFY(program.messages().shown().empty());
    }

    void tabbingIntoTheNameAndChoosingAnotherLoanSavesTheFirst() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Boat"));
        // The focus starts in the list so that the Tab below enters the name as a user's would.
        program.list().setFocus(Qt::TabFocusReason);
        program.settle();
        QVERIFY(!program.control("?SAVE")->isEnabled());
        program.press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));
        // Tabbing into the name is enough to mark the loan as changed, with no letter typed.
        QVERIFY(program.control("?SAVE")->isEnabled());
        QCOMPARE(program.controller().state().recordChanged, std::uint8_t{1});

        // Leaving a loan marked as changed stores it without asking.
        program.chooseRow(3);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("House"));
        QCOMPARE(markedRecords(file), 1); // the first version of Boat
        QCOMPARE(liveLoansOf(file).size(), std::size_t{3});
        // The live loans are still three, but Boat now stands last, because its new version was
        // added at the end.
        QCOMPARE(QString::fromStdString(liveLoansOf(file).back().title()).trimmed(),
                 QString("Boat"));
    }

    void aPmiTypedAloneIsLostWhenTheLoanIsLeftButKeptByCalculate() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        // The PMI does not mark the loan as changed, which is why SAVE stays disabled here.
        program.enter("?MOV:PMI", "75");
        QVERIFY(!program.control("?SAVE")->isEnabled());
        // Going to Cabin and back makes the window read Boat again. With no change marked nothing
        // was stored, and the typed 75 is gone.
        program.chooseRow(2);
        program.chooseRow(1);
        QCOMPARE(program.shown("?MOV:PMI"), QString("0.00"));
        QCOMPARE(markedRecords(file), 0);

        program.enter("?MOV:PMI", "75");
        QVERIFY(!program.control("?SAVE")->isEnabled());
        // Calculate stores the loan whether or not a change is marked, so the same entry is kept
        // this time and the old record is marked as deleted.
        program.click("?CALCULATE");
        QCOMPARE(program.shown("?MOV:PMI"), QString("75.00"));
        QCOMPARE(markedRecords(file), 1);
        bool stored = false;
        // The loan is looked up by name, since a new version changes its place in the file.
        for (const LoanRecord& loan : liveLoansOf(file)) {
            stored = stored || (sameText(loan.title(), "Boat") && loan.pmi() == decimalOf("75"));
        }
        QVERIFY(stored);
    }

    void theFocusComingBackMarksNothing() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        // The program's own move of the focus into the name is not the user entering it.
        window.focusControl("?MOV:TITLE");
        program.settle();
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));
        QCOMPARE(program.controller().state().recordChanged, std::uint8_t{0});

        // Another application's window, then back.
        QWidget other;
        // A second top-level window takes the activation away just as another program's would.
        // When the main window is active again, the focus returns to the name without the user
        // having entered it.
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        program.settle();
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));
        QCOMPARE(program.controller().state().recordChanged, std::uint8_t{0});
        QVERIFY(!program.control("?SAVE")->isEnabled());
    }

    void anEmptyPortfolioHintsAtAddOnceAndRefusesCalculate() {
        ProgramHarness program;
        // No portfolio was written beforehand, so the program makes an empty one and says so.
        program.start(); // the first start: Newfile.tvq
        program.settle();
        QCOMPARE(program.modals().notices(), QStringList{"New File Opened"});
        // Cleared before each step, so that each check sees the notices of its own step alone.
        program.modals().clear();

        QTest::mouseClick(program.control("?MOV:TITLE"), Qt::LeftButton);
        // The hint comes up after the click has been handled, so the check waits for it.
        QTRY_COMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});
        // Closing it gives the focus back to the name; that does not show it again.
        program.settle();
        QCOMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});
        QCOMPARE(program.controller().state().recordChanged, std::uint8_t{0});

        // A pick of the pay cycle also hints, once for the whole pick.
        program.modals().clear();
        auto* cycle = program.control<QComboBox>("?MOV:PAYCYCLE");
        // A user's pick first brings the focus to the box and then activates an item. Either could
        // raise the hint, and the two together must raise it once.
        cycle->setFocus(Qt::OtherFocusReason);
        // The signal is sent by hand, because setting the index from code does not emit it.
        cycle->activated(2);
        QTRY_COMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});
        program.settle();
        QCOMPARE(program.modals().notices(), QStringList{"How to Add Book Entries"});

        program.modals().clear();
        program.click("?CALCULATE");
        QCOMPARE(program.messages().last().title, std::string("Can't Get Element"));
        // The refused calculation adds nothing: the file still has its single record, and the list
        // has no row for it.
        QCOMPARE(recordsOf(program.folder() / "Newfile.tvq").size(), std::size_t{1});
        QVERIFY(program.rows().isEmpty());
    }

    void theListsInsertAndDeleteKeysAddAndDelete() {
        ProgramHarness program;
        startWithThreeLoans(program);
        const auto file = program.folder() / "Example.tvq";
        program.chooseRow(2); // Cabin
        program.list().setFocus(Qt::TabFocusReason);
        // The answer is set up before the key is pressed, because the question is asked while the
        // key is being handled.
        program.messages().answer({button::ok});
        program.press(Qt::Key_Delete);
        QCOMPARE(program.messages().last().title, std::string("Confirm Delete"));
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "House (6.5)"}));
        QCOMPARE(liveLoansOf(file).size(), std::size_t{2});
        // The focus is back in the list, so the next Delete key reaches it too.
        QCOMPARE(QApplication::focusWidget(), &program.list());

        // Answered Cancel, the key deletes nothing.
        program.messages().answer({button::cancel});
        program.press(Qt::Key_Delete);
        QCOMPARE(program.rows().size(), 2);

        program.press(Qt::Key_Insert);
        // The pending loan stands at the end with an empty name and is the chosen row.
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "House (6.5)", ""}));
        // The position is nonzero while an added loan has not been stored yet, and 0 when there is
        // none.
        QVERIFY(program.controller().state().pendingAdd != 0);
        QCOMPARE(program.list().choice(), 3);
        QCOMPARE(QApplication::focusWidget(), program.control("?MOV:TITLE"));

        // The pending loan goes again, once the deletion is confirmed.
        program.list().setFocus(Qt::TabFocusReason);
        program.messages().answer({button::ok});
        program.press(Qt::Key_Delete);
        QCOMPARE(program.rows().size(), 2);
        QCOMPARE(program.controller().state().pendingAdd, RecordPosition{0});
        // The pending loan was never one of the live loans, so dropping it leaves the same two as
        // before.
        QCOMPARE(liveLoansOf(file).size(), std::size_t{2});
    }

    void showOnlyYearlyTickedTwiceLeavesYearlyAtZero() {
        ProgramHarness program;
        startWithThreeLoans(program);
        QCOMPARE(program.work().yearly, std::int16_t{0});
        program.click("?YEARLY");
        // The number behind the box follows each click, from 0 to 1 and back to 0, and must not
        // stay at 1 after the second.
        QCOMPARE(program.work().yearly, std::int16_t{1});
        program.click("?YEARLY");
        QCOMPARE(program.work().yearly, std::int16_t{0});
        QVERIFY(!program.control<QCheckBox>("?YEARLY")->isChecked());
    }

    void aShownLoanTakesTheScaledPlacement() {
        ProgramHarness program;
        MainWindow& window = startWithThreeLoans(program);
        const WindowForm& form = window.form();
        const UnitRect sheet = form.placement("?SHEET");
        // Traced: 3 gives 4.65 and becomes 5, 420 gives 651 exactly, and 249 gives 385.95 and
        // becomes 386.
        QCOMPARE(sheet, (UnitRect{5, 5, 651, 386})); // 3, 3, 420, 249 times 1.55, rounded
        // Placements are kept in the window's own units; the control on the screen has to have the
        // same width in pixels.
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
        // Each control the table places is checked after scaling against the size in the
        // definition, so a larger factor or a shifted entry that pushes one over the edge is
        // reported by name.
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
            // The size hint is the width the text itself needs. It is used here instead of the
            // prompt's width, since an empty rest of the box may reach under the field without
            // hiding anything.
            QVERIFY2(prompt->x() + prompt->sizeHint().width() <= program.control(row.field)->x(),
                     row.prompt);
            QVERIFY2(prompt->width() >= prompt->sizeHint().width(), row.prompt); // not cut off
        }

        // Showing another loan must not scale again: a second pass would make the sheet 651 times
        // 1.55, about 1009 units wide.
        program.chooseRow(2);
        program.chooseRow(3);
        QCOMPARE(form.placement("?SHEET"), sheet);
        QCOMPARE(form.placement("?MOV:TITLE"), (UnitRect{370, 43, 233, 19}));
    }

    void aWindowOfTheDesignWidthKeepsTheDefinitionsPlacementUntilALoanIsShown() {
        // The two widths lie on either side of the limit. At 429 the sheet keeps its 420 units,
        // and at 430 it takes the scaled 651.
        for (const int width : {429, 430}) {
            ProgramHarness program;
            // The window is made directly instead of through start(), so no loan has been shown
            // and the placement is still the definition's.
            MainWindow window(program.services());
            window.show();
            window.resize(window.form().units().toPixelsX(width), window.height());
            program.settle();
            // The width goes to pixels and back, so this makes sure that no rounding has moved it
            // across the limit before the placement is tested.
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
        // 40 years of monthly payments are 480 and pass when entered. The weekly cycle chosen next
        // is what takes the loan past the limit, so the refusal comes from the calculation and not
        // from the entry.
        program.enter("?MOV:CATEGORY", "40");
        auto* cycle = program.control<QComboBox>("?MOV:PAYCYCLE");
        cycle->setFocus(Qt::TabFocusReason);
        cycle->activated(cycle->findText("Weekly")); // 40 years of weekly payments: 2080
        program.settle();
        program.click("?CALCULATE");

        // Old figures beside changed terms would mislead, so all four results are emptied and not
        // left at the last good values.
        for (const char* result :
             {"?PAYMENT", "?REMAINING_PRINCIPAL", "?PAYOFFDATE", "?TOTALPAYMENT"}) {
            QVERIFY2(program.shown(result).isEmpty(), result);
        }
        // The message gives the limit, 1560 payments, which is 30 years of weekly ones.
        QVERIFY(program.shown(kCalculationMessage).contains("1560"));
        // What was typed is stored all the same.
        bool stored = false;
        for (const LoanRecord& loan : liveLoansOf(file)) {
            stored = stored || (sameText(loan.title(), "House") && loan.category() == 40 &&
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
        // The table's text is written to this file when it is made, so its absence shows that the
        // refusal came first.
        QVERIFY(!std::filesystem::exists(program.folder() / "amort.txt"));
        QVERIFY(program.modals().unexpected().isEmpty()); // no table, no viewer

        // Back to 30 years: figures again, and no message.
        program.enter("?MOV:CATEGORY", "30");
        program.click("?CALCULATE");
        QVERIFY(!program.shown("?PAYMENT").isEmpty());
        QVERIFY(program.shown(kCalculationMessage).isEmpty());
    }

    void badInputInAnyEntryIsRefusedAndTheValueKept() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.chooseRow(3); // House
        // The last column is a piece of text the refusal has to contain.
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
            // The shown text, the whole record and the number of messages are taken before each
            // entry, so that any side effect of a refused value can be seen.
            const QString before = program.shown(c.useName);
            const LoanRecord movBefore = program.mov();
            const std::size_t messages = program.messages().shown().size();
            program.enter(c.useName, c.typed);
            // Exactly one message is allowed: none would hide the refusal, and two would mean the
            // entry was checked twice aloud.
            QVERIFY2(program.messages().shown().size() == messages + 1, c.useName);
            const Message& refusal = program.messages().last();
            QVERIFY2(QString::fromStdString(refusal.text).contains(c.inMessage),
                     refusal.text.c_str());
            QCOMPARE(program.shown(c.useName), before);
            // The whole record is compared, so a bad value may not disturb other fields either.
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
        // The watcher offers the viewer again while the handler returns false, so it is claimed
        // once it has lines. The lines are copied because the viewer is closed right after.
        program.modals().expect([&viewers, &table](QWidget& modal) {
            auto* viewer = qobject_cast<AmortWindow*>(&modal);
            if (viewer == nullptr || viewer->lines().isEmpty()) {
                return false; // not yet: the table is still loading
            }
            ++viewers;
            table = viewer->lines();
            // Closing waits until the handler has returned.
            QTimer::singleShot(0, viewer, &QDialog::reject);
            return true;
        });
        program.typeInto("?MOV:TITLE", "Sailboat");
        // A line edit takes Ctrl+A to select its text. Here the key has to reach the menu command
        // although the focus is in the entry.
        program.press(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(viewers, 1);
        // The viewer was seen above; this waits until nothing expected is outstanding.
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
        // The rate was typed but the entry was not left. The command has to take it before saving,
        // and the row's new "(7.25)" shows that it did.
        program.press(Qt::Key_S, Qt::ControlModifier); // save
        QCOMPARE(program.rows(), (QStringList{"Boat (7.25)", "Cabin (5.25)", "House (6.5)"}));
        QStringList tables;
        // The handler is set before the key press, since the table is modal and has to be dealt
        // with while it is up.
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
        // The button saves and closes the table itself, so closeTable() finds it no longer visible
        // and leaves it alone.
        program.modals().expect(closeTable(tables, [](PaymentTableWindow& table) {
            typeIntoCell(table, 5, "2,000.00");
            press(table, "?ROUNDSAVE");
        }));
        program.click("?PAYMENTBUTTON");
        // The caption of the first table is still in the list, so the second makes two.
        QTRY_COMPARE(tables.size(), 2);
        QCOMPARE(tables.back(), QString("Enter Monthly Payment"));
        bool stored = false;
        for (const LoanRecord& loan : liveLoansOf(file)) {
            // The save has to store both the amount in the fifth cell, 2000, and the flag that
            // tells that the payments were changed by hand.
            stored = stored || (sameText(loan.title(), "House") && loan.paymentChanged() == 1 &&
                                loan.pmtArray(5) == decimalOf("2000"));
        }
        QVERIFY(stored);
        QCOMPARE(markedRecords(file), 1);
        // The table's save went straight to the file, so the main window has nothing left to save
        // and still shows the same loan.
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
        // The harness's browser keeps a list of the addresses it was asked to open, in order, so
        // the two menu items can be told apart.
        QCOMPARE(program.browser().opened().size(), 2);
        QVERIFY(program.browser().opened().at(0).toString().endsWith("quillon.html"));
        QVERIFY(!program.browser().opened().at(1).toString().endsWith("quillon.html"));

        QString about;
        program.modals().expect([&about](QWidget& modal) {
            // A window of another kind is not claimed and would turn up among the unexpected ones
            // checked at the end.
            if (qobject_cast<AboutWindow*>(&modal) == nullptr) {
                return false;
            }
            about = modal.windowTitle();
            QTimer::singleShot(0, &modal, &QWidget::close);
            return true;
        });
        window.action("?HELPABOUT")->trigger();
        // The caption can be read without waiting, because trigger() returns after the modal
        // window has been closed.
        QCOMPARE(about, QString("About Quillon"));
        QVERIFY(program.modals().unexpected().isEmpty());
    }

    void theResultsFollowTheLatestCalculationWhileTheWindowIsActive() {
        ProgramHarness program;
        startWithThreeLoans(program);
        program.chooseRow(3); // House
        QCOMPARE(program.shown("?PAYMENT"), QString("1,264.14"));
        // A calculation run elsewhere (a payment table, the amortization table) changes them.
        QVERIFY(program.work().payment.store(decimalOf("1300.5")));
        QTRY_COMPARE(program.shown("?PAYMENT"), QString("1,300.50"));
        // The entry being typed into is left alone meanwhile.
        program.typeInto("?MOV:TITLE", "Half typed");
        // A refresh that rewrote every control would replace the half-typed name with the stored
        // one. The new payment has to appear while that text stays.
        QVERIFY(program.work().payment.store(decimalOf("1400.25")));
        QTRY_COMPARE(program.shown("?PAYMENT"), QString("1,400.25"));
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Half typed"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
