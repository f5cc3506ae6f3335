// SPDX-License-Identifier: GPL-3.0-or-later
// Window placement kept in a profile file, on real windows: what the file holds after a window
// closes, and where and how large the window is when it reopens, over many reopenings.
#include "fixtures/temporary_config_home.hpp"
#include "store/profile_file.hpp"
#include "ui/dialog_units.hpp"
#include "ui/window_placement.hpp"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

using namespace quillon;

namespace {

// Section most tests save to and restore from. The name "otherwindow" is used beside it where a
// test needs a second window sharing the file.
constexpr const char* section = "amortwindow";
constexpr const char* iniFile = "tolva10.INI";

// The viewer's designed size in dialog units.
constexpr int designedWidth = 352;
// The tests compare the stored size with the literals "352" and "235", so a change to either
// dimension has to be made there too.
constexpr int designedHeight = 235;

// The fallback text is something no save writes, so a missing key shows up in a failed comparison
// as itself and isn't mistaken for an empty or zero value.
std::string stored(const char* key) {
    return profileValue(iniFile, section, key, "<none>");
}

// Takes the values as raw text, not numbers, so a test can plant what a save would not produce,
// such as "abc", "0.9" or an empty left edge.
void store(const char* x, const char* y, const char* width, const char* height,
           const char* maximize) {
    setProfileValue(iniFile, section, "XPosit", x);
    setProfileValue(iniFile, section, "YPosit", y);
    setProfileValue(iniFile, section, "Width", width);
    setProfileValue(iniFile, section, "Height", height);
    setProfileValue(iniFile, section, "Maximize", maximize);
}

// A window as the viewer makes it: its font, its designed size, placed by the system.
std::unique_ptr<QDialog> makeWindow(int pointSize = 9) {
    auto window = std::make_unique<QDialog>();
    window->setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize));
    // The pixel size of a dialog unit follows from the font, so the font must be set before the
    // units are built from it. Swapping the two steps would size the window for the default font.
    const DialogUnits units(window->font());
    window->resize(units.toPixelsX(designedWidth), units.toPixelsY(designedHeight));
    return window;
}

