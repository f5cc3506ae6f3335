// SPDX-License-Identifier: GPL-3.0-or-later
// The edit-payments command end to end, on real portfolio files in a temporary folder: the
// table each pay cycle opens, the refusal of a loan the calculation cannot take, and what
// reaches the file when the table closes with Save or without it.
#include "core/fixed_text.hpp"
#include "doubles/recording_message_box.hpp"
#include "editors/edit_payments_command.hpp"
#include "fixtures/payment_table_user.hpp"
#include "fixtures/temporary_config_home.hpp"
#include "fixtures/temporary_data_home.hpp"
#include "fixtures/temporary_folder.hpp"
#include "fixtures/window_hooks.hpp"
#include "portfolio/portfolio_controller.hpp"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

class SilentView final : public PortfolioView {
public:
    void listChanged() override {}
    void choiceChanged(int) override {}
    void setReadOnly(bool) override {}
    void setAddCopyEnabled(bool) override {}
    void setSaveEnabled(bool) override {}
    void setLoanCommandsEnabled(bool) override {}
    void focusList() override {}
    void focusTitle() override {}
    void redrawLoanFields() override {}
    void showResults() override {}
    void setCaption(const std::string&) override {}
    void placeControls() override {}
    void showAddHint() override {}
};

// Every record of a portfolio file in physical order, read without changing it.
std::vector<LoanRecord> recordsIn(const fs::path& path) {
    RecordStore store;
    if (!store.openReadOnly(path).ok()) {
        return {};
    }
    std::vector<LoanRecord> records;
    LoanRecord record;
    while (store.readNext(record).ok()) {
        records.push_back(record);
    }
    return records;
}

std::vector<LoanRecord> liveLoans(const fs::path& path) {
    std::vector<LoanRecord> live;
    for (const LoanRecord& record : recordsIn(path)) {
        if (record.deleted() == 0 && !isBlank(record.title())) {
            live.push_back(record);
        }
    }
    return live;
}

// What a user saw of the table that opened.
struct SeenTable {
    QString caption;
    int cells = 0;
    bool spanningYears = false;
    QString payment;
};

// A program run in a folder of its own: the working loan, the controller on a real portfolio
// and the services of the tables.
class Program {
public:
    using TableAction = std::function<void(PaymentTableWindow&)>;

    Program() { startUp(); }

    // A fresh run on the same folder and profile: the portfolio is opened again.
    void startUp() {
        controller_.reset();
        controller_ = std::make_unique<PortfolioController>(clock, messages, view);
        controller_->choosePortfolioAtStartup();
        controller_->showStartupPortfolio();
    }

    PortfolioController& controller() { return *controller_; }
    // The loan shown: typed into as the window's fields do, read as they show it.
    LoanSession& loan() { return controller_->session(); }
    const LoanRecord& mov() const { return controller_->session().record(); }
    const WorkingStorage& work() const { return controller_->session().work(); }
    fs::path portfolio() const { return folder_.path() / "Newfile.tvq"; }

    // The user adds a loan, types its fields and chooses Calculate (which saves it).
    void addLoan(const std::string& name, const LoanEntry& inputs) {
        controller().addCommand();
        loan().setTitle(name);
        QVERIFY(loan().setAmount(dec(inputs.amount)));
        QVERIFY(loan().setAnnualRate(dec(inputs.rate)));
        QVERIFY(loan().setExtraPayment(dec(inputs.extra)));
        loan().setTermYears(static_cast<std::int16_t>(inputs.term));
        loan().setPayCycle(inputs.cycle);
        loan().setFirstPaymentDate(inputs.first);
        controller().fieldEntered();
        controller().saveCommand();
    }

    // The user picks the loan of this name in the list.
    void selectLoan(std::string_view name) {
        const LoanList& list = controller().state().loans;
        for (int n = 1; n <= list.size(); ++n) {
            if (trimmedRight(list.at(n)->titleKey).starts_with(name)) {
                controller().selectionChanged(n);
                return;
            }
        }
        QFAIL("no such loan in the list");
    }

    // Chooses Edit Payments; `action` runs inside the table once it is up and must close it.
    // Stores the loan afterwards as the main window does when the command says so.
    bool editPayments(const TableAction& action) {
        WindowHooks hooks;
        hooks.onShow("NEWPMTWINDOW", [this, action](QWidget& window) {
            QTimer::singleShot(0, &window, [this, action, &window] {
                auto& table = static_cast<PaymentTableWindow&>(window);
                QVERIFY(QTest::qWaitForWindowActive(&table));
                seen = SeenTable{table.windowTitle(), table.layout().cellCount(),
                                 table.form().control("?YEAR2:2") != nullptr,
                                 table.form().control<QLabel>("?PAYMENT")->text()};
                action(table);
                if (table.isVisible()) {
                    table.close(); // the user gives up: the title bar's close box
                }
            });
        });
        // As the main window runs the command: the calculation, then the table on its snapshot.
        const CalcOutcome calculated = loan().calculate();
        const std::optional<EditedPayments> kept =
            editPaymentsCommand({calculated, mov(), work(),
                                 PaymentTableServices{messages, help, clock}, nullptr, QString()});
        if (kept) {
            loan().keepEditedPayments(*kept);
            controller().saveEditedPayments();
        }
        return kept.has_value();
    }

