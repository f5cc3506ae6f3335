// SPDX-License-Identifier: GPL-3.0-or-later
// Windows built from definitions: what each row becomes, where it stands in dialog units, the
// Tab order of the definition, fonts and colours.
#include "doubles/recording_message_box.hpp"
#include "ui/bound_combo.hpp"
#include "ui/bound_display.hpp"
#include "ui/bound_entry.hpp"
#include "ui/bound_list.hpp"
#include "ui/dialog_units.hpp"
#include "ui/font_mapping.hpp"
#include "ui/window_builder.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace quillon;
using quillon::testing::RecordingMessageBox;

namespace {

// Used both in the definition and in the expected palettes, so the two cannot drift apart.
const QColor kNavy(Qt::darkBlue);

// A window with a control of every kind, a sheet of two tabs and controls on each tab.
WindowDef everyKind() {
    // The order of the rows is part of what is tested: the Tab order test expects its stops in
    // this sequence, and each parent comes before its children, as in ?SHEET, ?ALL, ?FILMLIST.
    // Fields left out count too. ?PAYMENT and ?TITLESTRING have no size and must get a natural
    // one, and ?OK has no image and so becomes another kind of button than ?NEW. The places of
    // controls on a tab are given in window coordinates, not relative to the tab.
    const FontChoice promptFont{.family = "Ariel", .points = 9, .colour = kNavy};
    return WindowDef{
        .caption = "Every Kind",
        .icon = "book.ico",
        .width = 300,
        .height = 200,
        .font = {.family = "MS Sans Serif", .points = 8},
        .controls = {
            {.kind = ControlKind::Panel,
             .useName = "?PANELUSE",
             .x = 150,
             .y = 0,
             .width = 150,
             .height = 120},
            {.kind = ControlKind::Prompt,
             .useName = "?TITLESTRING",
             .text = "Mortage name",
             .x = 155,
             .y = 5,
             .font = promptFont},
            {.kind = ControlKind::Entry,
             .useName = "?MOV:TITLE",
             .tip = "Enter a name",
             .picture = "s100",
             .x = 210,
             .y = 5,
             .width = 80,
             .height = 10},
            {.kind = ControlKind::ComboBox,
             .useName = "?MOV:PAYCYCLE",
             .picture = "s40",
             .x = 210,
             .y = 20,
             .width = 80,
             .height = 12,
             .choices = {"Monthly", "Weekly"}},
            {.kind = ControlKind::Display,
             .useName = "?PAYMENT",
             .picture = "n11.2",
             .x = 210,
             .y = 35},
            {.kind = ControlKind::Button,
             .useName = "?NEW",
             .text = "ADD",
             .tip = "Add New Mortgage",
             .image = "files_add_48.gif",
             .x = 5,
             .y = 150,
             .width = 50,
             .height = 40,
             .font = {.family = "Ariel", .points = 9, .bold = true, .colour = kNavy}},
            {.kind = ControlKind::Button,
             .useName = "?OK",
             .text = "OK",
             .x = 60,
             .y = 150,
             .width = 40,
             .height = 14},
            {.kind = ControlKind::CheckBox,
             .useName = "?YEARLY",
             .text = "Show only Yearly",
             .x = 110,
             .y = 150},
            {.kind = ControlKind::Sheet,
             .useName = "?SHEET",
             .x = 5,
             .y = 5,
             .width = 140,
             .height = 140},
            {.kind = ControlKind::Tab,
             .useName = "?ALL",
             .text = "Mortage List",
             .parent = "?SHEET"},
            {.kind = ControlKind::List,
             .useName = "?FILMLIST",
             .x = 10,
             .y = 25,
             .width = 130,
             .height = 110,
             .font = {.family = "MS Sans Serif", .points = 8, .bold = true},
             .parent = "?ALL"},
            {.kind = ControlKind::Tab, .useName = "?MORE", .text = "More", .parent = "?SHEET"},
            {.kind = ControlKind::Entry,
             .useName = "?CELL_1",
             .picture = "n15.2",
             .x = 20,
             .y = 40,
             .width = 36,
             .height = 10,
             .parent = "?MORE"},
            {.kind = ControlKind::Entry,
             .useName = "?CELL_2",
             .picture = "n15.2",
             .x = 20,
             .y = 52,
             .width = 36,
             .height = 10,
             .parent = "?MORE"},
            {.kind = ControlKind::Image,
             .useName = "?IMAGE1",
             .image = "splashcalc.jpg",
             .x = 160,
             .y = 130,
             .width = 60,
             .height = 30},
            {.kind = ControlKind::ProgressBar,
             .useName = "?PROGRESS",
             .x = 230,
             .y = 130,
             .width = 60,
             .height = 10},
        }};
}

// Members are initialised in the order they are declared, and `form` is built from the two above
// it, so it must stay last. On destruction the dialog goes before `messages`, which was handed to
// the builder by reference. Each test makes its own, so focus, moves and the selected tab do not
// carry over.
struct BuiltWindow {
    RecordingMessageBox messages;
    QDialog dialog;
    WindowForm* form = buildWindow(everyKind(), dialog, messages);
};

// Where the control stands in the window's client area, in pixels.
QRect inWindow(const QWidget* control, const QWidget* window) {
    // pos() would be relative to the direct parent, which for a control on a tab is not the
    // window. mapTo() adds up the offsets of the parents in between and requires `window` to be
    // one of them.
    return QRect(control->mapTo(window, QPoint()), control->size());
}

// Width and height are converted on their own, not as the distance between two converted edges;
// where a conversion rounds, the two ways can differ by a pixel.
QRect pixels(const DialogUnits& units, int x, int y, int width, int height) {
    return QRect(units.toPixelsX(x), units.toPixelsY(y), units.toPixelsX(width),
                 units.toPixelsY(height));
}

} // namespace

class WindowBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // Resources linked in from a static library are registered only by this call. It must come
    // before the first window is built, as the tests expect icons and pictures that are not null.
    // The macro cannot be used inside a namespace, which suits this class at global scope.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void eachRowBecomesAWidgetNamedByItsUseName() {
        BuiltWindow w;
        struct Expected {
            const char* useName;
            const char* className;
        };
        // The class names are those of the most derived class with a meta-object, so a plain
        // QLineEdit in place of a BoundEntry fails. A tab is a bare QWidget, the page that its
        // controls sit on.
        const Expected expected[] = {
            {"?PANELUSE", "QFrame"},
            {"?TITLESTRING", "QLabel"},
            {"?MOV:TITLE", "quillon::BoundEntry"},
            {"?MOV:PAYCYCLE", "quillon::BoundCombo"},
            {"?PAYMENT", "quillon::BoundDisplay"},
            {"?NEW", "QToolButton"},
            {"?OK", "QPushButton"},
            {"?YEARLY", "QCheckBox"},
            {"?SHEET", "QTabWidget"},
            {"?ALL", "QWidget"},
            {"?FILMLIST", "quillon::BoundList"},
            {"?CELL_1", "quillon::BoundEntry"},
            {"?IMAGE1", "QLabel"},
            {"?PROGRESS", "QProgressBar"},
        };
        // Two ways lead to a control, the object name in the dialog's widget tree and the form's
        // own lookup, and both must give the same widget.
        for (const Expected& e : expected) {
            QWidget* control = w.dialog.findChild<QWidget*>(e.useName);
            QVERIFY2(control != nullptr, e.useName);
            QCOMPARE(control->metaObject()->className(), e.className);
            QCOMPARE(w.form->control(e.useName), control);
        }
        QCOMPARE(w.dialog.windowTitle(), QString("Every Kind"));
        QVERIFY(!w.dialog.windowIcon().isNull());
        QCOMPARE(w.form->control<QLabel>("?TITLESTRING")->text(), QString("Mortage name"));
        QCOMPARE(w.form->control("?MOV:TITLE")->toolTip(), QString("Enter a name"));
        // The limit comes from the picture: s100 allows 100 characters.
        QCOMPARE(w.form->control<QLineEdit>("?MOV:TITLE")->maxLength(), 100);
        auto* sheet = w.form->control<QTabWidget>("?SHEET");
        QCOMPARE(sheet->count(), 2);
        QCOMPARE(sheet->tabText(0), QString("Mortage List"));
        // The name of a tab stands for its page, not for its label in the tab bar; the pages
        // follow the order of the tab rows.
        QCOMPARE(sheet->widget(1), w.form->control("?MORE"));
        QVERIFY(w.form->control("?MORE")->isAncestorOf(w.form->control("?CELL_2")));
        auto* combo = w.form->control<QComboBox>("?MOV:PAYCYCLE");
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QString("Weekly"));
        QVERIFY(!w.form->control<QLabel>("?IMAGE1")->pixmap().isNull());
    }

    void buttonsShowTheirIconAboveTheirText() {
        BuiltWindow w;
        auto* add = w.form->control<QToolButton>("?NEW");
        // The style has to be set by the builder, since a QToolButton shows only its icon by
        // default and "ADD" would not appear.
        QCOMPARE(add->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(add->text(), QString("ADD"));
        QCOMPARE(add->toolTip(), QString("Add New Mortgage"));
        QVERIFY(!add->icon().isNull());
        QCOMPARE(add->iconSize(), QSize(48, 48));
        QVERIFY(add->font().bold());
        QCOMPARE(add->palette().color(QPalette::ButtonText), kNavy);
    }

    void placesAreDialogUnitsOfTheWindowsFont() {
        BuiltWindow w;
        w.dialog.show();
        // Qt sends pending resize and layout events as the window is shown, so positions are read
        // only after it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w.dialog));
        // The scale is taken from the font the dialog really has, so the expected pixels hold
        // whichever desktop font replaced the one in the definition.
        const DialogUnits units(w.dialog.font());
        QCOMPARE(w.dialog.size(), QSize(units.toPixelsX(300), units.toPixelsY(200)));
        QCOMPARE(inWindow(w.form->control("?MOV:TITLE"), &w.dialog), pixels(units, 210, 5, 80, 10));
        QCOMPARE(inWindow(w.form->control("?NEW"), &w.dialog), pixels(units, 5, 150, 50, 40));
        // Controls on a tab are placed in the window's coordinates too, visible or not.
        QCOMPARE(inWindow(w.form->control("?FILMLIST"), &w.dialog),
                 pixels(units, 10, 25, 130, 110));
        QCOMPARE(inWindow(w.form->control("?CELL_2"), &w.dialog), pixels(units, 20, 52, 36, 10));
        // Moving the sheet keeps its controls where the window says.
        w.form->place("?SHEET", {.x = 8, .y = 6, .width = 140, .height = 140});
        // The sheet went from 5, 5 to 8, 6, so within its page the cell has to move back by 3 and
        // 1 units to stay at 20, 40 in the window.
        QCOMPARE(inWindow(w.form->control("?CELL_1"), &w.dialog), pixels(units, 20, 40, 36, 10));
        w.form->place("?CELL_1", {.x = 30, .y = 44, .width = 40, .height = 10});
        QCOMPARE(inWindow(w.form->control("?CELL_1"), &w.dialog), pixels(units, 30, 44, 40, 10));
        // place() takes window units for a control on a tab as well, and placement() gives back
        // the units that were set.
        QCOMPARE(w.form->placement("?CELL_1"), (UnitRect{30, 44, 40, 10}));
    }

    void aControlWithoutASizeTakesItsNaturalOne() {
        BuiltWindow w;
        const UnitRect display = w.form->placement("?PAYMENT");
        // Only the size is left to the control; the position is still the one in the definition.
        QCOMPARE(display.x, 210);
        // The widest text of the picture fits.
        const QFontMetrics metrics(w.form->control("?PAYMENT")->font());
        // The picture n11.2 has room for 11 characters, counting the comma and the point:
        // 9999,999.99.
        QVERIFY(w.form->control("?PAYMENT")->width() >= metrics.horizontalAdvance("9999,999.99"));
        const UnitRect prompt = w.form->placement("?TITLESTRING");
        QVERIFY(w.form->control("?TITLESTRING")->width() >=
                w.form->control("?TITLESTRING")->sizeHint().width());
        // The definition gives the prompt no size, so units above zero show that placement()
        // reports the size it was given in the end, not the empty fields of the row.
        QVERIFY(prompt.width > 0 && prompt.height > 0);
    }

    void tabFollowsTheOrderOfTheDefinition() {
        BuiltWindow w;
        // Brings the two cells to the front before the walk starts; on a hidden page they could
        // not take the focus.
        w.form->selectTab("?MORE");
        w.dialog.show();
        // QApplication::focusWidget() is null while no window of the program is active, so being
        // visible is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.form->control("?MOV:TITLE")->setFocus(Qt::TabFocusReason);
        QStringList visited;
        // The name is noted before Tab is pressed, so the first entry is the starting point. There
        // are eight stops, and the ninth entry shows that the focus wraps round to the title.
        // ?PAYMENT, the prompt, the picture and the progress bar are not among the stops.
        for (int i = 0; i < 9; ++i) {
            QWidget* focus = QApplication::focusWidget();
            visited << (focus != nullptr ? focus->objectName() : QString("(none)"));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // The list is on the tab in the back: Tab passes it by. The sheet's tab bar takes
        // the focus for the sheet.
        QCOMPARE(visited, QStringList({"?MOV:TITLE", "?MOV:PAYCYCLE", "?NEW", "?OK", "?YEARLY",
                                       "qt_tabwidget_tabbar", "?CELL_1", "?CELL_2", "?MOV:TITLE"}));
    }

    void fontsOfAnotherPlatformMapToTheDesktops() {
        // A default-constructed QFont is the application's font. The last case names no family and
        // must keep this one, changing only the size.
        const QFont base;
        const QFont sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        struct Case {
            FontChoice wanted;
            QString family;
            int points;
            bool bold;
        };
        // Both spellings, FixedSys and Fixedsys, have to give the fixed-pitch font. The other two
        // names give the desktop's general font, while size and weight are taken from the request.
        const Case cases[] = {
            {{.family = "MS Sans Serif", .points = 8}, sans.family(), 8, false},
            {{.family = "Ariel", .points = 9, .bold = true}, sans.family(), 9, true},
            {{.family = "FixedSys", .points = 9}, fixed.family(), 9, false},
            {{.family = "Fixedsys", .points = 10}, fixed.family(), 10, false},
            {{.points = 12}, base.family(), 12, false},
        };
        for (const Case& c : cases) {
            const QFont font = mapFont(c.wanted, base);
            // Names the case in the failure message; every pass fails at the same source line, so
            // the line alone would not tell which one it was.
            const QByteArray row = c.wanted.family.toUtf8() + " " + QByteArray::number(c.points);
            QVERIFY2(font.family() == c.family, row);
            QVERIFY2(font.pointSize() == c.points, row);
            QVERIFY2(font.bold() == c.bold, row);
        }
    }

    void promptsTakeTheirColour() {
        BuiltWindow w;
        auto* prompt = w.form->control<QLabel>("?TITLESTRING");
        // A label draws its text with the WindowText role, whereas the button test looks at
        // ButtonText: the builder has to choose the role by the kind of control.
        QCOMPARE(prompt->palette().color(QPalette::WindowText), kNavy);
        // The prompt's own 9 points win over the 8 points of the window.
        QCOMPARE(prompt->font().pointSize(), 9);
        // The list sits on a page inside the sheet and is still bold, as its own row asks.
        QCOMPARE(w.form->control("?FILMLIST")->font().bold(), true);
    }
};

QTEST_MAIN(WindowBuilderTest)
#include "window_builder_test.moc"
