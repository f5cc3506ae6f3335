// SPDX-License-Identifier: GPL-3.0-or-later
// The program in German: every window is opened by its command, once in English and once with
// the German catalogue installed, and every text it shows the user is read in both. A text
// that reads the same in both runs at the same place was left untranslated, unless it is no
// words at all (figures, dates), names a file, or is one of the few words German spells as
// English does. What the user typed and what the program computed (entries, displays, the
// loan list, the table of amort.txt) is data, the same in every language, and is not read.
#include "charts/charts_window.hpp"
#include "charts/compare_window.hpp"
#include "editors/extra_payments_window.hpp"
#include "editors/payment_table_window.hpp"
#include "fixtures/payment_table_user.hpp"
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "translation/program_translation.hpp"
#include "ui/bound_display.hpp"
#include "ui/help_window.hpp"
#include "viewer/amort_window.hpp"
#include "windows/about_window.hpp"
#include "windows/main_window_definition.hpp"
#include "windows/refinance_window.hpp"
#include "windows/restore_backup_window.hpp"
#include "windows/solve_window.hpp"

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <map>

using namespace quillon;
using namespace quillon::testing;

namespace {

// Where a text stands -> the text.
using Texts = std::map<QString, QString>;

// A widget's place: the names (or classes and places among their siblings) from its window
// down, the same in both runs since the windows are built alike.
QString placeOf(const QObject& object) {
    QStringList path;
    for (const QObject* at = &object; at != nullptr; at = at->parent()) {
        QString step = at->objectName();
        const bool isWindow = at->isWidgetType() && static_cast<const QWidget*>(at)->isWindow();
        if (step.isEmpty() && isWindow) {
            // A window is one of its kind; its place among its parent's children is not its own.
            step = QString::fromLatin1(at->metaObject()->className());
        } else if (step.isEmpty()) {
            const QObject* parent = at->parent();
            const int index =
                parent != nullptr
                    ? static_cast<int>(parent->children().indexOf(const_cast<QObject*>(at)))
                    : 0;
            step = QString::fromLatin1(at->metaObject()->className()) + QLatin1Char('#') +
                   QString::number(index);
        }
        path.prepend(step);
        if (isWindow) {
            break;
        }
    }
    return path.join(QLatin1Char('/'));
}

void keep(Texts& texts, const QString& place, const QString& text) {
    if (!text.trimmed().isEmpty()) {
        texts[place] = text;
    }
}

void readMenu(const QString& place, const QMenu& menu, Texts& texts) {
    keep(texts, place + QStringLiteral(":title"), menu.title());
    int n = 0;
    for (const QAction* action : menu.actions()) {
        const QString at = place + QStringLiteral(":item") + QString::number(n++);
        keep(texts, at, action->text());
        keep(texts, at + QStringLiteral(":tip"),
             action->toolTip() == action->text().remove('&') ? QString() : action->toolTip());
    }
}

void readChart(const QString& place, const QChart& chart, Texts& texts) {
    keep(texts, place + QStringLiteral(":chart"), chart.title());
    int n = 0;
    for (const QAbstractAxis* axis : chart.axes()) {
        keep(texts, place + QStringLiteral(":axis") + QString::number(n++), axis->titleText());
    }
    n = 0;
    for (const QAbstractSeries* series : chart.series()) {
        keep(texts, place + QStringLiteral(":series") + QString::number(n++), series->name());
        if (const auto* bars = qobject_cast<const QAbstractBarSeries*>(series)) {
            for (const QBarSet* set : bars->barSets()) {
                keep(texts, place + QStringLiteral(":bars") + QString::number(n++), set->label());
            }
        }
    }
}

// Every text `window` shows the user, at its place.
void readWindow(const QWidget& window, Texts& texts) {
    const QString root = placeOf(window);
    keep(texts, root + QStringLiteral(":title"), window.windowTitle());
    QList<const QWidget*> widgets{&window};
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        widgets << child;
    }
    for (const QWidget* widget : widgets) {
        const QString place = placeOf(*widget);
        keep(texts, place + QStringLiteral(":tip"), widget->toolTip());
        if (qobject_cast<const BoundDisplay*>(widget) != nullptr) {
            continue; // a figure, or a line the program computed
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            keep(texts, place, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            keep(texts, place, button->text());
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i) {
                keep(texts, place + QStringLiteral(":choice") + QString::number(i),
                     box->itemText(i));
            }
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            keep(texts, place + QStringLiteral(":placeholder"), edit->placeholderText());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            keep(texts, place, group->title());
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                keep(texts, place + QStringLiteral(":tab") + QString::number(i), tabs->tabText(i));
            }
        } else if (const auto* table = qobject_cast<const QTableWidget*>(widget)) {
            for (int r = 0; r < table->rowCount(); ++r) {
                if (const QTableWidgetItem* heading = table->verticalHeaderItem(r)) {
                    keep(texts, place + QStringLiteral(":row") + QString::number(r),
                         heading->text());
                }
                // The second loan's cells say how it differs from the first in words.
                if (const QTableWidgetItem* cell = table->item(r, 1)) {
                    keep(texts, place + QStringLiteral(":cell") + QString::number(r), cell->text());
                }
            }
        } else if (const auto* browser = qobject_cast<const QTextBrowser*>(widget)) {
            // The help: its first lines, the contents, stand for the document.
            keep(texts, place + QStringLiteral(":document"),
                 browser->document()->toPlainText().left(400));
        } else if (const auto* view = qobject_cast<const QChartView*>(widget)) {
            if (view->chart() != nullptr) {
                readChart(place, *view->chart(), texts);
            }
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
            int n = 0;
            for (const QAction* action : bar->actions()) {
                if (action->menu() != nullptr) {
                    readMenu(place + QStringLiteral(":menu") + QString::number(n++),
                             *action->menu(), texts);
                }
            }
        }
    }
}