    // The controller keeps settings and backups: in folders of the test's own.
    TemporaryConfigHome configHome;
    TemporaryDataHome dataHome;
    const FixedClock& clock = fixedToday();
    RecordingMessageBox messages;
    SilentView view;
    HelpViewer help;
    std::optional<SeenTable> seen;

private:
    testing::TemporaryFolder folder_{"quillon-editors"};
    testing::CurrentFolder inFolder_{folder_.path()};
    std::unique_ptr<PortfolioController> controller_;
};

void closeFromTitleBar(PaymentTableWindow& table) {
    table.close();
}

} // namespace

class EditPaymentsCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void payCycleAndFirstMonthChooseTheTable_data();
    void payCycleAndFirstMonthChooseTheTable();
    void refusedLoanOpensNoTable();
    void saveWithoutEditsStoresANewVersion();
    void editedScheduleSurvivesSavingAndReopening();
    void closingWithoutSaveDiscardsWhatWasDoneInTheTable_data();
    void closingWithoutSaveDiscardsWhatWasDoneInTheTable();
};

void EditPaymentsCommandTest::payCycleAndFirstMonthChooseTheTable_data() {
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<int>("firstMonth"); // 0: no date
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("cells");
    QTest::addColumn<bool>("spanning");
    const QString monthly = "Enter Monthly Payment";
    QTest::newRow("Monthly, January") << "Monthly" << 1 << monthly << 360 << false;
    QTest::newRow("Monthly, March") << "Monthly" << 3 << monthly << 360 << true;
    QTest::newRow("Monthly, December") << "Monthly" << 12 << monthly << 360 << true;
    QTest::newRow("Monthly, no date") << "Monthly" << 0 << monthly << 360 << true;
    QTest::newRow("Weekly, January") << "Weekly" << 1 << monthly << 360 << false;
    QTest::newRow("Weekly, June") << "Weekly" << 6 << monthly << 360 << true;
    QTest::newRow("unknown cycle") << "Fortnightly" << 1 << monthly << 360 << false;
    QTest::newRow("Bi-Monthly") << "Bi-Monthly" << 1 << "Enter Bi-Monthly Payment" << 720 << false;
    QTest::newRow("Bi-Monthly half")
        << "Bi-Monthly: 1/2 monthly payment" << 5 << "Enter Bi-Monthly Payment" << 720 << false;
    QTest::newRow("Bi-Weekly") << "Bi-Weekly" << 1 << "Enter Bi-Weekly Payment" << 780 << false;
    QTest::newRow("Bi-Weekly half")
        << "Bi-Weekly: 1/2 monthly payment" << 7 << "Enter Bi-Weekly Payment" << 780 << false;
    QTest::newRow("Bi-Annual") << "Bi-Annual" << 3 << "Enter Bi-Annual Payment" << 60 << false;
    QTest::newRow("Annually") << "Annually" << 1 << "Enter Annual Payment" << 30 << false;
}

void EditPaymentsCommandTest::payCycleAndFirstMonthChooseTheTable() {
    QFETCH(QString, cycle);
    QFETCH(int, firstMonth);
    QFETCH(QString, caption);
    QFETCH(int, cells);
    QFETCH(bool, spanning);
    Program program;
    program.addLoan("House", {.cycle = cycle.toStdString(),
                              .first = firstMonth == 0 ? 0 : day(2024, firstMonth, 1)});
    QVERIFY(!program.editPayments(closeFromTitleBar));
    // Nothing was done in the table: it closes without a question.
    QVERIFY(program.messages.shown().empty());
    QVERIFY(program.seen.has_value());
    QCOMPARE(program.seen->caption, caption);
    QCOMPARE(program.seen->cells, cells);
    QCOMPARE(program.seen->spanningYears, spanning);
    // The table shows the payment the command's calculation found: for the half-payment
    // cycles the halved one.
    QCOMPARE(
        program.seen->payment,
        QString::fromStdString(formatDecimal(program.work().payment.value(), "n11.2")).trimmed());
    QVERIFY(program.messages.shown().empty());
}

