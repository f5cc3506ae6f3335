// SPDX-License-Identifier: GPL-3.0-or-later
// The home's value in the main window and the line that says when the loan's PMI ends, driven
// as a user would on real portfolio files: typing the value, what it does to the results and
// the total payment, where it sits in both layouts, and that the value stays with its loan
// through Calculate, Duplicate, Save As, a new start and a read-only portfolio.
#include "core/pictures.hpp"
#include "fixtures/program_harness.hpp"
#include "fixtures/read_only_mount.hpp"
#include "portfolio/example_portfolio.hpp"
#include "portfolio/shown_results.hpp"
#include "windows/main_window_definition.hpp"

#include <QAction>
#include <QLabel>
#include <cmath>
#include <fstream>
#include <sqlite3.h>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;

namespace {

namespace fs = std::filesystem;

// Loans with PMI, and the home values stored beside them ("" for none). In list order: Condo,
// No PMI, Old house.
struct PmiLoan {
    PortfolioLoan loan;
    const char* pmi;
    const char* taxes;
    const char* insurance;
    const char* homeValue;
};
const PmiLoan kPmiLoans[] = {
    // 90 % of its home's value, no value stored: the user types it.
    {{"Condo", 30, "6", "270000", "Monthly", 1, 2024}, "120", "3000", "60", ""},
    // 80 % in 2012: its PMI ended long before the harness's today (15 June 2026).
    {{"Old house", 30, "5", "200000", "Monthly", 1, 2012}, "90", "2400", "50", "250000"},
    {{"No PMI", 15, "5.5", "150000", "Monthly", 1, 2024}, "0", "1800", "40", "200000"},
};
constexpr int kCondoRow = 1;
constexpr int kNoPmiRow = 2;
constexpr int kOldHouseRow = 3;

void writePmiPortfolio(const fs::path& path, const Clock& clock) {
    const StoreStatus created = RecordStore::create(
        path, RecordStore::CreateMode::ReplaceExisting, [&clock](RecordStore& store) {
            LoanRecord header;
            header.setCreatedDate(today(clock));
            header.setCreatedTime(timeOfDay(clock));
            header.setChanged(header.created());
            StoreStatus status = store.add(header).status;
            for (const PmiLoan& loan : kPmiLoans) {
                LoanRecord mov = sampleRecord(loan.loan, clock);
                HomeValue homeValue;
                if (!mov.setPmi(decimalOf(loan.pmi)) || !mov.setTaxes(decimalOf(loan.taxes)) ||
                    !mov.setInsurance(decimalOf(loan.insurance)) ||
                    (*loan.homeValue != 0 && !homeValue.store(decimalOf(loan.homeValue)))) {
                    throw std::logic_error("sample loan out of range");
                }
                if (status.ok()) {
                    status = store.add(mov, homeValue).status;
                }
            }
            return status;
        });
    if (!created.ok()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

MainWindow& startWithPmiLoans(ProgramHarness& program) {
    writePmiPortfolio(program.folder() / "Example.tvq", program.clock());
    return program.start();
}

// The home values stored beside the live loans titled `title`, in physical order.
std::vector<Decimal> storedHomeValues(const fs::path& path, std::string_view title) {
    RecordStore store;
    if (!store.openReadOnly(path).ok()) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::vector<RecordPosition> positions;
    LoanRecord record;
    while (store.readNext(record).ok()) {
        if (record.deleted() == 0 && sameText(record.title(), title)) {
            positions.push_back(store.currentPosition());
        }
    }
    std::vector<Decimal> values;
    for (const RecordPosition position : positions) {
        HomeValue homeValue;
        if (!store.readHomeValue(position, homeValue).ok()) {
            throw std::runtime_error("cannot read a home value");
        }
        values.push_back(homeValue.value());
    }
    return values;
}

int formatVersion(const fs::path& path) {
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            version = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return version;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A monthly loan's schedule worked out apart from the program, in doubles: the regular payment
// by the annuity formula, rounded to the cent, and the balances after each payment. Returns
// the first payment after which the balance is at most `limit` (0: never within the term).
int firstPaymentAtMost(const PortfolioLoan& loan, double extra, double limit) {
    const double amount = std::stod(loan.amount);
    const double i = std::stod(loan.rate) / 1200.0;
    const int n = loan.years * 12;
    const double payment = std::round(amount * i / (1.0 - std::pow(1.0 + i, -n)) * 100.0) / 100.0;
    double balance = amount;
    for (int k = 1; k < n; ++k) {
        balance = balance * (1.0 + i) - (payment + extra);
        if (balance <= limit) {
            return k;
        }
    }
    return 0;
}

double regularPayment(const PortfolioLoan& loan) {
    const double i = std::stod(loan.rate) / 1200.0;
    return std::round(std::stod(loan.amount) * i / (1.0 - std::pow(1.0 + i, -loan.years * 12)) *
                      100.0) /
           100.0;
}

// The month of the loan's k-th monthly payment, as the line writes it ("03/2031").
QString monthOfPayment(const PortfolioLoan& loan, int k) {
    const int months = loan.firstMonth - 1 + k - 1;
    return QString("%1/%2")
        .arg(months % 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(loan.firstYear + months / 12);
}

QString money(double value) {
    return QString::fromStdString(formatDecimal(Decimal::fromReal(value), "n15.2")).trimmed();
}

bool resultsGreyed(ProgramHarness& program) {
    return !program.control("?PAYMENT")->isEnabled() &&
           !program.control("?TOTALPAYMENT")->isEnabled();
}

bool overlap(const UnitRect& a, const UnitRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool within(const UnitRect& inner, const UnitRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

class MainWindowPmiTest : public QObject {
    Q_OBJECT
private slots:
    void theHomeValueAndThePmiLineSitClearOfEveryOtherControlInBothLayouts() {
        const QStringList containers{"?SHEET", "?ALL", "?PANELUSE"};
        for (const bool scaled : {false, true}) {
            ProgramHarness program;
            MainWindow window(program.services());
            QVERIFY(showInLayout(window, scaled));
            const WindowForm& form = window.form();
            for (const char* added : {kHomeValuePrompt, kHomeValue, kPmiEndLine}) {
                const UnitRect place = form.placement(added);
                QVERIFY2(place.width > 0 && place.height > 0, added);
                for (const ControlDef& other : mainWindowDefinition().controls) {
                    if (other.useName == QLatin1String(added) ||
                        containers.contains(other.useName)) {
                        continue;
                    }
                    // The definition puts every prompt of the panel 36 to 39 units before its
                    // field, less than the prompt's text needs; the row of the home value is
                    // placed as its neighbours Compounded and Extra payment are.
                    const bool promptOverField =
                        !scaled &&
                        QStringList{kHomeValuePrompt, kHomeValue}.contains(other.useName) &&
                        QStringList{kHomeValuePrompt, kHomeValue}.contains(added);
                    if (promptOverField) {
                        continue;
                    }
                    QVERIFY2(!overlap(place, form.placement(other.useName)),
                             qPrintable(
                                 QString("%1 covers %2 (%3)")
                                     .arg(added, other.useName, scaled ? "scaled" : "definition")));
                }
            }
            // The entry is in the panel with the loan's other inputs; the line on the sheet
            // beside the totals.
            const UnitRect panel = form.placement("?PANELUSE");
            QVERIFY(within(form.placement(kHomeValuePrompt), panel));
            QVERIFY(within(form.placement(kHomeValue), panel));
            QCOMPARE(form.placement(kHomeValue).x, form.placement("?MOV:COMPOUND").x);
            QCOMPARE(form.placement(kHomeValue).y, form.placement("?MOV:CATEGORY").y);
            // The line stands across the panel, between the results and the command buttons.
            QVERIFY(within(form.placement(kPmiEndLine), panel));
            QVERIFY(form.placement(kPmiEndLine).y >=
                    form.placement(kCalculationMessage).y +
                        form.placement(kCalculationMessage).height);
            QVERIFY(form.placement(kPmiEndLine).y + form.placement(kPmiEndLine).height <=
                    form.placement("?CALCULATE").y);
            if (scaled) {
                QWidget* prompt = form.control(kHomeValuePrompt);
                QVERIFY(prompt->x() + prompt->sizeHint().width() <= form.control(kHomeValue)->x());
                QVERIFY(prompt->width() >= prompt->sizeHint().width());
                // A loan is shown only in this layout: the prompt's text ends before the entry,
                // and each of the line's longest wordings stands on one line, whole, with the
                // PMI's total under it.
                auto* line = form.control<QLabel>(kPmiEndLine);
                QVERIFY(line->wordWrap());
                for (const char* wording :
                     {"PMI ended 03/2031 (78 % of the home's value); it is no longer in the total "
                      "payment",
                      "PMI ends with payment 1234 (78 % of the home's value); can be cancelled "
                      "from payment 1199",
                      "PMI ends with the loan's last payment, 03/2031; can be cancelled from "
                      "07/2029"}) {
                    QVERIFY2(line->fontMetrics().horizontalAdvance(wording) <= line->width(),
                             wording);
                    const QString shown = QString(wording) + "\nPMI over the loan: 1,234,567.89";
                    const QRect needed = line->fontMetrics().boundingRect(
                        QRect(0, 0, line->width(), 10 * line->height()), Qt::TextWordWrap, shown);
                    QVERIFY2(needed.height() <= line->height(), wording);
                }
                // The savings line with what cancelling the PMI saves under it.
                auto* savings = form.control<QLabel>(kSavingsLine);
                const QRect both = savings->fontMetrics().boundingRect(
                    QRect(0, 0, savings->width(), 10 * savings->height()), Qt::TextWordWrap,
                    "Extra payments cost 1,234,567.89 more interest; paid off 12 years 11 months "
                    "later\nCancelling PMI from 07/2029 saves 123,456.78: its payments from then "
                    "to the loan's last payment");
                QVERIFY2(both.height() <= savings->height(),
                         qPrintable(QString::number(both.height())));
            }
        }
    }

    void theHomeValueIsNamedAndEnteredByItsPrompt() {
        ProgramHarness program;
        startWithTwoLoans(program);
        auto* entry = program.control<QLineEdit>(kHomeValue);
        QCOMPARE(entry->accessibleName(), QString("Home value"));
        // The PMI end line is named only while it says something; these loans have no PMI.
        QVERIFY(program.control<QLabel>(kPmiEndLine)->text().trimmed().isEmpty());
        QCOMPARE(program.control(kPmiEndLine)->accessibleName(), QString());
        QCOMPARE(program.shown(kHomeValuePrompt), QString("Home value"));
        QTest::mouseClick(program.control<QLabel>(kHomeValuePrompt), Qt::LeftButton);
        program.settle();
        QCOMPARE(QApplication::focusWidget(), entry);
    }

    void aTypedHomeValueGreysTheResultsAndMarksTheLoan() {
        ProgramHarness program;
        startWithTwoLoans(program);
        QCOMPARE(program.shown(kHomeValue), QString("0.00"));
        QVERIFY(!resultsGreyed(program));
        QVERIFY(!program.control("?SAVE")->isEnabled());

        program.enter(kHomeValue, "250000");
        QCOMPARE(program.shown(kHomeValue), QString("250,000.00"));
        QCOMPARE(program.controller().session().homeValue().value(), decimalOf("250000"));
        QVERIFY(resultsGreyed(program));
        QCOMPARE(program.shown(kCalculationMessage), QString(kStaleNote));
        // Unlike the PMI beside it, a typed value is kept when the loan is left: it is marked.
        QVERIFY(program.control("?SAVE")->isEnabled());
        QCOMPARE(program.controller().state().recordChanged, true);

        // Blank is "not given", as 0 is: the inputs are those of the calculation again.
        program.enter(kHomeValue, "");
        QCOMPARE(program.shown(kHomeValue), QString("0.00"));
        QVERIFY(!resultsGreyed(program));
        QCOMPARE(program.shown(kCalculationMessage), QString());
    }

    void aHomeValueItsPictureCannotTakeIsRefusedAndChangesNothing() {
        ProgramHarness program;
        startWithTwoLoans(program);
        program.enter(kHomeValue, "300000");
        const struct {
            const char* typed;
            const char* inMessage;
        } cases[] = {
            {"-300000", "negative"},
            {"abc", ""},
            {"3,00,000.5.5", ""},
            {"1e6", ""},
        };
        for (const auto& c : cases) {
            const std::size_t messages = program.messages().shown().size();
            program.enter(kHomeValue, c.typed);
            QVERIFY2(program.messages().shown().size() == messages + 1, c.typed);
            QVERIFY2(QString::fromStdString(program.messages().last().text).contains(c.inMessage),
                     program.messages().last().text.c_str());
            QCOMPARE(program.shown(kHomeValue), QString("300,000.00"));
            QCOMPARE(program.controller().session().homeValue().value(), decimalOf("300000"));
        }
    }

    void theExamplesStarterHomeShowsWhenItsPmiEnds() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        QVERIFY(writeExamplePortfolio(file, program.clock()).ok());
        program.start();
        QCOMPARE(program.rows().at(3), QString("Starter home, 10% down (6.99)"));
        program.chooseRow(4);
        // 405,000 at 6.99 % over 30 years, first payment November 2025, 50 extra a month, on a
        // home of 450,000: 10 % down.
        const std::vector<Decimal> stored = storedHomeValues(file, "Starter home, 10% down");
        QCOMPARE(stored, std::vector<Decimal>{decimalOf("450000")});
        QCOMPARE(program.shown(kHomeValue), QString("450,000.00"));
        const PortfolioLoan starter{
            "Starter home, 10% down", 30, "6.99", "405000", "Monthly", 11, 2025};
        // The lender's end by the plain schedule, the cancellation by the one with the extra.
        const int end = firstPaymentAtMost(starter, 0, 0.78 * 450000);
        const int cancel = firstPaymentAtMost(starter, 50, 0.80 * 450000);
        QVERIFY(cancel > 0 && cancel < end);
        // PMI is paid with payments 1 to the end: 185 a month.
        const QString expected = "PMI ends " + monthOfPayment(starter, end) +
                                 " (78 % of the home's value); can be cancelled from " +
                                 monthOfPayment(starter, cancel) +
                                 "\nPMI over the loan: " + money(185.0 * end);
        QCOMPARE(program.shown(kPmiEndLine), expected);
        // However the line wraps, a figure keeps its unit and the total its amount; the dates
        // may stand alone.
        const QString nbsp(QChar(0x00a0));
        const QString raw = program.control<QLabel>(kPmiEndLine)->text();
        QVERIFY2(raw.contains("(78" + nbsp + "% of") &&
                     raw.contains("loan: " + money(185.0 * end)) &&
                     raw.startsWith("PMI ends " + monthOfPayment(starter, end) + " "),
                 qPrintable(raw));
        QVERIFY2(program.control<QLabel>(kSavingsLine)->text().contains(nbsp + "interest;"),
                 qPrintable(program.control<QLabel>(kSavingsLine)->text()));
        // Calculate stores it again, value and all.
        program.click("?CALCULATE");
        QCOMPARE(program.shown(kPmiEndLine), expected);
        QCOMPARE(storedHomeValues(file, "Starter home, 10% down"), stored);
        // Its PMI is still paid in June 2026: the total payment is the calculation's own.
        QCOMPARE(program.shown("?TOTALPAYMENT"),
                 QString::fromStdString(formatDecimal(program.work().totalPayment.value(), "n15.2"))
                     .trimmed());
    }

    void aTypedHomeValueAndCalculateShowWhenThePmiEndsAndStoreTheValue() {
        ProgramHarness program;
        startWithPmiLoans(program);
        const fs::path file = program.folder() / "Example.tvq";
        program.chooseRow(kCondoRow);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Condo"));
        QCOMPARE(program.shown(kPmiEndLine).trimmed(), QString());
        const QString withPmi = program.shown("?TOTALPAYMENT");

        program.enter(kHomeValue, "300000");
        // Until Calculate the line is that of the figures shown: none.
        QCOMPARE(program.shown(kPmiEndLine).trimmed(), QString());
        program.click("?CALCULATE");
        const PortfolioLoan& condo = kPmiLoans[0].loan;
        const int end = firstPaymentAtMost(condo, 0, 0.78 * 300000);
        const int cancel = firstPaymentAtMost(condo, 0, 0.80 * 300000);
        QVERIFY(cancel > 0 && cancel < end);
        QCOMPARE(program.shown(kPmiEndLine),
                 "PMI ends " + monthOfPayment(condo, end) +
                     " (78 % of the home's value); can be cancelled from " +
                     monthOfPayment(condo, cancel) + "\nPMI over the loan: " + money(120.0 * end));
        QVERIFY(program.control(kPmiEndLine)->isEnabled());
        // Without extra payments the savings line says only what cancelling saves: the PMI of
        // the payments after the cancellation up to the automatic end.
        QCOMPARE(program.shown(kSavingsLine), "Cancelling PMI from " +
                                                  monthOfPayment(condo, cancel) + " saves " +
                                                  money(120.0 * (end - cancel)) +
                                                  ": its payments from then to the automatic end");
        // Still ahead: the total payment keeps the PMI.
        QCOMPARE(program.shown("?TOTALPAYMENT"), withPmi);
        QCOMPARE(storedHomeValues(file, "Condo"), std::vector<Decimal>{decimalOf("300000")});
        QCOMPARE(formatVersion(file), 4);

        // A value typed since greys the line with the figures until Calculate.
        program.enter(kHomeValue, "400000");
        QVERIFY(!program.control(kPmiEndLine)->isEnabled());
        QVERIFY(program.shown(kPmiEndLine).startsWith("PMI ends " + monthOfPayment(condo, end)));
        program.click("?CALCULATE");
        // 270,000 is at most 78 % of 400,000 from the start: no PMI is due.
        QCOMPARE(program.shown(kPmiEndLine),
                 QString("No PMI is due: the loan starts at or below 78 % of the home's value"));
    }

    void aLoanWithoutADateCountsThePmisEndInPayments() {
        ProgramHarness program;
        startWithPmiLoans(program);
        program.chooseRow(kCondoRow);
        program.enter(kHomeValue, "300000");
        program.enter("?MOV:VALUE", "");
        program.click("?CALCULATE");
        const PortfolioLoan& condo = kPmiLoans[0].loan;
        const int end = firstPaymentAtMost(condo, 0, 0.78 * 300000);
        const int cancel = firstPaymentAtMost(condo, 0, 0.80 * 300000);
        QCOMPARE(program.shown(kPmiEndLine),
                 QString("PMI ends with payment %1 (78 % of the home's value); can be cancelled "
                         "from payment %2\nPMI over the loan: %3")
                     .arg(end)
                     .arg(cancel)
                     .arg(money(120.0 * end)));
        // Without a today in the loan's time the PMI is never past its end.
        QCOMPARE(program.shown("?TOTALPAYMENT"), money(regularPayment(condo) + 120 + 250 + 60));
    }

    void aTypedValueIsStoredWhenTheLoanIsLeft() {
        ProgramHarness program;
        startWithPmiLoans(program);
        const fs::path file = program.folder() / "Example.tvq";
        program.chooseRow(kCondoRow);
        program.enter(kHomeValue, "300000");
        program.chooseRow(kNoPmiRow);
        QCOMPARE(storedHomeValues(file, "Condo"), std::vector<Decimal>{decimalOf("300000")});
        program.chooseRow(kCondoRow);
        QCOMPARE(program.shown(kHomeValue), QString("300,000.00"));
        QVERIFY(program.shown(kPmiEndLine).startsWith("PMI ends "));
    }

    void withoutAHomeValueOrWithoutPmiThereIsNoLine() {
        ProgramHarness program;
        startWithPmiLoans(program);
        const fs::path file = program.folder() / "Example.tvq";
        // The Old house's home value was stored: taking it out stores the loan without one.
        program.chooseRow(kOldHouseRow);
        QVERIFY(!program.shown(kPmiEndLine).trimmed().isEmpty());
        program.enter(kHomeValue, "");
        program.click("?CALCULATE");
        QCOMPARE(program.shown(kPmiEndLine).trimmed(), QString());
        QCOMPARE(storedHomeValues(file, "Old house"), std::vector<Decimal>{Decimal()});
        // The PMI counts for the whole loan again, as it does without a home value.
        const PortfolioLoan& old = kPmiLoans[1].loan;
        QCOMPARE(program.shown("?TOTALPAYMENT"), money(regularPayment(old) + 90 + 200 + 50));

        // A home value with no PMI to end says nothing either.
        program.chooseRow(kNoPmiRow);
        QCOMPARE(program.shown(kHomeValue), QString("200,000.00"));
        program.click("?CALCULATE");
        QCOMPARE(program.shown(kPmiEndLine).trimmed(), QString());

        // A portfolio whose loans have no home value is of the newest version all the same: the
        // list keys are in every file the program has had open for writing.
        ProgramHarness plain;
        writePortfolio(plain.folder() / "Example.tvq", kTwoLoans, plain.clock());
        plain.start();
        QCOMPARE(formatVersion(plain.folder() / "Example.tvq"), 4);
        plain.enter("?MOV:AUTHOR", "7");
        plain.click("?CALCULATE");
        plain.chooseRow(2);
        plain.click("?DUPLICATE");
        plain.enter("?MOV:TITLE", "Copy");
        plain.click("?CALCULATE");
        QCOMPARE(plain.shown(kPmiEndLine).trimmed(), QString());
        QCOMPARE(formatVersion(plain.folder() / "Example.tvq"), 4);
    }

    void onceThePmiHasEndedTheTotalPaymentLeavesItOut() {
        ProgramHarness program;
        startWithPmiLoans(program);
        program.chooseRow(kOldHouseRow);
        QCOMPARE(program.shown(kHomeValue), QString("250,000.00"));
        const PortfolioLoan& old = kPmiLoans[1].loan;
        const int end = firstPaymentAtMost(old, 0, 0.78 * 250000);
        QVERIFY(end > 0 && end < 14 * 12); // long before June 2026
        QCOMPARE(program.shown(kPmiEndLine),
                 "PMI ended " + monthOfPayment(old, end) +
                     " (78 % of the home's value); it is no longer in the total payment\nPMI "
                     "over the loan: " +
                     money(90.0 * end));
        // Payment, a twelfth of the taxes and the insurance: no PMI.
        const QString withoutPmi = money(regularPayment(old) + 2400.0 / 12 + 50);
        QCOMPARE(program.shown("?TOTALPAYMENT"), withoutPmi);
        QCOMPARE(program.shown("?MONTHLYOUTLAY"), withoutPmi);

        // A home value below the loan amount is taken: the balance reaches 78 % of it only
        // after the payment of June 2026, the 174th, so the PMI is still paid.
        program.enter(kHomeValue, "150000");
        program.click("?CALCULATE");
        const int later = firstPaymentAtMost(old, 0, 0.78 * 150000);
        QVERIFY(later >= 14 * 12 + 6);
        QVERIFY(program.shown(kPmiEndLine).startsWith("PMI ends " + monthOfPayment(old, later)));
        QCOMPARE(program.shown("?TOTALPAYMENT"), money(regularPayment(old) + 90 + 200 + 50));

        // One whose 78 % is less than the balance before the last payment: never reached.
        QCOMPARE(firstPaymentAtMost(old, 0, 0.78 * 1000), 0);
        program.enter(kHomeValue, "1000");
        program.click("?CALCULATE");
        QVERIFY(program.shown(kPmiEndLine).startsWith("PMI does not end within the term"));
    }

    void duplicateSaveAsAndANewStartKeepTheValue() {
        ProgramHarness program;
        MainWindow& window = startWithPmiLoans(program);
        const fs::path file = program.folder() / "Example.tvq";
        program.chooseRow(kCondoRow);
        program.enter(kHomeValue, "300000");
        program.click("?CALCULATE");
        const QString line = program.shown(kPmiEndLine);
        QVERIFY(line.startsWith("PMI ends "));

        // COPY takes the value along, an edit not yet saved included.
        program.enter(kHomeValue, "310000");
        program.click("?DUPLICATE");
        QCOMPARE(program.shown(kHomeValue), QString("310,000.00"));
        program.enter("?MOV:TITLE", "Condo");
        program.click("?CALCULATE");
        QCOMPARE(storedHomeValues(file, "Condo"),
                 (std::vector<Decimal>{decimalOf("300000"), decimalOf("310000")}));

        // Save As copies the file: its loans keep their values in the copy.
        const fs::path copy = program.folder() / "copy.tvq";
        program.dialogs().answer(QString::fromStdString(copy.string()));
        window.action("?FILESAVEAS")->trigger();
        program.settle();
        QCOMPARE(program.controller().state().portfolioFile, copy.string());
        QCOMPARE(storedHomeValues(copy, "Condo"),
                 (std::vector<Decimal>{decimalOf("300000"), decimalOf("310000")}));
        QCOMPARE(program.rows().first(), QString("Condo (6)"));
        program.chooseRow(kCondoRow);
        QCOMPARE(program.shown(kHomeValue), QString("300,000.00"));
        QCOMPARE(program.shown(kPmiEndLine), line);

        // A new start opens the copy, remembered: the value and the line are there without
        // Calculate.
        program.stop();
        program.start();
        QCOMPARE(program.controller().state().portfolioFile, copy.string());
        program.chooseRow(kCondoRow);
        QCOMPARE(program.shown(kHomeValue), QString("300,000.00"));
        QCOMPARE(program.shown(kPmiEndLine), line);
        // ADD: a new loan has none.
        program.click("?NEW");
        QCOMPARE(program.shown(kHomeValue), QString("0.00"));
    }

    void aReadOnlyPortfolioShowsTheValueAndCalculatesWithATypedOneButStoresNothing() {
        ProgramHarness program;
        fs::create_directory(program.folder() / "disk");
        writePmiPortfolio(program.folder() / "disk" / "loans.tvq", program.clock());
        ReadOnlyMount media(program.folder() / "disk", program.folder() / "media");
        if (!media.available()) {
            QSKIP(media.problem().c_str());
        }
        const fs::path file = program.folder() / "media" / "loans.tvq";
        const std::string bytes = bytesOf(file);
        program.start(file.string());
        QVERIFY(program.controller().readOnly());
        program.chooseRow(kOldHouseRow);
        QCOMPARE(program.shown(kHomeValue), QString("250,000.00"));
        QVERIFY(program.shown(kPmiEndLine).startsWith("PMI ended "));

        program.enter(kHomeValue, "150000");
        program.click("?CALCULATE");
        QVERIFY(program.shown(kPmiEndLine).startsWith("PMI ends "));
        QCOMPARE(program.shown(kHomeValue), QString("150,000.00"));
        QCOMPARE(bytesOf(file), bytes);
    }
};

QTEST_MAIN(MainWindowPmiTest)
#include "main_window_pmi_test.moc"
