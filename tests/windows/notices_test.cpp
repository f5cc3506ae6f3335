// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run notice and the add hint: what the user reads in them, in which fonts, and that
// their OK button (or Enter) closes them.
#include "ui/window_form.hpp"
#include "windows/notices.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace quillon;

// The first two tests build a notice directly and read its controls without a modal loop; the last
// goes through pressAdd, which blocks until the notice is closed.
class NoticesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void theFirstRunNoticeTellsAboutNewfile() {
        NoticeWindow notice(Notice::newFileOpened, nullptr);
        QCOMPARE(notice.windowTitle(), QString("New File Opened"));
        QVERIFY(!notice.windowIcon().isNull());
        auto* heading = notice.form().control<QLabel>("?HEADING");
        QCOMPARE(heading->text(), QString("First Time User"));
        QVERIFY(heading->font().bold());
        QCOMPARE(heading->font().pointSize(), 14);
        QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(Qt::red));
        auto* text = notice.form().control<QLabel>("?TEXT");
        // Nine lines means eight line breaks in the label's text; an added or dropped break fails
        // here even if all the phrases below are still found.
        QCOMPARE(text->text().split('\n').size(), 9);
        QVERIFY(text->font().bold());
        QCOMPARE(text->font().pointSize(), 8);
        for (const char* said : {"Newfile.tvq", "Save Quillon File As ...", "File menu",
                                 "Open Quillon File ...", "last file you used"}) {
            QVERIFY2(text->text().contains(said), said);
        }
        QCOMPARE(notice.form().control<QAbstractButton>("?OK")->text(), QString("&OK"));
        // Everything the notice says fits in it.
        notice.show();
        // Read only after show(), when the controls have their final places.
        const QRect ok = notice.form().control("?OK")->geometry();
        for (QWidget* part : {static_cast<QWidget*>(heading), static_cast<QWidget*>(text)}) {
            // The room the text asks for, set at the label's actual position. It has to lie inside
            // the notice, clear of the OK button and within the label itself. The comparisons rely
            // on these controls sharing the notice's coordinates, that is, on being its direct
            // children.
            const QRect shown(part->pos(), part->sizeHint());
            QVERIFY(notice.rect().contains(shown));
            QVERIFY(!shown.intersects(ok));
            QVERIFY(part->geometry().contains(shown)); // not cut off
        }
    }

    void theAddHintSaysToPressAdd() {
        NoticeWindow hint(Notice::pressAdd, nullptr);
        QCOMPARE(hint.windowTitle(), QString("How to Add Book Entries"));
        QCOMPARE(hint.form().control<QLabel>("?TEXT")->text(),
                 QString("Please press ADD to enter a new Book."));
        QCOMPARE(hint.form().control<QAbstractButton>("?OK")->text(), QString("&OK"));
    }

    void okOrEnterClosesThem() {
        for (const bool enter : {false, true}) {
            bool closedByUser = false;
            // Has to be set before pressAdd, which does not return while the notice is open. The
            // timer fires inside the notice's own event loop and finds it as the active modal
            // widget.
            QTimer::singleShot(20, [&] {
                auto* notice = qobject_cast<NoticeWindow*>(QApplication::activeModalWidget());
                QVERIFY(notice != nullptr);
                closedByUser = true;
                if (enter) {
                    // Sent to the notice and not to its button, so Enter has to work without the
                    // button being clicked.
                    QTest::keyClick(notice, Qt::Key_Return);
                } else {
                    QTest::mouseClick(notice->form().control<QAbstractButton>("?OK"),
                                      Qt::LeftButton);
                }
            });
            pressAdd(nullptr);
            // Reaching this line means the notice has closed; the flag shows that the key or click
            // came first, and that pressAdd did not simply return at once.
            QVERIFY(closedByUser);
        }
    }
};

QTEST_MAIN(NoticesTest)
#include "notices_test.moc"