// A file's bytes, written out in hexadecimal; empty for a file that cannot be read.
QString bytesOf(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QString();
}

// Opens the modal window `command` opens, reads it once it shows what it is for, and closes it.
template <typename Window>
void readModal(ProgramHarness& program, const char* command, Texts& texts,
               const std::function<bool(Window&)>& ready = {}) {
    bool read = false;
    program.modals().expect([&](QWidget& modal) {
        auto* window = qobject_cast<Window*>(&modal);
        if (window == nullptr || !window->isVisible() || (ready && !ready(*window))) {
            return false;
        }
        readWindow(*window, texts);
        read = true;
        QTimer::singleShot(0, window, &QWidget::close);
        return true;
    });
    program.window().action(command)->trigger();
    QTRY_VERIFY(read);
    QTRY_VERIFY(program.modals().allHandled());
    program.settle();
}

// The texts of every window, and of a refusal and the question before a portfolio is left.
void readEveryWindow(Texts& texts) {
    ProgramHarness program;
    if (!writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok()) {
        qFatal("the example portfolio could not be written");
    }
    MainWindow& window = program.start();
    // The loans' names are the user's data, the same in every language ("House (6.5)").
    for (const QString& row : program.rows()) {
        texts[QStringLiteral("loan:") + row.left(row.lastIndexOf(QStringLiteral(" (")))] = row;
    }
    // The lines the window words itself under each loan's results: what extra payments save,
    // when PMI ends, why a figure is missing.
    for (int row = 1; row <= static_cast<int>(program.rows().size()); ++row) {
        program.chooseRow(row);
        for (const char* line : {kSavingsLine, kPmiEndLine, kCalculationMessage}) {
            if (const auto* shown = program.control<QLabel>(line)) {
                keep(texts, QStringLiteral("row%1:%2").arg(row).arg(QLatin1String(line)),
                     shown->text());
            }
        }
    }
    program.chooseRow(1);
    readWindow(window, texts);

    readModal<AboutWindow>(program, "?HELPABOUT", texts);
    readModal<SolveWindow>(program, "?FILMSOLVE", texts);
    readModal<RefinanceWindow>(program, "?FILMREFINANCE", texts);
    readModal<RestoreBackupWindow>(program, "?FILERESTORE", texts);
    readModal<ChartsWindow>(program, "?CHARTSMENU", texts);
    // Two loans checked, so that the table of the comparison shows its rows.
    readModal<CompareWindow>(program, "?COMPAREMENU", texts, [](CompareWindow& compare) {
        auto* loans = compare.findChild<QListWidget*>();
        if (loans != nullptr && loans->count() >= 2 &&
            loans->item(1)->checkState() != Qt::Checked) {
            loans->item(0)->setCheckState(Qt::Checked);
            loans->item(1)->setCheckState(Qt::Checked);
        }
        const auto* table = compare.findChild<QTableWidget*>();
        return table != nullptr && table->rowCount() > 0;
    });
    readModal<AmortWindow>(program, "?AMORTWINDOWMENU", texts,
                           [](AmortWindow& viewer) { return !viewer.lines().isEmpty(); });
    // The table's file is kept by its bytes: they must not depend on the language.
    texts[QStringLiteral("file:amort.txt")] = bytesOf(program.folder() / "amort.txt");

    bool tableRead = false;
    program.modals().expect([&](QWidget& modal) {
        auto* table = qobject_cast<PaymentTableWindow*>(&modal);
        if (table == nullptr || !table->isVisible()) {
            return false;
        }
        table->setProperty("handled", true);
        readWindow(*table, texts);
        addExtraPayments(*table, [&texts](ExtraPaymentsWindow& rules) {
            readWindow(rules, texts);
            rules.reject();
        });
        tableRead = true;
        QTimer::singleShot(0, table, &QWidget::close);
        return true;
    });
    window.action("?PAYMENTBUTTONMENU")->trigger();
    QTRY_VERIFY(tableRead);
    QTRY_VERIFY(program.modals().allHandled());
    program.settle();

    window.action(kHelpContentsItem)->trigger();
    program.settle();
    HelpWindow* help = program.help().window();
    QVERIFY(help != nullptr);
    readWindow(*help, texts);
    texts[QStringLiteral("help:contents")] = help->browser().document()->toPlainText();
    help->close();

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // A refusal, and the question the unsaved change then asks before another file is opened.
    program.enter("?MOV:AUTHOR", QStringLiteral("many"));
    program.enter("?MOV:TITLE", QStringLiteral("Renamed"));
    program.messages().answer({button::cancel});
    window.action("?FILEOPEN")->trigger();
    program.settle();
    int n = 0;
    for (const Message& message : program.messages().shown()) {
        const QString at = QStringLiteral("message") + QString::number(n++);
        keep(texts, at + QStringLiteral(":title"), QString::fromStdString(message.title));
        keep(texts, at + QStringLiteral(":text"), QString::fromStdString(message.text));
    }
    program.stop();
}

