// SPDX-License-Identifier: GPL-3.0-or-later
// Where the focus goes in the main window's entries, as on every desktop form: a refused entry
// takes the focus back with its text selected, a click on a prompt enters its field with the
// text selected, and the name of a fresh duplicate is selected for typing over.
#include "fixtures/program_harness.hpp"

#include <QLabel>
#include <QLineEdit>

using namespace quillon;
using namespace quillon::testing;

namespace {

const std::vector<PortfolioLoan> kOneLoan = {{"House", 30, "6.5", "200000"}};

QLineEdit* entry(ProgramHarness& program, const char* useName) {
    return program.control<QLineEdit>(useName);
}

bool isSelectedWhole(QLineEdit* field) {
    return !field->text().isEmpty() && field->selectedText() == field->text();
}

} // namespace

class EntryFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // Before, the focus went on to the next field with the caret at its start, and typing
    // "150" into a field showing 0.00 there gave 1,500.00.
    void aRefusedEntryTakesTheFocusBackWithItsTextSelected() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kOneLoan, program.clock());
        program.start();
        program.enter("?MOV:LOCATION", "abc");
        QCOMPARE(program.messages().last().title, std::string("Invalid Entry"));
        QLineEdit* amount = entry(program, "?MOV:LOCATION");
        QCOMPARE(QApplication::focusWidget(), amount);
        QCOMPARE(amount->text(), QString("200,000.00"));
        QVERIFY(isSelectedWhole(amount));

        // What the user types next replaces the refused amount.
        QTest::keyClicks(amount, "150000");
        QTest::keyClick(amount, Qt::Key_Tab);
        program.settle();
        QCOMPARE(amount->text(), QString("150,000.00"));
    }

    void aClickOnAPromptEntersItsFieldWithTheTextSelected() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kOneLoan, program.clock());
        program.start();
        QLineEdit* pmi = entry(program, "?MOV:PMI");
        QCOMPARE(pmi->text(), QString("0.00"));
        QTest::mouseClick(program.control<QLabel>("?PMISTRING"), Qt::LeftButton);
        program.settle();
        QCOMPARE(QApplication::focusWidget(), pmi);
        QVERIFY(isSelectedWhole(pmi));
        QTest::keyClicks(pmi, "150");
        QTest::keyClick(pmi, Qt::Key_Tab);
        program.settle();
        QCOMPARE(pmi->text(), QString("150.00"));
    }

    void tabIntoAnEntrySelectsItsText() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kOneLoan, program.clock());
        program.start();
        QLineEdit* term = entry(program, "?MOV:CATEGORY");
        QTest::mouseClick(program.control<QLabel>("?TITLESTRING"), Qt::LeftButton);
        program.settle();
        QCOMPARE(QApplication::focusWidget(), entry(program, "?MOV:TITLE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        program.settle();
        QCOMPARE(QApplication::focusWidget(), term);
        QVERIFY(isSelectedWhole(term));
    }

    void theNameOfAFreshDuplicateIsSelected() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kOneLoan, program.clock());
        program.start();
        program.click("?DUPLICATE");
        QLineEdit* name = entry(program, "?MOV:TITLE");
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QCOMPARE(name->text(), QString("House"));
        QVERIFY(isSelectedWhole(name));
    }
};

QTEST_MAIN(EntryFocusTest)
#include "entry_focus_test.moc"
