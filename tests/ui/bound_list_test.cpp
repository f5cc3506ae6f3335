// SPDX-License-Identifier: GPL-3.0-or-later
// A list box over an in-memory list: its rows, the user's choice, the program's choice and
// the keys the owner asked for.
#include "ui/bound_list.hpp"
#include "ui/window_builder.hpp"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <vector>

using namespace quillon;

namespace {

// Checks a list box that fetches its rows from a vector through count and text callbacks.
// buildWindow turns the definition into controls in a dialog, and the list is then looked up under
// its ?FILMLIST name. Each test makes its own ListWindow, so it starts from the same three rows
// with nothing chosen. The tests drive the list by program calls and by simulated clicks and keys,
// then check its model, its choice, the signals caught by spies and the painted pixels.
WindowDef listWindow() {
    return WindowDef{.width = 120,
                     .height = 100,
                     .font = {.family = "MS Sans Serif", .points = 8},
                     .controls = {
                         {.kind = ControlKind::List,
                          .useName = "?FILMLIST",
                          .x = 5,
                          .y = 5,
                          .width = 110,
                          .height = 90},
                     }};
}

struct ListWindow {
    // Members initialise in this order, and the later ones need the earlier: the form is built
    // into the dialog, the list comes from the form, and the spy watches the form.
    std::vector<std::string> loans{"Cabin 5.250", "House 6.500", "Lot 7.000"};
    QDialog dialog;
    WindowForm* form = buildWindow(listWindow(), dialog);
    BoundList* list = form->list("?FILMLIST");
    QSignalSpy selected{form, &WindowForm::newSelection};

    ListWindow() {
        list->setSource({.count = [this] { return static_cast<int>(loans.size()); },
                         .text =
                             [this](int row) {
                                 // Rows count from 1 here: row 3 reads loans[2], and row 0 would
                                 // wrap to a huge index.
                                 return QString::fromStdString(
                                     loans[static_cast<std::size_t>(row - 1)]);
                             }});
        dialog.show();
    }
    // Takes a row counted from 1, while the model counts from 0. The rectangle is in viewport
    // coordinates, so clicks must go to the viewport.
    QRect rowRect(int row) const { return list->visualRect(list->model()->index(row - 1, 0)); }
};

} // namespace

class BoundListTest : public QObject {
    Q_OBJECT

private slots:
    void showsOneRowPerEntry() {
        ListWindow w;
        QCOMPARE(w.list->model()->rowCount(), 3);
        QCOMPARE(w.list->model()->index(1, 0).data().toString(), QString("House 6.500"));
        w.loans.push_back("Barn 4.000");
        w.list->reload();
        QCOMPARE(w.list->model()->rowCount(), 4);
        // 0 means no row is chosen.
        QCOMPARE(w.list->choice(), 0);
    }

    void theUsersChoiceIsReportedTheProgramsIsNot() {
        ListWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.list->setChoice(1);
        QCOMPARE(w.list->choice(), 1);
        QCOMPARE(w.selected.count(), 0);
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.rowRect(3).center());
        QCOMPARE(w.list->choice(), 3);
        QCOMPARE(w.selected.count(), 1);
        QCOMPARE(w.selected.at(0).at(0).toString(), QString("?FILMLIST"));
        QTest::keyClick(w.list, Qt::Key_Up);
        QCOMPARE(w.list->choice(), 2);
        QCOMPARE(w.selected.count(), 2);
    }

    void alertKeysGoToTheOwner() {
        ListWindow w;
        w.form->alertKey("?FILMLIST", Qt::Key_Insert);
        w.form->alertKey("?FILMLIST", Qt::Key_Delete);
        QSignalSpy keys(w.form, &WindowForm::alertKeyPressed);
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.list->setChoice(2);
        QTest::keyClick(w.list, Qt::Key_Insert);
        QTest::keyClick(w.list, Qt::Key_Delete);
        QTest::keyClick(w.list, Qt::Key_Down); // not an alert key: the list moves
        QCOMPARE(keys.count(), 2);
        QCOMPARE(keys.at(0).at(1).toInt(), int(Qt::Key_Insert));
        QCOMPARE(keys.at(1).at(1).toInt(), int(Qt::Key_Delete));
        // Insert and Delete left the choice at 2; only Down moved it.
        QCOMPARE(w.list->choice(), 3);
    }

    void rowsAreIndentedByTwoCharacters() {
        ListWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.dialog));
        const QImage shot = w.list->viewport()->grab().toImage();
        const QRect row = w.rowRect(2);
        const int indent = 2 * QFontMetrics(w.list->font()).averageCharWidth();
        const QColor background = shot.pixelColor(row.right() - 1, row.center().y());
        int firstInk = -1;
        // Scans column by column from the left, so the first pixel unlike the background is the
        // text's left edge; firstInk stays -1 if nothing is drawn.
        for (int x = row.left(); x < row.right() && firstInk < 0; ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                if (shot.pixelColor(x, y) != background) {
                    firstInk = x;
                    break;
                }
            }
        }
        // With an average width of 6 and a row starting at 0, the ink must begin at 12 to 17.
        QVERIFY(firstInk >= row.left() + indent);
        QVERIFY(firstInk < row.left() + indent + QFontMetrics(w.list->font()).averageCharWidth());
    }
};

QTEST_MAIN(BoundListTest)
#include "bound_list_test.moc"
