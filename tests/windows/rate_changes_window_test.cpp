// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's rate changes in the main window, driven as a user would on real portfolio files: the
// Rate Changes window opened from the button beside the rate and from the Mortgage menu, a
// change typed into its list, the plan's changes it shows, the loan marked by what was typed,
// the line under the payment after Calculate, the change stored with its loan and taken along by
// Duplicate, and an entry that does not read refused with the window left open.
#include "fixtures/program_harness.hpp"
#include "windows/main_window_definition.hpp"
#include "windows/rate_changes_window.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace quillon;
using namespace quillon::testing;

namespace {

namespace fs = std::filesystem;

// The loan of the figures worked out below: its first payment in January 2025, so that payment
// 61 is January 2030, after the harness's today (15 June 2026).
const std::vector<PortfolioLoan> kResetLoan = {
    {"Reset", 30, "6", "300000", "Monthly", 1, 2025},
};

// The rate schedules stored beside the live loans titled `title`, in physical order.
std::vector<RateSchedule> storedSchedules(const fs::path& path, std::string_view title) {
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
    std::vector<RateSchedule> schedules;
    for (const RecordPosition position : positions) {
        RateSchedule schedule;
        if (!store.readRateSchedule(position, schedule).ok()) {
            throw std::runtime_error("cannot read a rate schedule");
        }
        schedules.push_back(schedule);
    }
    return schedules;
}

template <typename Widget> Widget* part(QWidget& window, const char* name) {
    return window.findChild<Widget*>(QLatin1String(name));
}

// Types into the cell editor the window has open, and leaves it with `leave` (Return commits,
// Tab commits and moves on to the next cell).
void typeIntoCell(QWidget& window, const QString& text, Qt::Key leave = Qt::Key_Return) {
    ProgramHarness::settle(); // the editor of a cell just left goes with the events it posted
    QWidget* editor = window.focusWidget();
    QVERIFY2(qobject_cast<QLineEdit*>(editor) != nullptr,
             editor != nullptr ? editor->metaObject()->className() : "no focus");
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, leave);
}

// OK; a window still open after it (an entry refused) is cancelled, so that the test goes on to
// its failure instead of waiting for the window.
void pressOk(QWidget& window) {
    auto* buttons = window.findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    if (window.isVisible()) {
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
}

// A handler that adds the change "61 at 8 %" with Add and the keyboard, then OK.
ModalWatcher::Handler addChangeAtSixtyOne() {
    return [](QWidget& modal) {
        if (qobject_cast<RateChangesWindow*>(&modal) == nullptr) {
            return false;
        }
        QTest::mouseClick(part<QPushButton>(modal, "rateChangesAdd"), Qt::LeftButton);
        // Tab takes the user to the rate, whose editing starts as the cell is reached.
        typeIntoCell(modal, QStringLiteral("61"), Qt::Key_Tab);
        typeIntoCell(modal, QStringLiteral("8"));
        pressOk(modal);
        return true;
    };
}

} // namespace

