// SPDX-License-Identifier: GPL-3.0-or-later
// Every window the program opens, walked as a keyboard and screen-reader user meets it: each
// window the main window's menus open (and the windows those open in turn) is inspected from
// inside its own event loop as it comes up. In each, the control with the focus at the start
// shows the focus ring; the accessibility tree names every control the focus can reach by what
// it is, gives every table its column headings and every chart a description; and Tab goes
// round every control once and back to the start, Shift+Tab the same way back, with no trap.
#include "fixtures/program_harness.hpp"
#include "ui/desktop_look.hpp"
#include "ui/help_window.hpp"
#include "ui/text_colour.hpp"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QChartView>
#include <QMenuBar>
#include <QSet>
#include <algorithm>

using namespace quillon;
using namespace quillon::testing;

namespace {

// Menu items that change the loan shown or end the run: they open no window of their own.
const QStringList kNoWindow{"?FILEEXIT",   "?FILMNEW",  "?FILMDUPLICATE",
                            "?FILMDELETE", "?FILMSAVE", "?FILMREVERT"};

// Windows that open windows of their own from a button.
const std::map<QString, QString> kOpensAnother{{"VIEWWINDOW", "?CHART"},
                                               {"NEWPMTWINDOW", "?ADDEXTRA"}};

// Windows that go by themselves (the splash, the progress of a load): no one walks them.
bool goesByItself(const QWidget& window) {
    return window.inherits("quillon::SplashWindow") ||
           window.objectName() == QLatin1String("PROGRESSWINDOW");
}

QString nameOf(const QWidget* widget) {
    if (widget == nullptr) {
        return QStringLiteral("(none)");
    }
    const QString name =
        widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName();
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), name);
}

// The control a focus stop stands for: a combo or spin box for the edit field inside it.
QWidget* stopOf(QWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QComboBox*>(parent) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(parent) != nullptr) {
        return parent;
    }
    return widget;
}

// The controls Tab is to reach in the window: shown, enabled, taking the focus by Tab.
QSet<QWidget*> tabStopsOf(QWidget& window) {
    QSet<QWidget*> stops;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window || !widget->isVisible() || !widget->isEnabled() ||
            (widget->focusPolicy() & Qt::TabFocus) == 0 || widget->focusProxy() != nullptr) {
            continue;
        }
        stops.insert(stopOf(widget));
    }
    return stops;
}

class WindowWalker {
public:
    explicit WindowWalker(QStringList& problems) : problems_(problems) {}

    void inspect(QWidget& window) {
        where_ = window.windowTitle().isEmpty() ? nameOf(&window) : window.windowTitle();
        inspected_ << nameOf(&window);
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            fault(QStringLiteral("never became active"));
            return;
        }
        processEventsUntilIdle();
        checkRingAtStart(window);
        walkTree(QAccessible::queryAccessibleInterface(&window));
        walkTab(window);
    }

    const QStringList& inspected() const { return inspected_; }

