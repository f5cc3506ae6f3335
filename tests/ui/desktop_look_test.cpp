// SPDX-License-Identifier: GPL-3.0-or-later
// What every window looks like on the user's desktop: the palette held to readable contrasts
// (the selection's text, disabled text), the ring round the control with the focus wherever
// that control stands, and the definitions' fonts following the desktop's font size.
#include "ui/desktop_look.hpp"
#include "ui/font_mapping.hpp"
#include "ui/text_colour.hpp"
#include "ui/window_builder.hpp"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

using namespace quillon;

Q_DECLARE_METATYPE(QPalette)

namespace {

// Fusion's own light palette, as the toolkit gives it with no desktop theme.
QPalette lightPalette() {
    return QApplication::palette();
}

// A dark desktop theme as the GTK platform theme gives it (Adwaita dark): grey surfaces, the
// toolkit's own highlight and a disabled grey that hardly stands out.
QPalette gtkDarkPalette() {
    QPalette dark(QColor(0x32, 0x32, 0x32), QColor(0x32, 0x32, 0x32));
    const QColor text(0xf0, 0xf0, 0xf0);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Base, QColor(0x24, 0x24, 0x24));
        dark.setColor(group, QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        dark.setColor(group, QPalette::HighlightedText, text);
    }
    dark.setColor(QPalette::Light, QColor(0x4b, 0x4b, 0x4b));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(0x82, 0x82, 0x82));
    }
    return dark;
}

std::vector<QColor> surfacesOf(const QPalette& palette, QPalette::ColorGroup group) {
    return {palette.color(group, QPalette::Window), palette.color(group, QPalette::Base),
            palette.color(group, QPalette::Button), palette.color(group, QPalette::Light)};
}