class RateChangesWindowTest : public QObject {
    Q_OBJECT
private slots:
    // 300,000 over 30 years at 6 %: 1,798.65 a month (the annuity formula, to the cent). Owed
    // after payment 60: 279,163.18 (the balance carried forward in doubles, B x 1.005 -
    // 1,798.65, sixty times); 300 payments of it at 8 %: 279,163.18 x (0.08/12) /
    // (1 - (1 + 0.08/12)^-300) = 2,154.63.
    void aChangeTypedIntoTheWindowIsCalculatedShownAndStored() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kResetLoan, program.clock());
        program.start();
        QCOMPARE(program.shown("?PAYMENT"), QStringLiteral("1,798.65"));
        QCOMPARE(program.shown(kRateChangeLine), QString());

        program.modals().expect(addChangeAtSixtyOne());
        program.click(kRateChangesButton);
        QVERIFY(program.modals().allHandled());
        QVERIFY(program.modals().unexpected().isEmpty());
        QVERIFY2(program.messages().shown().empty(),
                 program.messages().shown().empty()
                     ? ""
                     : program.messages().shown().front().text.c_str());
        // What was typed is an input like any other: the figures are out of date, the loan is
        // marked, and the line waits for Calculate.
        QVERIFY(program.controller().state().recordChanged);
        QVERIFY(program.control("?SAVE")->isEnabled());
        QVERIFY(!program.control("?PAYMENT")->isEnabled());
        QCOMPARE(program.shown(kCalculationMessage), QStringLiteral("Press Calculate to update."));
        QCOMPARE(program.shown(kRateChangeLine), QString());

        program.click("?CALCULATE");
        QCOMPARE(program.shown("?PAYMENT"), QStringLiteral("1,798.65"));
        QCOMPARE(program.shown(kRateChangeLine),
                 QStringLiteral("From 01/2030: 2,154.63 at 8.000 %; highest 2,154.63 from "
                                "01/2030"));
        QCOMPARE(program.mov().pmtArrayUnits(61), 215'463);
        const fs::path file = program.folder() / "Example.tvq";
        AnnualRate eight;
        eight.setUnits(8'000);
        const RateSchedule expected{.changes = {{.period = 61, .date = 0, .rate = eight}},
                                    .plan = {}};
        QVERIFY(storedSchedules(file, "Reset") == std::vector<RateSchedule>{expected});

        // Duplicate takes the change along; a new start shows it again.
        program.click("?DUPLICATE");
        program.typeInto("?MOV:TITLE", QStringLiteral("Reset copy"));
        program.click("?CALCULATE");
        QVERIFY(storedSchedules(file, "Reset copy") == std::vector<RateSchedule>{expected});
        program.start();
        program.chooseRow(1);
        QCOMPARE(program.shown(kRateChangeLine),
                 QStringLiteral("From 01/2030: 2,154.63 at 8.000 %; highest 2,154.63 from "
                                "01/2030"));
        QVERIFY(program.messages().shown().empty());
    }

    // A 5/1 plan at 6 % with index 4.5, margin 2.75 and caps 2/2/5, at its worst: 8, 10, then
    // 11 % (6 + the lifetime cap of 5) from its third adjustment on, never higher. Worked out
    // apart, in doubles (each recast the annuity payment of the balance over the payments left,
    // rounded to the cent, the balance carried as B x (1 + r) - payment): 2,154.63 from 61,
    // 2,527.48 from 73, 2,717.83 from 85, and the yearly recasts at 11 % first reach 2,717.84 at
    // payment 229 (January 2044) as the cents of the rounding add up.
    void thePlansChangesAreShownReadOnlyUnderIt() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kResetLoan, program.clock());
        program.start();
        QStringList generated;
        program.modals().expect([&generated](QWidget& modal) {
            if (qobject_cast<RateChangesWindow*>(&modal) == nullptr) {
                return false;
            }
            QTest::keyClick(part<QCheckBox>(modal, "rateChangesAdjustable"), Qt::Key_Space);
            const std::pair<const char*, const char*> fields[] = {
                {"rateChangesFixedYears", "5"}, {"rateChangesAdjustmentMonths", "12"},
                {"rateChangesIndex", "4.5"},    {"rateChangesMargin", "2.75"},
                {"rateChangesFirstCap", "2"},   {"rateChangesPeriodicCap", "2"},
                {"rateChangesLifetimeCap", "5"}};
            for (const auto& [name, text] : fields) {
                auto* entry = part<QLineEdit>(modal, name);
                entry->selectAll();
                QTest::keyClicks(entry, QLatin1String(text));
            }
            part<QComboBox>(modal, "rateChangesIndexPath")->setCurrentIndex(2);
            auto* list = part<QListWidget>(modal, "rateChangesGenerated");
            for (int row = 0; row < list->count(); ++row) {
                generated << list->item(row)->text();
            }
            pressOk(modal);
            return true;
        });
        program.window().action(kRateChangesItem)->trigger();
        QVERIFY(program.modals().allHandled());
        QCOMPARE(generated.size(), 25); // years 6 to 30
        const char* const rates[] = {"8.000 %", "10.000 %", "11.000 %", "11.000 %"};
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(generated[i].startsWith(QStringLiteral("Payment %1 ").arg(61 + 12 * i)),
                     qPrintable(generated[i]));
            QVERIFY2(generated[i].endsWith(QLatin1String(rates[i])), qPrintable(generated[i]));
        }
        QVERIFY(generated.last().endsWith(QLatin1String("11.000 %")));
        program.click("?CALCULATE");
        QCOMPARE(program.shown(kRateChangeLine),
                 QStringLiteral("From 01/2030: 2,154.63 at 8.000 %; highest 2,717.84 from "
                                "01/2044"));
    }

    // An entry that does not read is named in a message and the window stays open; Cancel then
    // leaves the loan as it was, unmarked.
    void anEntryThatDoesNotReadIsRefusedAndCancelChangesNothing() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kResetLoan, program.clock());
        program.start();
        bool stayedOpen = false;
        program.modals().expect([&stayedOpen](QWidget& modal) {
            if (qobject_cast<RateChangesWindow*>(&modal) == nullptr) {
                return false;
            }
            QTest::mouseClick(part<QPushButton>(modal, "rateChangesAdd"), Qt::LeftButton);
            typeIntoCell(modal, QStringLiteral("sixty"));
            auto* buttons = modal.findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            stayedOpen = modal.isVisible();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return true;
        });
        program.click(kRateChangesButton);
        QVERIFY(program.modals().allHandled());
        QVERIFY(stayedOpen);
        QCOMPARE(program.messages().shown().size(), std::size_t{1});
        QCOMPARE(program.messages().shown().front().text,
                 std::string("Rate change 1: give a payment number from 1 to 1560 or a date "
                             "(MM/DD/YYYY)."));
        QVERIFY(program.window().session().rateSchedule().empty());
        QVERIFY(!program.controller().state().recordChanged);
        QVERIFY(program.control("?PAYMENT")->isEnabled());
    }
};

QTEST_MAIN(RateChangesWindowTest)
#include "rate_changes_window_test.moc"