void EditPaymentsCommandTest::refusedLoanOpensNoTable() {
    Program program;
    // 52 payments a year for 31 years: 1612, more than the schedule holds.
    program.loan().setTitle("Long");
    QVERIFY(program.loan().setAmount(dec("100000")));
    QVERIFY(program.loan().setAnnualRate(dec("5")));
    program.loan().setTermYears(31);
    program.loan().setPayCycle("Weekly");
    QVERIFY(!program.editPayments([](PaymentTableWindow&) {}));
    // Nothing of the command ran past the calculation.
    QVERIFY(!program.seen.has_value());
    QCOMPARE(program.messages.shown().size(), std::size_t{1});
    QCOMPARE(program.messages.last().title, std::string("Edit Payments"));
    QVERIFY2(QString::fromStdString(program.messages.last().text).contains("1560"),
             program.messages.last().text.c_str());
}

void EditPaymentsCommandTest::saveWithoutEditsStoresANewVersion() {
    Program program;
    program.addLoan("House", {.first = kJanuary2024});
    const auto before = recordsIn(program.portfolio());
    const auto liveBefore = liveLoans(program.portfolio());
    QCOMPARE(liveBefore.size(), std::size_t{1});
    QCOMPARE(liveBefore[0].paymentChanged(), std::uint8_t{0});

    QVERIFY(program.editPayments([](PaymentTableWindow& table) { press(table, "?ROUNDSAVE"); }));
    const auto after = recordsIn(program.portfolio());
    // The stored version is marked and the loan is added again.
    QCOMPARE(after.size(), before.size() + 1);
    const auto liveAfter = liveLoans(program.portfolio());
    QCOMPARE(liveAfter.size(), std::size_t{1});
    QCOMPARE(liveAfter[0].paymentChanged(), std::uint8_t{1});
    QCOMPARE(liveAfter[0].pmtArray(360), dec("1252.98"));
    QCOMPARE(program.controller().state().recordChanged, false);
    QCOMPARE(program.controller().state().pendingAdd, RecordPosition{0});
    QVERIFY(program.messages.shown().empty());
}

void EditPaymentsCommandTest::editedScheduleSurvivesSavingAndReopening() {
    Program program;
    program.addLoan("Cottage",
                    {.amount = "150000", .term = 15, .cycle = "Bi-Weekly", .first = kJanuary2024});
    program.addLoan("House", {.first = kJanuary2024});
    // Back to the cottage, as the user picks it in the list.
    program.selectLoan("Cottage");
    QCOMPARE(trimmedRight(program.mov().title()), std::string_view("Cottage"));

    QVERIFY(program.editPayments([](PaymentTableWindow& table) {
        typeIntoCell(table, 30, "40,000.00");
        press(table, "?CALCULATE");
        typeIntoCell(table, 31, "0");
        press(table, "?ROUNDSAVE");
    }));
    QCOMPARE(program.seen->caption, QStringLiteral("Enter Bi-Weekly Payment"));
    const std::int32_t payoff = program.mov().payoffPeriod();
    QVERIFY2(payoff < 390, qPrintable(QString::number(payoff)));
    const Decimal finalPayment = program.mov().pmtArray(payoff);

    program.startUp();
    program.selectLoan("Cottage");
    QCOMPARE(trimmedRight(program.mov().title()), std::string_view("Cottage"));
    // Shown again and computed: the edits are still there, and so is where the loan ends.
    QCOMPARE(program.mov().pmtArray(30), dec("40000"));
    QCOMPARE(program.mov().pmtArray(31), Decimal());
    QCOMPARE(program.mov().pmtArray(32), program.work().payment.value());
    QCOMPARE(program.mov().payoffPeriod(), payoff);
    QCOMPARE(program.mov().pmtArray(payoff), finalPayment);
    QCOMPARE(program.mov().paymentChanged(), std::uint8_t{1});

    // And the next table opens on them.
    QVERIFY(!program.editPayments([](PaymentTableWindow& table) {
        QCOMPARE(cellText(table, 30), QStringLiteral("40,000.00"));
        QCOMPARE(cellText(table, 31), QStringLiteral("0.00"));
    }));
}

void EditPaymentsCommandTest::closingWithoutSaveDiscardsWhatWasDoneInTheTable_data() {
    QTest::addColumn<bool>("lumpSumStored"); // the loan was stored with a lump sum in period 12
    QTest::addColumn<QString>("done");
    QTest::addColumn<bool>("escape"); // Escape, else the title bar's close box
    for (const bool escape : {false, true}) {
        const char* how = escape ? "Escape" : "title bar";
        QTest::addRow("lump sum, Calculate, %s", how) << false << "lump sum" << escape;
        QTest::addRow("amount typed, %s", how) << false << "typed" << escape;
        QTest::addRow("Reset, %s", how) << false << "reset" << escape;
        QTest::addRow("extra payments by rule, %s", how) << false << "rule" << escape;
        QTest::addRow("stored lump sum, extra payments by rule, %s", how)
            << true << "rule" << escape;
        QTest::addRow("stored lump sum, Reset, %s", how) << true << "reset" << escape;
        QTest::addRow("stored lump sum, lowered, Calculate, %s", how)
            << true << "lowered" << escape;
    }
}