QString describe(const QColor& a, const QColor& b) {
    return QStringLiteral("%1 on %2: %3:1").arg(a.name(), b.name()).arg(contrastRatio(a, b));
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

// The desktop's font for as long as it lives.
class DesktopFontForTest {
public:
    explicit DesktopFontForTest(double points) : saved_(QApplication::font()) {
        QFont font = saved_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~DesktopFontForTest() { QApplication::setFont(saved_); }
    DesktopFontForTest(const DesktopFontForTest&) = delete;
    DesktopFontForTest& operator=(const DesktopFontForTest&) = delete;

private:
    QFont saved_;
};

QWidget* focusRingOf(QWidget& window) {
    return window.findChild<QWidget*>(QStringLiteral("focusRing"));
}

// A window with controls where a ring is easily lost: entries side by side, a combo box with
// its edit field, a list in a splitter (which makes every child a pane) and an entry in a
// scroll area, deep below the window's top.
struct RingWindow {
    QDialog dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QComboBox* box = new QComboBox(&dialog);
    QSplitter* splitter = new QSplitter(&dialog);
    QListWidget* list = new QListWidget(splitter);
    QListWidget* other = new QListWidget(splitter);
    QScrollArea* scroll = new QScrollArea(&dialog);
    QLineEdit* scrolled = nullptr;

    RingWindow() {
        box->setEditable(true);
        box->addItems({"Monthly", "Weekly"});
        list->addItems({"House", "Cabin"});
        other->addItem("Boat");
        auto* tall = new QWidget;
        tall->setMinimumSize(200, 600);
        scrolled = new QLineEdit(tall);
        scrolled->setGeometry(10, 300, 150, 24);
        scroll->setWidget(tall);
        scroll->setFixedHeight(120);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(first);
        layout->addWidget(box);
        layout->addWidget(splitter);
        layout->addWidget(scroll);
        dialog.resize(320, 420);
    }
};

} // namespace

class DesktopLookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { applyDesktopLook(*qApp); }

    void palettesAreHeldToReadableContrasts_data() {
        QTest::addColumn<QPalette>("desktop");
        QTest::newRow("light") << lightPalette();
        QTest::newRow("dark") << gtkDarkPalette();
    }

    void palettesAreHeldToReadableContrasts() {
        QFETCH(QPalette, desktop);
        const QPalette readable = readablePalette(desktop);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor text = readable.color(group, QPalette::HighlightedText);
            const QColor highlight = readable.color(group, QPalette::Highlight);
            QVERIFY2(contrastRatio(text, highlight) >= kSelectionContrast,
                     qPrintable(describe(text, highlight)));
            QCOMPARE(text, desktop.color(group, QPalette::HighlightedText));
        }
        // Disabled text reads, yet stays paler than enabled text on every surface.
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            const QColor disabled = readable.color(QPalette::Disabled, role);
            const QColor enabled = readable.color(QPalette::Active, role);
            for (const QColor& ground : surfacesOf(readable, QPalette::Disabled)) {
                QVERIFY2(contrastRatio(disabled, ground) >= kDisabledTextContrast,
                         qPrintable(describe(disabled, ground)));
                QVERIFY2(
                    contrastRatio(enabled, ground) > contrastRatio(disabled, ground) + 1.0,
                    qPrintable(describe(enabled, ground) + " / " + describe(disabled, ground)));
            }
        }
        const QColor ring = focusRingColour(readable);
        for (const QColor& ground : surfacesOf(readable, QPalette::Active)) {
            QVERIFY2(contrastRatio(ring, ground) >= kFocusRingContrast,
                     qPrintable(describe(ring, ground)));
        }
        // Still the highlight's hue, only darker or lighter.
        QVERIFY(qAbs(ring.toHsl().hslHue() - desktop.color(QPalette::Highlight).toHsl().hslHue()) <=
                2);
    }

    void coloursThatAlreadyReadAreKept() {
        QPalette plain = lightPalette();
        plain.setColor(QPalette::Highlight, QColor(0, 0, 128));
        plain.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x60, 0x60, 0x60));
        const QPalette readable = readablePalette(plain);
        QCOMPARE(readable.color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 128));
        QCOMPARE(readable.color(QPalette::Disabled, QPalette::WindowText),
                 QColor(0x60, 0x60, 0x60));
        QCOMPARE(focusRingColour(readable), QColor(0, 0, 128));
    }

    void theRingGoesRoundTheControlWithTheFocusWhereverItStands() {
        RingWindow w;
        w.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.scroll->verticalScrollBar()->setValue(250);
        const int panes = w.splitter->count();

        // The focus in the edit field inside the combo box: the ring goes round the box.
        const struct {
            QWidget* focus;
            QWidget* ringed;
        } stops[] = {
            {w.first, w.first}, {w.box->lineEdit(), w.box}, {w.list, w.list},
            {w.other, w.other}, {w.scrolled, w.scrolled},
        };
        for (const auto& stop : stops) {
            stop.focus->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(stop.focus->hasFocus());
            QCoreApplication::processEvents();
            QWidget* ring = focusRingOf(w.dialog);
            QVERIFY(ring != nullptr);
            QVERIFY2(ring->isVisible(), qPrintable(stop.ringed->metaObject()->className()));
            const QRect control(stop.ringed->mapTo(&w.dialog, QPoint(0, 0)), stop.ringed->size());
            QVERIFY2(ring->geometry().contains(control), qPrintable(stop.ringed->objectName()));
            // Drawn in the ring's colour, on top of everything else in the window.
            const QImage drawn = w.dialog.grab().toImage();
            const QColor edge = drawn.pixelColor(ring->geometry().center().x(), ring->y());
            QCOMPARE(edge.name(), focusRingColour(w.dialog.palette()).name());
        }
        // A screen reader passes the ring by: it reads the control it marks.
        QAccessibleInterface* ringFace =
            QAccessible::queryAccessibleInterface(focusRingOf(w.dialog));
        QVERIFY(ringFace != nullptr && ringFace->state().invisible);
        // The ring never became a pane of the splitter it stood by.
        QCOMPARE(w.splitter->count(), panes);

        // Scrolling takes the ring along with the control.
        const QPoint before = focusRingOf(w.dialog)->pos();
        w.scroll->verticalScrollBar()->setValue(200);
        QCoreApplication::processEvents();
        QCOMPARE(focusRingOf(w.dialog)->pos(), before + QPoint(0, 50));

        // A control hidden under the focus hands it on, and the ring goes with it.
        w.scrolled->hide();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QWidget* next = QApplication::focusWidget();
        QCoreApplication::processEvents();
        QVERIFY(focusRingOf(w.dialog)->geometry().contains(
            QRect(next->mapTo(&w.dialog, QPoint(0, 0)), next->size())));
    }

    void theRingIsSeenOnADarkPaletteToo() {
        const PaletteForTest palette(readablePalette(gtkDarkPalette()));
        RingWindow w;
        w.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.list->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QWidget* ring = focusRingOf(w.dialog);
        QVERIFY(ring != nullptr && ring->isVisible());
        const QImage drawn = w.dialog.grab().toImage();
        const QColor edge = drawn.pixelColor(ring->geometry().center().x(), ring->y() + 1);
        // The gap between the ring and the list shows what the list stands on.
        const QColor beside = drawn.pixelColor(ring->geometry().center().x(), ring->y() + 2);
        QVERIFY2(contrastRatio(edge, beside) >= kFocusRingContrast,
                 qPrintable(describe(edge, beside)));
    }

    void definitionsFollowTheDesktopsFontSize() {
        const WindowDef definition{
            .width = 100,
            .height = 50,
            .font = {.family = "MS Sans Serif", .points = 8},
            .controls = {{.kind = ControlKind::Prompt,
                          .useName = "?PROMPT",
                          .text = "Interest rate",
                          .x = 5,
                          .y = 5,
                          .font = {.family = "Ariel", .points = 9, .bold = true}}},
        };
        QDialog plain;
        buildWindow(definition, plain);
        QCOMPARE(plain.font().pointSizeF(), 8.0);

        const DesktopFontForTest desktop(14);
        QCOMPARE(desktopFontScale(), 14.0 / 9.0);
        QDialog large;
        WindowForm* form = buildWindow(definition, large);
        QCOMPARE(large.font().pointSizeF(), 8.0 * 14.0 / 9.0);
        QCOMPARE(form->control("?PROMPT")->font().pointSizeF(), 14.0);
        QVERIFY(form->control("?PROMPT")->font().bold());
        // Dialog units are the font's: the window grows with it.
        QVERIFY(large.width() > plain.width() * 3 / 2);
        QVERIFY(large.height() > plain.height() * 3 / 2);
        // What is printed keeps the size the definition names.
        QCOMPARE(mapFont({.family = "FixedSys", .points = 9}, QFont()).pointSizeF(), 9.0);
    }
};

QTEST_MAIN(DesktopLookTest)
#include "desktop_look_test.moc"
