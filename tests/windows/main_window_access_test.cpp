// SPDX-License-Identifier: GPL-3.0-or-later
// The main window for users who do not see it the way it was drawn: the names a screen reader
// reads for every control, the standard keys F1 and Ctrl+Q, disabled controls drawn in the
// palette's disabled colour, and text colours that stay readable on a dark desktop palette.
#include "fixtures/program_harness.hpp"
#include "ui/help_window.hpp"
#include "ui/text_colour.hpp"
#include "windows/about_window.hpp"
#include "windows/main_window_definition.hpp"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>

using namespace quillon;
using namespace quillon::testing;

namespace {

// The name a screen reader announces.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face == nullptr ? QString() : face->text(QAccessible::Name);
}

// A dark palette as a desktop's dark theme gives it: light text on dark grey.
QPalette darkPalette() {
    // Button and window colours as a dark scheme gives them; the bevel and pane shades
    // (light, midlight, dark, mid) follow from the button colour.
    QPalette dark(QColor(66, 66, 69), QColor(34, 32, 32));
    const QColor text(230, 230, 230);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(61, 61, 61));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return dark;
}

// The application's palette for as long as it lives.
class PaletteForTest {
public:
    explicit PaletteForTest(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteForTest() { QApplication::setPalette(saved_); }
    PaletteForTest(const PaletteForTest&) = delete;
    PaletteForTest& operator=(const PaletteForTest&) = delete;

private:
    QPalette saved_;
};

const QColor kNavy(0, 0, 128);

const char* const kNavyControls[] = {"?TITLESTRING",        "?RATESTRING", "?PAYMENTSTRING",
                                     "?TOTALPAYMENTSTRING", "?NEW",        "?SAVE",
                                     "?CALCULATE"};

} // namespace

class MainWindowAccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void everyControlHasTheNameAScreenReaderReads() {
        ProgramHarness program;
        MainWindow& window = startWithTwoLoans(program);
        const struct {
            const char* useName;
            const char* name;
        } named[] = {
            {"?MOV:TITLE", "Mortage name"},
            {"?MOV:CATEGORY", "Term (years)"},
            {"?MOV:AUTHOR", "Interest rate"},
            {"?MOV:COMPOUND", "Compounded"},
            {"?MOV:LOCATION", "Loan amount"},
            {"?MOV:PAYCYCLE", "Pay Cycle"},
            {"?MOV:EDITION", "Extra payment"},
            {"?MOV:VALUE", "Date of loan"},
            {"?MOV:PMI", "Monthly PMI"},
            {"?MOV:TAXES", "Annual Taxes"},
            {"?MOV:INSURANCE", "Monthly Insurance"},
            {"?PAYMENT", "Payment"},
            {"?REMAINING_PRINCIPAL", "Remaining Loan"},
            {"?PAYOFFDATE", "Paid off Date"},
            {"?TOTALPAYMENT", "Total Payment"},
            {"?FILMLIST", "Loans"},
            {"?NEW", "ADD"},
            {"?SAVE", "SAVE"},
            {"?AMORTWINDOW", "Amortization Table"},
            {"?YEARLY", "Show only Yearly"},
        };
        for (const auto& control : named) {
            QWidget* widget = program.control(control.useName);
            QVERIFY2(widget != nullptr, control.useName);
            QCOMPARE(accessibleName(widget), QString(control.name));
        }
        // A combo box's value is its text, and the edit field inside it, where the reader types,
        // is named as the box is.
        for (const char* box : {"?MOV:COMPOUND", "?MOV:PAYCYCLE"}) {
            auto* combo = program.control<QComboBox>(box);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
            QCOMPARE(face->role(), QAccessible::ComboBox);
            QCOMPARE(face->text(QAccessible::Value), combo->currentText());
            QVERIFY(!combo->currentText().isEmpty());
            QCOMPARE(accessibleName(combo->lineEdit()), accessibleName(combo));
        }
        // The entries keep their prompt as their buddy, for whatever reads the relation.
        QCOMPARE(program.control<QLabel>("?RATESTRING")->buddy(), program.control("?MOV:AUTHOR"));