private:
    void fault(const QString& what) { problems_ << where_ + QStringLiteral(": ") + what; }

    void checkRingAtStart(QWidget& window) {
        QWidget* control = stopOf(QApplication::focusWidget());
        if (control == nullptr || control->window() != &window) {
            fault(QStringLiteral("starts with the focus nowhere"));
            return;
        }
        auto* ring = window.findChild<QWidget*>(QStringLiteral("focusRing"));
        const QRect around(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (ring == nullptr || !ring->isVisible() || !ring->geometry().intersects(around)) {
            fault(QStringLiteral("no focus ring round %1 at the start").arg(nameOf(control)));
            return;
        }
        // The ring against what lies between it and the control, on a side the window does not
        // cut off.
        const QImage drawn = window.grab().toImage();
        const QRect r = ring->geometry();
        const QPoint c = r.center();
        const int gap = 3; // the ring's width and the gap
        const std::pair<QPoint, QPoint> sides[] = {
            {{c.x(), r.top()}, {c.x(), r.top() + 2}},
            {{c.x(), r.bottom()}, {c.x(), r.bottom() - 2}},
            {{r.left(), c.y()}, {r.left() + 2, c.y()}},
            {{r.right(), c.y()}, {r.right() - 2, c.y()}},
        };
        const bool whole[] = {around.top() - r.top() == gap, r.bottom() - around.bottom() == gap,
                              around.left() - r.left() == gap, r.right() - around.right() == gap};
        for (std::size_t side = 0; side < std::size(sides); ++side) {
            if (!whole[side]) {
                continue;
            }
            const QColor edge = drawn.pixelColor(sides[side].first);
            const QColor beside = drawn.pixelColor(sides[side].second);
            if (contrastRatio(edge, beside) < kFocusRingContrast) {
                fault(QStringLiteral("focus ring %1 on %2 is %3:1")
                          .arg(edge.name(), beside.name())
                          .arg(contrastRatio(edge, beside)));
            }
            return;
        }
        fault(QStringLiteral("the focus ring round %1 is cut on every side").arg(nameOf(control)));
    }

    void walkTree(QAccessibleInterface* face) {
        if (face == nullptr || !face->isValid()) {
            return;
        }
        const QAccessible::Role role = face->role();
        const QString name = face->text(QAccessible::Name).trimmed();
        auto* widget = qobject_cast<QWidget*>(face->object());
        const QString what = nameOf(widget);
        // The controls the keyboard reaches; a control whose focus goes to another (a tab
        // widget's to its tabs) is not one of them.
        if (face->state().focusable && widget != nullptr && widget->isVisible() &&
            (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr) {
            if (name.isEmpty()) {
                fault(QStringLiteral("%1 has no name").arg(what));
            } else if ((role == QAccessible::ComboBox || role == QAccessible::EditableText) &&
                       name == face->text(QAccessible::Value).trimmed()) {
                fault(QStringLiteral("%1 is named by its value \"%2\"").arg(what, name));
            }
        }
        if (qobject_cast<QChartView*>(widget) != nullptr && widget->isVisible() &&
            face->text(QAccessible::Description).trimmed().isEmpty()) {
            fault(QStringLiteral("chart %1 has no description").arg(what));
        }
        if (role == QAccessible::Table) {
            // Read through the table's own descriptions: the header cells Qt builds are never
            // freed.
            QAccessibleTableInterface* table = face->tableInterface();
            for (int column = 0; table != nullptr && column < table->columnCount(); ++column) {
                if (table->columnDescription(column).trimmed().isEmpty()) {
                    fault(QStringLiteral("table %1 has no heading over column %2")
                              .arg(what)
                              .arg(column + 1));
                }
            }
        }
        // The cells of a list or a table are its rows, not controls of their own.
        if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree) {
            return;
        }
        for (int i = 0; i < face->childCount(); ++i) {
            walkTree(face->child(i));
        }
    }

    // One round of `key` from the focus at the start; the stops in the order reached, or
    // nothing when the round never came back. A control may keep the focus for a few presses
    // while Tab moves inside it (a help page's links), as long as it hands it on in the end.
    QList<QWidget*> round(QWidget& window, Qt::Key key, int most) {
        constexpr int kMostPressesInside = 200;
        const QString keyName =
            key == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
        QWidget* start = stopOf(QApplication::focusWidget());
        QList<QWidget*> reached{start};
        int inside = 0;
        for (int presses = 0; presses <= most + kMostPressesInside; ++presses) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr ? focus : &window, key);
            QWidget* now = stopOf(QApplication::focusWidget());
            // Back at the start: a window with one control is back there at once.
            if (now == start && (reached.size() > 1 || tabStopsOf(window).size() == 1)) {
                return reached;
            }
            if (now == reached.back() && now != nullptr) {
                if (++inside > kMostPressesInside) {
                    fault(QStringLiteral("%1 never leaves %2").arg(keyName, nameOf(now)));
                    return {};
                }
                continue;
            }
            inside = 0;
            if (now == start) {
                return reached;
            }
            if (now == nullptr || now->window() != &window) {
                fault(QStringLiteral("%1 took the focus out of the window at %2")
                          .arg(keyName, nameOf(reached.back())));
                return {};
            }
            if (reached.contains(now)) {
                fault(
                    QStringLiteral("%1 goes round without end from %2").arg(keyName, nameOf(now)));
                return {};
            }
            auto* ring = window.findChild<QWidget*>(QStringLiteral("focusRing"));
            if (ring == nullptr || !ring->isVisible()) {
                fault(QStringLiteral("no focus ring on %1").arg(nameOf(now)));
            }
            reached << now;
        }
        fault(QStringLiteral("%1 never came back to the start").arg(keyName));
        return {};
    }

    void walkTab(QWidget& window) {
        const QSet<QWidget*> stops = tabStopsOf(window);
        const QList<QWidget*> forward = round(window, Qt::Key_Tab, static_cast<int>(stops.size()));
        if (forward.isEmpty()) {
            return;
        }
        for (QWidget* stop : stops) {
            if (!forward.contains(stop)) {
                fault(QStringLiteral("Tab never reaches %1").arg(nameOf(stop)));
            }
        }
        QList<QWidget*> backward = round(window, Qt::Key_Backtab, static_cast<int>(stops.size()));
        if (backward.isEmpty()) {
            return;
        }
        std::reverse(backward.begin() + 1, backward.end());
        if (backward != forward) {
            fault(QStringLiteral("Shift+Tab does not go back the way Tab came"));
        }
    }

    QStringList& problems_;
    QStringList inspected_;
    QString where_;
};

