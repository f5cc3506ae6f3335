// The home's value in the main window and the line that says when the loan's PMI ends, driven
// as a user would on real portfolio files: typing the value, what it does to the results, where
// it sits in both layouts.
#include "app/shown_results.hpp"
#include "app/windows/main_window_definition.hpp"
#include "fixtures/program_harness.hpp"

#include <QLabel>

using namespace quillon;
using namespace quillon::testing;

namespace {

const std::vector<PortfolioLoan> kTwoLoans = {
    {"House", 30, "6.5", "200000"},
    {"Cabin", 15, "5.25", "120000"},
};

MainWindow& startWithTwoLoans(ProgramHarness& program) {
    writePortfolio(program.folder() / "Example.tvq", kTwoLoans, program.clock());
    return program.start();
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
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (scaled) {
                window.placeControls();
            }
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
            QVERIFY(within(form.placement(kPmiEndLine), form.placement("?SHEET")));
            QVERIFY(form.placement(kPmiEndLine).x + form.placement(kPmiEndLine).width <= panel.x);
            if (scaled) {
                QWidget* prompt = form.control(kHomeValuePrompt);
                QVERIFY(prompt->x() + prompt->sizeHint().width() <= form.control(kHomeValue)->x());
                QVERIFY(prompt->width() >= prompt->sizeHint().width());
                // A loan is shown only in this layout: the prompt's text ends before the entry,
                // and the line's longest wording fits on its lines.
                auto* line = form.control<QLabel>(kPmiEndLine);
                QVERIFY(line->wordWrap());
                const QRect needed = line->fontMetrics().boundingRect(
                    QRect(0, 0, line->width(), 10 * line->height()), Qt::TextWordWrap,
                    "PMI ends 03/2031 (78 % of the home's value); can be cancelled from 07/2029");
                QVERIFY2(needed.height() <= line->height(),
                         qPrintable(QString::number(needed.height())));
            }
        }
    }

    void theHomeValueIsNamedAndEnteredByItsPrompt() {
        ProgramHarness program;
        startWithTwoLoans(program);
        auto* entry = program.control<QLineEdit>(kHomeValue);
        QCOMPARE(entry->accessibleName(), QString("Home value"));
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
        QCOMPARE(program.controller().state().homeValue.value(), decimalOf("250000"));
        QVERIFY(resultsGreyed(program));
        QCOMPARE(program.shown(kCalculationMessage), QString(kStaleNote));
        // Unlike the PMI beside it, a typed value is kept when the loan is left: it is marked.
        QVERIFY(program.control("?SAVE")->isEnabled());
        QCOMPARE(program.controller().state().recordChanged, std::uint8_t{1});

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
            QCOMPARE(program.controller().state().homeValue.value(), decimalOf("300000"));
        }
    }
};

QTEST_MAIN(MainWindowPmiTest)
#include "main_window_pmi_test.moc"