// The window system maps a window some time after show() returns. The frame's position and the
// window states are only worth reading once the window is exposed.
void showAndWait(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The frame's corner and the client size: what the user sees of a window's placement.
struct Seen {
    // The pair matches what QWidget::move() and resize() take: move() sets the corner of the
    // frame, resize() the area inside it. Comparing pos() with a size that included the frame
    // would mix the two.
    QPoint frame;
    QSize size;
    bool operator==(const Seen&) const = default;
};

Seen seen(const QWidget& window) {
    return {window.frameGeometry().topLeft(), window.size()};
}

// QCOMPARE finds this overload through the argument's type and prints its text when two placements
// differ. The string is allocated on the heap and QCOMPARE frees it, so it must come from
// QTest::toString.
char* toString(const Seen& s) {
    return QTest::toString(QStringLiteral("frame (%1, %2) size %3x%4")
                               .arg(s.frame.x())
                               .arg(s.frame.y())
                               .arg(s.size.width())
                               .arg(s.size.height()));
}

// Counts the times a file of a folder is put in place whole, as profile files are written:
// linked in under its name or renamed onto it. The kernel queues an event before the call that
// caused it returns.
class FileWrites {
public:
    // The non-blocking descriptor is what ends the loop in take(): with the queue empty, read()
    // fails at once where it would otherwise wait for the next event.
    explicit FileWrites(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // A watch can't be put on a folder that doesn't exist, and a test may start counting
        // before the first profile write has made it. Writing into an existing file in place
        // raises neither of the two events watched for.
        std::filesystem::create_directories(folder);
        ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    // Closing the descriptor also removes its watch and drops events still queued.
    ~FileWrites() { ::close(fd_); }
    // A copy would hold the same descriptor and close it a second time.
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // Writes of `name` since the last call.
    int take(const std::string& name) {
        int writes = 0;
        // Events are read in place, so the buffer needs their alignment. Its size holds 64 events
        // with the longest possible name; read() returns whole events and fails if not even the
        // next one fits.
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        ssize_t length = 0;
        // Drains the queue completely, events for other names included, so the next call counts
        // from here. Temporary files created under another name are consumed without being
        // counted.
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event with len 0 carries no name, so len is tested before the name is read.
                // The name ends in a null byte, which lets it be compared as a C string.
                writes += event->len > 0 && name == event->name ? 1 : 0;
                // The length includes the padding after the name, so the step must use len and not
                // the length of the text. For "tolva10.INI", 11 characters and a null byte are
                // padded to 16, which with the 16-byte header makes a step of 32.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return writes;
    }

private:
    int fd_;
};

} // namespace

// Each test plays sessions of the program: a window is made, restored from the file, shown, saved
// and destroyed. A reopening is a new dialog, so what it knows of the earlier one comes from the
// profile file alone. Qt Test runs init() and cleanup() around each test function, and around each
// data row of one.
class WindowPlacementTest : public QObject {
    Q_OBJECT

    std::unique_ptr<quillon::testing::TemporaryConfigHome> home;

    // Gives the whole file, so that comparing two results also catches changed key order, extra
    // keys and other sections. A file that can't be opened reads as an empty string.
    QString fileText() const {
        QFile file(QString::fromStdString((home->profileFolder() / iniFile).string()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void init() { home = std::make_unique<quillon::testing::TemporaryConfigHome>(); }
    // Destroys the old home before the next init() builds one. Without this the assignment there
    // would construct the new home while the old one still existed.
    void cleanup() { home.reset(); }

    void firstUseOpensAsDesignedAndWritesTheFiveKeys() {
        auto window = makeWindow();
        const QSize designed = window->size();
        iniRestoreWindow(*window, section, iniFile);
        QCOMPARE(window->size(), designed);
        // Qt sets this attribute when move() is called on a window. Unset, it shows that restoring
        // with nothing stored chose no position and left that to the window system.
        QVERIFY(!window->testAttribute(Qt::WA_Moved));
        // Moved after the restore, so the save has a known frame corner to store whatever place
        // the system would have picked.
        window->move(101, 57);
        showAndWait(*window);

        iniSaveWindow(*window, section, iniFile);
        const DialogUnits units(window->font());
        QCOMPARE(stored("Maximize"), std::string("No"));
        // Positions are stored in dialog units of the window's own font, so the expected text is
        // converted the same way from the pixels given to move().
        QCOMPARE(stored("XPosit"), std::to_string(units.fromPixelsX(101)));
        QCOMPARE(stored("YPosit"), std::to_string(units.fromPixelsY(57)));
        QCOMPARE(stored("Width"), std::string("352"));
        QCOMPARE(stored("Height"), std::string("235"));
        const QString text = fileText();
        // The section header comes first and five equals signs mean five keys, so a save that
        // added a sixth key or a second section would fail here.
        QVERIFY2(text.startsWith(QStringLiteral("[amortwindow]\n")), qPrintable(text));
        QCOMPARE(text.count(QLatin1Char('=')), 5);
        QVERIFY(text.contains(QStringLiteral("\nWidth=352\n")));
        QVERIFY(text.contains(QStringLiteral("\nHeight=235\n")));
    }

    void aSaveWritesTheProfileFileOnce() {
        FileWrites writes(home->profileFolder());
        setProfileValue(iniFile, "otherwindow", "Width", "100");
        // Shows that the counter sees exactly one event for one write, and empties the queue
        // before the first save. It also leaves a foreign section that the saves have to preserve.
        QCOMPARE(writes.take(iniFile), 1);
        for (const bool maximized : {false, true}) {
            auto window = makeWindow();
            showAndWait(*window);
            if (maximized) {
                window->showMaximized();
                QTRY_VERIFY(window->isMaximized());
            }
            // The five keys have to reach the file in one replacement, in both window states, so a
            // reader can't find half a placement. The width stays 352 when maximised because the
            // normal size is stored.
            iniSaveWindow(*window, section, iniFile);
            QCOMPARE(writes.take(iniFile), 1);
            QCOMPARE(stored("Maximize"), std::string(maximized ? "Yes" : "No"));
            QCOMPARE(stored("Width"), std::string("352"));
        }
        QCOMPARE(profileValue(iniFile, "otherwindow", "Width"), std::string("100"));
    }

    void reopeningManyTimesNeverMovesOrResizes_data() {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QPoint>("framePosition");
        QTest::addColumn<QSize>("userSize");
        // A default QSize is invalid, and the test takes that to mean the designed size is left
        // alone. The font sizes vary between rows because they change how many pixels a unit has,
        // and with it the rounding.
        QTest::newRow("designed size, 9 pt") << 9 << QPoint(123, 77) << QSize();
        QTest::newRow("resized by the user, 9 pt") << 9 << QPoint(31, 203) << QSize(603, 401);
        QTest::newRow("resized, 8 pt") << 8 << QPoint(250, 13) << QSize(517, 333);
        QTest::newRow("resized, 11 pt") << 11 << QPoint(7, 9) << QSize(611, 457);
        QTest::newRow("resized, 14 pt") << 14 << QPoint(45, 66) << QSize(701, 599);
        // At 500 pixels wide, a window at -97 still has about 403 pixels to the right of x = 0, so
        // it must stay where the user put it.
        QTest::newRow("left of the screen") << 10 << QPoint(-97, 40) << QSize(500, 300);
    }

    void reopeningManyTimesNeverMovesOrResizes() {
        QFETCH(int, pointSize);
        QFETCH(QPoint, framePosition);
        QFETCH(QSize, userSize);
        {
            auto first = makeWindow(pointSize);
            if (userSize.isValid()) {
                first->resize(userSize);
            }
            first->move(framePosition);
            showAndWait(*first);
            // The pixel position and size are rounded to whole dialog units here. The later rounds
            // start from the rounded values.
            iniSaveWindow(*first, section, iniFile);
        }
        const QString fileAfterFirstClose = fileText();
        std::optional<Seen> reopened;
        // A conversion that lost a little in each direction would be within tolerance once but add
        // up over twelve rounds. That is why rounds after the first are compared exactly with it
        // and not with the starting pixels.
        for (int round = 0; round < 12; ++round) {
            auto window = makeWindow(pointSize);
            iniRestoreWindow(*window, section, iniFile);
            showAndWait(*window);
            if (!reopened) {
                reopened = seen(*window);
                // Whole dialog units put the window within one unit of where it was.
                const DialogUnits units(window->font());
                const QSize before = userSize.isValid() ? userSize : makeWindow(pointSize)->size();
                QVERIFY(std::abs(reopened->frame.x() - framePosition.x()) <= units.toPixelsX(1));
                QVERIFY(std::abs(reopened->frame.y() - framePosition.y()) <= units.toPixelsY(1));
                QVERIFY(std::abs(reopened->size.width() - before.width()) <= units.toPixelsX(1));
                QVERIFY(std::abs(reopened->size.height() - before.height()) <= units.toPixelsY(1));
                if (!userSize.isValid()) {
                    // The designed size was itself computed from whole units, so converting it to
                    // units and back has to give the same pixels, with no tolerance.
                    QCOMPARE(reopened->size, before);
                }
            }
            QCOMPARE(seen(*window), *reopened);
            iniSaveWindow(*window, section, iniFile);
            // Saving an untouched window must reproduce the file character for character.
            QCOMPARE(fileText(), fileAfterFirstClose);
        }
    }

    void aMaximisedWindowKeepsItsNormalPlacementAndReopensMaximised() {
        QPoint normalFrame;
        QSize normalSize;
        {
            auto window = makeWindow();
            window->move(140, 90);
            showAndWait(*window);
            // Read while the window is still normal, since frameGeometry() describes the maximised
            // frame afterwards.
            normalFrame = window->frameGeometry().topLeft();
            normalSize = window->size();
            window->showMaximized();
            QTRY_VERIFY(window->isMaximized());
            // The state flag can change before the new size arrives. Waiting for the size makes
            // sure the save runs while the window really has its maximised geometry, which must
            // not be what gets stored.
            QTRY_VERIFY(window->size() != normalSize);
            iniSaveWindow(*window, section, iniFile);
        }
        const DialogUnits units(makeWindow()->font());
        QCOMPARE(stored("Maximize"), std::string("Yes"));
        QCOMPARE(stored("XPosit"), std::to_string(units.fromPixelsX(normalFrame.x())));
        QCOMPARE(stored("YPosit"), std::to_string(units.fromPixelsY(normalFrame.y())));
        QCOMPARE(stored("Width"), std::string("352"));
        QCOMPARE(stored("Height"), std::string("235"));
        const QString fileAfterFirstClose = fileText();

        // Reopened maximised and closed so, again and again: the normal placement stays.
        for (int round = 0; round < 5; ++round) {
            auto window = makeWindow();
            iniRestoreWindow(*window, section, iniFile);
            showAndWait(*window);
            QVERIFY(window->isMaximized());
            iniSaveWindow(*window, section, iniFile);
            QCOMPARE(fileText(), fileAfterFirstClose);
        }

        // Taken out of the maximised state the window stands where it stood before.
        auto window = makeWindow();
        iniRestoreWindow(*window, section, iniFile);
        showAndWait(*window);
        window->showNormal();
        QTRY_VERIFY(!window->isMaximized());
        // The expected corner is 140, 90 taken to whole units and back, as the file holds no finer
        // position. The size is compared exactly because it is the designed one. Leaving the
        // maximised state takes the window system a moment, hence the retry.
        QTRY_COMPARE(seen(*window), (Seen{QPoint(units.toPixelsX(units.fromPixelsX(140)),
                                                 units.toPixelsY(units.fromPixelsY(90))),
                                          normalSize}));
    }

    void aWindowMovedWhileNormalThenMaximisedStoresItsNewPlace() {
        // Starts from a maximised window whose normal placement came from the file, so a save that
        // repeated the restored 40, 30 would be caught.
        store("40", "30", "352", "235", "Yes");
        auto window = makeWindow();
        iniRestoreWindow(*window, section, iniFile);
        showAndWait(*window);
        window->showNormal();
        QTRY_VERIFY(!window->isMaximized());
        window->move(200, 150);
        // The move must have arrived before the window is maximised, or the normal geometry
        // remembered for it could still be the old one.
        QTRY_COMPARE(window->frameGeometry().topLeft(), QPoint(200, 150));
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        iniSaveWindow(*window, section, iniFile);
        const DialogUnits units(window->font());
        QCOMPARE(stored("Maximize"), std::string("Yes"));
        QCOMPARE(stored("XPosit"), std::to_string(units.fromPixelsX(200)));
        QCOMPARE(stored("YPosit"), std::to_string(units.fromPixelsY(150)));
    }

    void aMinimisedWindowWritesNothing() {
        {
            auto window = makeWindow();
            showAndWait(*window);
            window->showMinimized();
            QTRY_VERIFY(window->isMinimized());
            iniSaveWindow(*window, section, iniFile);
        }
        // With no file beforehand, saving a minimised window must not even create one.
        QVERIFY(!QFile::exists(QString::fromStdString((home->profileFolder() / iniFile).string())));

        store("40", "30", "300", "200", "No");
        const QString before = fileText();
        auto window = makeWindow();
        // The window differs from the stored placement in position and size, so a write of its
        // geometry would change the file text compared below.
        window->move(300, 300);
        showAndWait(*window);
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        iniSaveWindow(*window, section, iniFile);
        QCOMPARE(fileText(), before);
    }

    // "placed" says whether the stored position and size are applied, "maximized" whether the
    // window opens maximised; the two are decided separately. The height is 200 in all rows.
    void storedValuesThatCountAsNotStored_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("maximize");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("maximized");
        // A left edge that reads as 0 makes the whole section count as not stored, so "Yes" has no
        // effect. Empty text, "abc" and "0.9", which drops to 0, end the same way.
        QTest::newRow("left edge 0, not even maximised") << "0"
                                                         << "30"
                                                         << "300"
                                                         << "Yes" << false << false;
        QTest::newRow("left edge empty") << ""
                                         << "30"
                                         << "300"
                                         << "Yes" << false << false;
        QTest::newRow("left edge not a number") << "abc"
                                                << "30"
                                                << "300"
                                                << "Yes" << false << false;
        QTest::newRow("left edge a fraction of one") << "0.9"
                                                     << "30"
                                                     << "300"
                                                     << "Yes" << false << false;
        // A top edge or width of 0 discards the placement but not the state: with a usable left
        // edge, "Yes" still maximises the window.
        QTest::newRow("top edge 0: maximised only") << "40"
                                                    << "0"
                                                    << "300"
                                                    << "Yes" << false << true;
        QTest::newRow("width 0: maximised only") << "40"
                                                 << "30"
                                                 << "0"
                                                 << "Yes" << false << true;
        QTest::newRow("negative width") << "40"
                                        << "30"
                                        << "-300"
                                        << "No" << false << false;
        QTest::newRow("maximize is case-sensitive") << "40"
                                                    << "30"
                                                    << "300"
                                                    << "yes" << true << false;
        QTest::newRow("everything stored") << "40"
                                           << "30"
                                           << "300"
                                           << "No" << true << false;
        // Reads as 40, 30 and 300, the spaces around the number being ignored, and so expects the
        // same result as the row above.
        QTest::newRow("fractions are dropped") << "40.9"
                                               << " 30.2 "
                                               << "300.7"
                                               << "No" << true << false;
    }

    void storedValuesThatCountAsNotStored() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, width);
        QFETCH(QString, maximize);
        QFETCH(bool, placed);
        QFETCH(bool, maximized);
        // The temporary byte arrays live until the call ends, which is long enough because the
        // pointers are used only within it.
        store(x.toUtf8().constData(), y.toUtf8().constData(), width.toUtf8().constData(), "200",
              maximize.toUtf8().constData());
        auto window = makeWindow();
        // Gives the window a known place that differs from the stored 40, 30, so a restore that
        // leaves it alone can be told from one that applies the file.
        window->move(60, 70);
        const Seen designed = seen(*window);
        iniRestoreWindow(*window, section, iniFile);
        showAndWait(*window);
        QCOMPARE(window->isMaximized(), maximized);
        // A maximised window's geometry depends on the screen, so for those rows the state alone
        // is checked.
        if (!maximized) {
            const DialogUnits units(window->font());
            const Seen expected = placed ? Seen{QPoint(units.toPixelsX(40), units.toPixelsY(30)),
                                                QSize(units.toPixelsX(300), units.toPixelsY(200))}
                                         : designed;
            QCOMPARE(seen(*window), expected);
        }
    }

    void aWindowClosedAtTheLeftEdgeReopensAsDesigned() {
        {
            auto window = makeWindow();
            window->resize(500, 300);
            // Pixel 0 is also unit 0, which a restore takes for no stored placement. The size of
            // 500 x 300 and the maximised state saved with it are therefore ignored on reopening.
            window->move(0, 100);
            showAndWait(*window);
            window->showMaximized();
            QTRY_VERIFY(window->isMaximized());
            iniSaveWindow(*window, section, iniFile);
        }
        QCOMPARE(stored("XPosit"), std::string("0"));
        auto window = makeWindow();
        const QSize designed = window->size();
        iniRestoreWindow(*window, section, iniFile);
        showAndWait(*window);
        QVERIFY(!window->isMaximized());
        QCOMPARE(window->size(), designed);
    }

    void aWindowThatCannotBeResizedKeepsItsSize() {
        store("40", "30", "500", "400", "No");
        auto window = makeWindow();
        // Makes the minimum and maximum size equal. The stored 500 x 400 must then be passed over
        // while the stored position is still applied.
        window->setFixedSize(window->size());
        const QSize designed = window->size();
        iniRestoreWindow(*window, section, iniFile);
        showAndWait(*window);
        const DialogUnits units(window->font());
        QCOMPARE(seen(*window), (Seen{QPoint(units.toPixelsX(40), units.toPixelsY(30)), designed}));
    }

    void aPlacementOffEveryScreenComesBackOntoThePrimaryScreen() {
        store("20000", "-15000", "300", "200", "No");
        auto window = makeWindow();
        iniRestoreWindow(*window, section, iniFile);
        showAndWait(*window);
        const DialogUnits units(window->font());
        // Only the position is corrected: a window of this size fits the screen, so it keeps its
        // stored width and height.
        QCOMPARE(window->size(), QSize(units.toPixelsX(300), units.toPixelsY(200)));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(window->frameGeometry()));
    }

    // A placement no screen holds (written by hand, or kept from a far larger desktop) makes
    // no window larger than the screen's available area, and puts it wholly inside that area;
    // what the close writes back is the placement as kept, so the next opening is the same.
    void aPlacementLargerThanTheScreenIsKeptOnItAndWrittenBackSo_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("maximize");
        // At the limit of int, even adding a left edge to a width no longer fits in an int, so
        // these rows exercise the arithmetic as well as the placement.
        const QString most = QString::number(INT_MAX);
        QTest::newRow("2147483647 everywhere") << most << most << most << most << "No";
        QTest::newRow("maximised over it") << most << most << most << most << "Yes";
        QTest::newRow("far off to the top left") << "-2147483647"
                                                 << "-2147483647" << most << most << "No";
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const DialogUnits units(makeWindow()->font());
        // On an available area 1920 pixels wide starting at 0, this asks for a left edge near 959
        // and a width near 3840, after rounding to units. The corner is on the screen and only the
        // extent is too large.
        QTest::newRow("twice the screen, from its middle")
            << QString::number(units.fromPixelsX(available.center().x()))
            << QString::number(units.fromPixelsY(available.center().y()))
            << QString::number(units.fromPixelsX(2 * available.width()))
            << QString::number(units.fromPixelsY(2 * available.height())) << "No";
    }

    void aPlacementLargerThanTheScreenIsKeptOnItAndWrittenBackSo() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, maximize);
        store(x.toUtf8().constData(), y.toUtf8().constData(), width.toUtf8().constData(),
              height.toUtf8().constData(), maximize.toUtf8().constData());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const auto kept = [&](const QRect& frame) {
            return QStringLiteral("%1,%2 %3x%4 inside %5x%6")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height())
                .arg(available.width())
                .arg(available.height());
        };
        // The first opening keeps the placement on screen and its close writes that back;
        // after that the openings settle (a window kept at the area's left or top edge 0 opens
        // as designed, as any window closed there does, and whole dialog units take a round to
        // settle) and every later opening and close is the same.
        QString settledFile;
        std::optional<Seen> settled;
        for (int round = 0; round < 5; ++round) {
            auto window = makeWindow();
            iniRestoreWindow(*window, section, iniFile);
            showAndWait(*window);
            if (round == 0) {
                // Checked in the first round only, because a left edge written back as 0 makes the
                // next opening ignore the stored state as well.
                QCOMPARE(window->isMaximized(), maximize == "Yes");
            }
            // Kept again once the frame is known, which comes as the window is shown.
            const auto normal = [&window] {
                // For a maximised window the question is where it would stand when normal, and
                // frameGeometry() would give the maximised frame instead.
                return window->isMaximized() ? window->normalGeometry() : window->frameGeometry();
            };
            QTRY_VERIFY2(available.contains(normal()), qPrintable(kept(normal())));
            iniSaveWindow(*window, section, iniFile);
            const DialogUnits units(window->font());
            // The conversion throws if the key is missing, since stored() then returns text that
            // isn't a number. The limits show that the close wrote the reduced placement and not
            // the huge one it was given.
            QVERIFY(std::stoi(stored("Width")) <= units.fromPixelsX(available.width()));
            QVERIFY(std::stoi(stored("Height")) <= units.fromPixelsY(available.height()));
            QVERIFY(std::abs(std::stoi(stored("XPosit"))) <= units.fromPixelsX(available.right()));
            QVERIFY(std::abs(std::stoi(stored("YPosit"))) <= units.fromPixelsY(available.bottom()));
            // Rounds 0 and 1 may still differ, round 2 sets the reference, and rounds 3 and 4 must
            // match it in both geometry and file text.
            if (round == 2) {
                settled = seen(*window);
                settledFile = fileText();
            } else if (round > 2) {
                QCOMPARE(seen(*window), *settled);
                QCOMPARE(fileText(), settledFile);
            }
        }
    }

    // A window that fits the screen is moved only as far as it takes to keep its title bar in
    // reach: its top edge inside the available area, and a piece of it as wide as the bar is
    // high on the area. Without a window manager's frame the bar counts as 16 pixels high.
    void aTitleBarOutOfReachIsBroughtBackWithinReach() {
        constexpr int bar = 16;
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        auto probe = makeWindow();
        const DialogUnits units(probe->font());
        const int width = units.toPixelsX(300);
        const int height = units.toPixelsY(200);
        // Each function maps the requested corner to the expected one and changes just the
        // coordinate that is out of reach. On an area of 1920 x 1080 at 0, 0, the lowest top edge
        // is 1079 + 1 - 16 = 1064, the rightmost left edge 1904, and the leftmost 16 - width,
        // which leaves 16 pixels showing.
        const struct {
            const char* what;
            QPoint wanted; // the frame's corner, in pixels; made whole dialog units below
            std::function<QPoint(QPoint)> expected;
        } cases[] = {
            {"above the top",
             {a.left() + 100, a.top() - 300},
             [&](QPoint p) { return QPoint(p.x(), a.top()); }},
            {"all but a sliver below the bottom",
             {a.left() + 100, a.bottom() - 3},
             [&](QPoint p) { return QPoint(p.x(), a.bottom() + 1 - bar); }},
            {"all but a sliver off the left",
             {a.left() + 5 - width, a.top() + 50},
             [&](QPoint p) { return QPoint(a.left() + bar - width, p.y()); }},
            {"all but a sliver off the right",
             {a.right() - 3, a.top() + 50},
             [&](QPoint p) { return QPoint(a.right() + 1 - bar, p.y()); }},
            {"half off the left, the bar in reach",
             {a.left() - width / 2, a.top() + 50},
             [](QPoint p) { return p; }},
            {"half off the bottom, the bar in reach",
             {a.left() + 40, a.bottom() - height / 2},
             [](QPoint p) { return p; }},
        };
        for (const auto& c : cases) {
            const int x = units.fromPixelsX(c.wanted.x());
            const int y = units.fromPixelsY(c.wanted.y());
            // A coordinate that rounded to 0 would count as not stored, and the case would then
            // test nothing about reach.
            QVERIFY2(x != 0 && y != 0, c.what);
            store(std::to_string(x).c_str(), std::to_string(y).c_str(), "300", "200", "No");
            auto window = makeWindow();
            iniRestoreWindow(*window, section, iniFile);
            showAndWait(*window);
            // The corner as the file can express it, before any correction. Using the wanted
            // pixels instead would fail by the rounding to whole units.
            const QPoint placed(units.toPixelsX(x), units.toPixelsY(y));
            const Seen now = seen(*window);
            QVERIFY2(now == (Seen{c.expected(placed), QSize(width, height)}),
                     qPrintable(QStringLiteral("%1: frame at %2, %3, %4 x %5, placed at %6, %7")
                                    .arg(QString::fromLatin1(c.what))
                                    .arg(now.frame.x())
                                    .arg(now.frame.y())
                                    .arg(now.size.width())
                                    .arg(now.size.height())
                                    .arg(placed.x())
                                    .arg(placed.y())));
        }
    }

    void aPlacementPartlyOnAScreenIsAppliedUnchanged() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        auto probe = makeWindow();
        const DialogUnits units(probe->font());
        // The frame's left edge a few pixels inside the screen's right edge.
        const int x = units.fromPixelsX(screen.right() - 20);
        // Before rounding, 21 pixel columns of the window are on the screen, from right - 20 to
        // right. That is more than the 16 needed to reach a title bar, so no correction is due.
        store(std::to_string(x).c_str(), "30", "300", "200", "No");
        auto window = makeWindow();
        iniRestoreWindow(*window, section, iniFile);
        showAndWait(*window);
        QCOMPARE(window->frameGeometry().topLeft(),
                 QPoint(units.toPixelsX(x), units.toPixelsY(30)));
    }

    void restoringAWindowAlreadyShownPlacesItToo() {
        store("40", "30", "300", "200", "No");
        auto window = makeWindow();
        // Shown before the restore, unlike in the other tests. Moving a visible window goes
        // through the window system, so the result is awaited.
        showAndWait(*window);
        iniRestoreWindow(*window, section, iniFile);
        const DialogUnits units(window->font());
        QTRY_COMPARE(seen(*window), (Seen{QPoint(units.toPixelsX(40), units.toPixelsY(30)),
                                          QSize(units.toPixelsX(300), units.toPixelsY(200))}));
    }

    void withoutWindowPositionsSizeAndMaximisedStateAreStillKept() {
        {
            auto window = makeWindow();
            window->resize(640, 420);
            showAndWait(*window);
            iniSaveWindow(*window, section, iniFile, WindowPositioning::unavailable);
        }
        const DialogUnits units(makeWindow()->font());
        // With no position to be had and none stored, 1 is written. A 0 would make the next
        // restore discard the size too, and for the left edge the maximised state as well.
        QCOMPARE(stored("XPosit"), std::string("1"));
        QCOMPARE(stored("YPosit"), std::string("1"));
        QCOMPARE(stored("Width"), std::to_string(units.fromPixelsX(640)));
        QCOMPARE(stored("Maximize"), std::string("No"));

        // A position stored where positions exist is kept for that session's next run.
        setProfileValue(iniFile, section, "XPosit", "40");
        setProfileValue(iniFile, section, "YPosit", "30");
        setProfileValue(iniFile, section, "Maximize", "Yes");
        auto window = makeWindow();
        // A marker position: the restore must leave it alone here although 40, 30 is stored.
        window->move(90, 80);
        iniRestoreWindow(*window, section, iniFile, WindowPositioning::unavailable);
        QCOMPARE(window->pos(), QPoint(90, 80));
        // Checked before the window is shown. The restore has already asked for the maximised
        // state, so the stored size is to be found in the normal geometry.
        QCOMPARE(window->normalGeometry().size(), QSize(units.toPixelsX(units.fromPixelsX(640)),
                                                        units.toPixelsY(units.fromPixelsY(420))));
        showAndWait(*window);
        QVERIFY(window->isMaximized());
        iniSaveWindow(*window, section, iniFile, WindowPositioning::unavailable);
        // The stored position survives the save: it is replaced neither by 1 nor by the window's
        // own 90, 80. The width is still the normal one although the window is maximised.
        QCOMPARE(stored("XPosit"), std::string("40"));
        QCOMPARE(stored("YPosit"), std::string("30"));
        QCOMPARE(stored("Width"), std::to_string(units.fromPixelsX(640)));
    }

    void eachWindowHasItsOwnSection() {
        auto viewer = makeWindow();
        viewer->move(100, 100);
        showAndWait(*viewer);
        iniSaveWindow(*viewer, section, iniFile);
        auto other = makeWindow();
        other->resize(400, 300);
        other->move(200, 50);
        showAndWait(*other);
        iniSaveWindow(*other, "otherwindow", iniFile);
        // Read after the second window's save, to show that writing one section leaves the other's
        // values alone.
        QCOMPARE(stored("Width"), std::string("352"));
        const DialogUnits units(other->font());
        QCOMPARE(profileValue(iniFile, "otherwindow", "Width"),
                 std::to_string(units.fromPixelsX(400)));
    }
};

// Supplies a main() that creates the QApplication and runs the private slots as tests. The
// generated moc file is included because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