// Walks each window as it comes up, from inside its own event loop, then opens the windows it
// opens and closes it. The watcher's mark keeps it from closing the window meanwhile.
class EveryWindow final : public QObject {
public:
    explicit EveryWindow(WindowWalker& walker) : walker_(walker) { qApp->installEventFilter(this); }
    ~EveryWindow() override { qApp->removeEventFilter(this); }
    EveryWindow(const EveryWindow&) = delete;
    EveryWindow& operator=(const EveryWindow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || window == nullptr || !window->isWindow() ||
            window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip ||
            qobject_cast<MainWindow*>(window) != nullptr || goesByItself(*window) ||
            window->property("handled").toBool()) {
            return false;
        }
        window->setProperty("handled", true);
        QPointer<QWidget> shown(window);
        whenItHasTheUser(shown);
        return false;
    }

private:
    // A window comes up before what it opens over itself at once (the viewer's progress while
    // it loads): it is walked once it is the window the user works in.
    void whenItHasTheUser(const QPointer<QWidget>& window) {
        QTimer::singleShot(1, qApp, [this, window] {
            QWidget* shown = window.data();
            if (shown == nullptr || !shown->isVisible()) {
                return;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal != shown) {
                whenItHasTheUser(window);
                return;
            }
            walkAndClose(*shown);
        });
    }

    void walkAndClose(QWidget& window) {
        walker_.inspect(window);
        if (const auto opens = kOpensAnother.find(window.objectName());
            opens != kOpensAnother.end()) {
            auto* button = window.findChild<QAbstractButton*>(opens->second);
            if (button != nullptr && button->isEnabled()) {
                button->click();
            }
        }
        window.close();
        // A window kept for the next time (the help) is walked again then.
        window.setProperty("handled", QVariant());
    }

    WindowWalker& walker_;
};

// The windows still open once their command is over, but the main window.
QStringList windowsLeftOpen(const MainWindow& main) {
    QStringList open;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top != &main && top->isVisible() && top->windowType() != Qt::ToolTip) {
            open << nameOf(top);
        }
    }
    return open;
}

} // namespace

class WindowWalkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void everyWindowCanBeUsedByKeyboardAndScreenReader() {
        ProgramHarness program;
        MainWindow& window = startWithTwoLoans(program);
        QStringList problems;
        WindowWalker walker(problems);
        walker.inspect(window);

        const EveryWindow everyWindow(walker);
        QStringList triggered;
        for (QAction* menu : window.menuBar()->actions()) {
            if (menu->menu() == nullptr) {
                continue;
            }
            for (QAction* item : menu->menu()->actions()) {
                if (item->isSeparator() || item->menu() != nullptr || !item->isEnabled() ||
                    kNoWindow.contains(item->objectName())) {
                    continue;
                }
                triggered << item->text();
                item->trigger();
                processEventsUntilIdle();
                // A window that is not modal (the help) is walked once the command is over.
                QTRY_VERIFY2(windowsLeftOpen(window).isEmpty(),
                             qPrintable(item->text() + ": " + windowsLeftOpen(window).join(", ")));
            }
        }
        QVERIFY2(program.modals().unexpected().isEmpty(),
                 qPrintable(program.modals().unexpected().join('\n')));
        qInfo("%s", qPrintable("Walked: " + walker.inspected().join(", ")));
        for (const QString& problem : problems) {
            qWarning("%s", qPrintable(problem));
        }
        QVERIFY2(problems.isEmpty(), "the windows' faults are listed above");

        // The sweep did reach the windows there are.
        const QString seen = walker.inspected().join('\n');
        for (const char* kind :
             {"quillon::PaymentTableWindow", "quillon::ExtraPaymentsWindow", "quillon::AmortWindow",
              "quillon::ChartsWindow", "quillon::CompareWindow", "quillon::SolveWindow",
              "quillon::AboutWindow", "quillon::HelpWindow"}) {
            QVERIFY2(seen.contains(QLatin1String(kind)), qPrintable(kind + ("\n" + seen)));
        }
        QVERIFY(triggered.size() >= 8);
    }

    // The notices the program shows by itself (on a first start, in an empty portfolio), which
    // no menu opens.
    void theNoticesCanBeUsedByKeyboardAndScreenReader() {
        applyDesktopLook(*qApp);
        QStringList problems;
        WindowWalker walker(problems);
        for (const Notice notice : {Notice::newFileOpened, Notice::pressAdd}) {
            NoticeWindow window(notice, nullptr);
            window.show();
            walker.inspect(window);
        }
        for (const QString& problem : problems) {
            qWarning("%s", qPrintable(problem));
        }
        QVERIFY2(problems.isEmpty(), "the notices' faults are listed above");
        QCOMPARE(walker.inspected().size(), 2);
    }
};

QTEST_MAIN(WindowWalkTest)
#include "window_walk_test.moc"