// Texts that read the same in German: words German spells as English does, the names of the
// program and its maker, and web addresses.
bool sameInGerman(const QString& text) {
    static const QStringList kSame{QStringLiteral("OK"),
                                   QStringLiteral("&OK"),
                                   QStringLiteral("April"),
                                   QStringLiteral("August"),
                                   QStringLiteral("September"),
                                   QStringLiteral("November"),
                                   QStringLiteral("&Budget:"),
                                   QStringLiteral("Quillon"),
                                   QStringLiteral("Marrowind Software")};
    static const QRegularExpression kWords(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression kFileName(QStringLiteral("\\.(tvq|txt|csv|pdf|png)\\b"));
    return kSame.contains(text) || !kWords.match(text).hasMatch() || text.contains("://") ||
           kFileName.match(text).hasMatch() || text.startsWith(QStringLiteral("Quillon v"));
}

} // namespace

class GermanWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void noWindowLeavesATextUntranslated() {
        Texts english;
        readEveryWindow(english);
        ProgramTranslation german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(german.language(), QStringLiteral("de"));
        german.install();
        Texts translated;
        readEveryWindow(translated);

        // Both runs saw the same windows (each was read before it was closed); a text missing
        // from one run would hide whether it was translated.
        QStringList untranslated;
        QStringList missing;
        for (const auto& [place, text] : english) {
            if (place.startsWith(QStringLiteral("file:")) ||
                place.startsWith(QStringLiteral("help:")) ||
                place.startsWith(QStringLiteral("loan:"))) {
                continue; // compared below, or the user's own
            }
            const auto found = translated.find(place);
            if (found == translated.end()) {
                missing << place;
            } else if (found->second == text && !sameInGerman(text) &&
                       english.count(QStringLiteral("loan:") + text) == 0) {
                untranslated << place + QStringLiteral(": ") + text;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
        // The amortization table the German run wrote is the English run's, byte for byte.
        QVERIFY(!english.at(QStringLiteral("file:amort.txt")).isEmpty());
        QCOMPARE(translated.at(QStringLiteral("file:amort.txt")),
                 english.at(QStringLiteral("file:amort.txt")));
        // The example's loans show what their extra payments save and when their PMI ends.
        const auto shows = [&english](const char* line) {
            return std::any_of(english.begin(), english.end(), [line](const auto& entry) {
                return entry.first.endsWith(QLatin1String(line));
            });
        };
        QVERIFY(shows(kSavingsLine));
        QVERIFY(shows(kPmiEndLine));
        // The help is the German document, topic for topic.
        QVERIFY(english.at(QStringLiteral("help:contents"))
                    .contains(QStringLiteral("Getting started")));
        QVERIFY(translated.at(QStringLiteral("help:contents"))
                    .contains(QStringLiteral("Erste Schritte")));
        // A few places read as a German user reads them.
        QCOMPARE(translated.at(QStringLiteral("message0:title")),
                 QStringLiteral("Ungültige Eingabe"));
    }

    void qtsOwnDialogsSpeakTheLanguageToo() {
        ProgramTranslation german(QLocale(QLocale::German, QLocale::Germany));
        german.install();
        // The standard buttons of Qt's message boxes and dialogs come from Qt's catalogue.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Abbrechen"));
    }

    void englishNeedsNoCatalogue() {
        const ProgramTranslation english(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(english.language().isEmpty());
        const ProgramTranslation plain(QLocale::c());
        QVERIFY(plain.language().isEmpty());
    }
};

QTEST_MAIN(GermanWindowsTest)
#include "german_windows_test.moc"