void EditPaymentsCommandTest::closingWithoutSaveDiscardsWhatWasDoneInTheTable() {
    QFETCH(bool, lumpSumStored);
    QFETCH(QString, done);
    QFETCH(bool, escape);
    Program program;
    program.addLoan("Cabin", {.amount = "90000", .term = 15, .first = kJanuary2024});
    program.addLoan("House", {.first = kJanuary2024});
    program.selectLoan("House");
    if (lumpSumStored) {
        QVERIFY(program.editPayments([](PaymentTableWindow& table) {
            typeIntoCell(table, 12, "50000");
            press(table, "?ROUNDSAVE");
        }));
    }
    const LoanRecord before = program.mov();
    const WorkingStorage results = program.work();
    QCOMPARE(before.pmtArray(12), lumpSumStored ? dec("50000") : dec("1264.14"));
    const auto fileBefore = recordsIn(program.portfolio());

    program.messages.answer({button::no, button::yes});
    QVERIFY(!program.editPayments([&done, escape](PaymentTableWindow& table) {
        if (done == "lump sum") {
            typeIntoCell(table, 40, "90000");
            press(table, "?CALCULATE");
        } else if (done == "typed") {
            typeIntoCell(table, 60, "5000"); // and the table left from the cell
        } else if (done == "reset") {
            press(table, "?RESET");
        } else if (done == "lowered") {
            typeIntoCell(table, 12, "0");
            press(table, "?CALCULATE");
        } else if (done == "rule") {
            // 1,000 every December (period 12 is the first): the table adds it and calculates.
            const QString december = cellText(table, 12);
            addExtraPayments(table, [](ExtraPaymentsWindow& rules) {
                fillRule(rules, "?RULE:KIND", "Once a year");
                fillRule(rules, "?RULE:AMOUNT", "1000");
                fillRule(rules, "?RULE:MONTH", "December");
                pressInRules(rules, "?ADD");
            });
            const QString plusOneThousand = december == QStringLiteral("50,000.00")
                                                ? QStringLiteral("51,000.00")
                                                : QStringLiteral("2,264.14");
            QCOMPARE(cellText(table, 12), plusOneThousand);
        }
        QVERIFY(table.isVisible());
        const auto leave = [&table, escape] {
            if (escape) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                closeFromTitleBar(table);
            }
        };
        leave(); // answered Keep Editing: the work stays on screen
        QVERIFY(table.isVisible());
        leave(); // answered Discard
        QVERIFY(!table.isVisible());
    }));
    QVERIFY(program.seen.has_value());
    QCOMPARE(program.messages.shown().back().text,
             std::string("Discard the changes to the payments?"));

    // The working loan and its results are as they were before the table opened.
    QVERIFY(program.mov() == before);
    QCOMPARE(program.mov().payoffPeriod(), before.payoffPeriod());
    QCOMPARE(program.work().oldPayoff, results.oldPayoff);
    QCOMPARE(program.work().payment.value(), results.payment.value());
    QCOMPARE(program.work().totalPayment.value(), results.totalPayment.value());
    QCOMPARE(program.work().remainingPrincipal.value(), results.remainingPrincipal.value());
    QCOMPARE(program.work().payoffDate, results.payoffDate);
    const auto fileAfter = recordsIn(program.portfolio());
    QCOMPARE(fileAfter.size(), fileBefore.size());

    // The loan is marked as changed and left: the save that follows stores the payments it
    // had, never the abandoned ones.
    program.controller().fieldEntered();
    program.selectLoan("Cabin");
    const auto live = liveLoans(program.portfolio());
    const auto house = std::find_if(live.begin(), live.end(), [](const LoanRecord& loan) {
        return trimmedRight(loan.title()) == "House";
    });
    QVERIFY(house != live.end());
    QCOMPARE(house->paymentChanged(), before.paymentChanged());
    QCOMPARE(house->payoffPeriod(), before.payoffPeriod());
    for (int k = 1; k <= 360; ++k) {
        QCOMPARE(house->pmtArray(k), before.pmtArray(k));
    }
}

QTEST_MAIN(EditPaymentsCommandTest)
#include "edit_payments_command_test.moc"