        // And no control a user can reach, nor any result, goes unnamed.
        const QList<QWidget*> all = window.centralWidget()->findChildren<QWidget*>();
        int reachable = 0;
        for (QWidget* widget : all) {
            const bool results = widget->objectName().startsWith(QLatin1String("?PAY")) ||
                                 widget->objectName() == QLatin1String("?REMAINING_PRINCIPAL") ||
                                 widget->objectName() == QLatin1String("?TOTALPAYMENT");
            const bool focusable = widget->focusPolicy() != Qt::NoFocus && widget->isVisible() &&
                                   widget->objectName().startsWith(QLatin1Char('?'));
            if (!focusable && !results) {
                continue;
            }
            ++reachable;
            QVERIFY2(!accessibleName(widget).trimmed().isEmpty(), qPrintable(widget->objectName()));
        }
        QVERIFY(reachable >= 25);
    }

    // The lines under the results are read only while they say something.
    void theLinesUnderTheResultsHaveANameOnlyWhileTheyShowOne_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("name");
        QTest::newRow("savings") << QString(kSavingsLine) << QStringList{"?MOV:EDITION", "250"}
                                 << "Savings";
        QTest::newRow("PMI end") << QString(kPmiEndLine)
                                 << QStringList{"?HOMEVALUE", "250000", "?MOV:PMI", "100"}
                                 << "PMI end";
    }

    void theLinesUnderTheResultsHaveANameOnlyWhileTheyShowOne() {
        QFETCH(QString, line);
        QFETCH(QStringList, entries);
        QFETCH(QString, name);
        ProgramHarness program;
        startWithTwoLoans(program);
        const QByteArray useName = line.toLatin1();
        auto* label = program.control<QLabel>(useName.constData());
        QVERIFY(label->text().trimmed().isEmpty());
        QVERIFY(accessibleName(label).trimmed().isEmpty());

        for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
            program.enter(entries[i].toLatin1().constData(), entries[i + 1]);
        }
        program.click("?CALCULATE");
        QVERIFY(!label->text().trimmed().isEmpty());
        QCOMPARE(accessibleName(label), name);
    }

    void f1OpensTheHelpContentsFromAnEntry() {
        ProgramHarness program;
        startWithTwoLoans(program);
        program.typeInto("?MOV:AUTHOR", "7");
        program.press(Qt::Key_F1);
        QVERIFY(program.help().window() != nullptr);
        QTRY_VERIFY(program.help().window()->isVisible());
        QCOMPARE(program.help().window()->currentTopic(), QString());

        // The help window stays on the screen, and Escape closes it.
        HelpWindow& help = *program.help().window();
        const QRect available = help.screen()->availableGeometry();
        QVERIFY(help.frameGeometry().height() <= available.height());
        QVERIFY(help.frameGeometry().width() <= available.width());
        help.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&help));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!help.isVisible());
    }

    void ctrlQEndsTheRun() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kTwoLoans, program.clock());
        bool pressed = false;
        program.run([&pressed](MainWindow& window) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            pressed = true;
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_Q, Qt::ControlModifier);
        });
        // run() returns only when the event loop of the main window has ended.
        QVERIFY(pressed);
    }

    void theAboutWindowCanOnlyBeClosed() {
        RecordingUrlLauncher browser;
        AboutWindow about(browser);
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    void aDisabledButtonIsDrawnInThePalettesDisabledColour() {
        ProgramHarness program;
        startWithTwoLoans(program);
        auto* save = program.control<QAbstractButton>("?SAVE");
        QVERIFY(!save->isEnabled()); // a loan just shown has nothing to save
        const QPalette& palette = save->palette();
        QCOMPARE(palette.color(QPalette::Active, QPalette::ButtonText), kNavy);
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
        QVERIFY(palette.color(QPalette::Disabled, QPalette::ButtonText) != kNavy);
        program.typeInto("?MOV:TITLE", "House");
        QVERIFY(save->isEnabled());
    }

    void contrastRatioFollowsTheWcagFormula() {
        // Reference values from the WCAG 2 definition: black on white is 21:1, a colour on
        // itself 1:1, #777777 on white 4.48:1, and the formula is symmetric.
        QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrastRatio(kNavy, kNavy), 1.0);
        QVERIFY(qAbs(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) - 4.48) < 0.01);
        QCOMPARE(contrastRatio(Qt::white, kNavy), contrastRatio(kNavy, Qt::white));
    }

    void theTextColoursReadOnALightAndOnADarkPalette_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theTextColoursReadOnALightAndOnADarkPalette() {
        QFETCH(bool, dark);
        const PaletteForTest palette(dark ? darkPalette() : QApplication::palette());
        ProgramHarness program;
        startWithTwoLoans(program);
        const QPalette& desktop = QApplication::palette();
        for (const char* useName : kNavyControls) {
            QWidget* control = program.control(useName);
            const QColor text = control->palette().color(QPalette::Active, QPalette::ButtonText);
            const QColor prompt = control->palette().color(QPalette::Active, QPalette::WindowText);
            QCOMPARE(text, prompt);
            if (dark) {
                // Against the window and against the lighter faces and panes drawn on it.
                for (const QPalette::ColorRole role :
                     {QPalette::Window, QPalette::Button, QPalette::Midlight}) {
                    const QColor ground = desktop.color(QPalette::Active, role);
                    QVERIFY2(contrastRatio(text, ground) >= 4.5,
                             qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                            .arg(useName, text.name(), ground.name())
                                            .arg(contrastRatio(text, ground))));
                }
                // Still the blue of the design, only lighter.
                QVERIFY(text.blue() > text.red() && text.blue() > text.green());
            } else {
                QCOMPARE(text, kNavy);
            }
        }
    }
};

QTEST_MAIN(MainWindowAccessTest)
#include "main_window_access_test.moc"
