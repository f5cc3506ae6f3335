// The report viewer (see amort_window.hpp).
#include "report/viewer/amort_window.hpp"

#include "platform/dialog_units.hpp"
#include "platform/message_box.hpp"
#include "platform/report_printer.hpp"
#include "report/viewer/progress_window.hpp"
#include "report/viewer/slice_loader.hpp"
#include "support/standard_warning.hpp"
#include "support/windows/window_placement.hpp"

#include <QEvent>
#include <QIcon>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QTimer>

namespace quillon {

namespace {

// Shows the lines of one text file in a list and lets the user print them. The load is deferred
// until the window is first on screen, then runs through refreshWindow and fillQueue, which hands
// a SliceLoader to a ProgressWindow and puts the collected lines into the list model. Window
// activation leads to refreshWindow as well, so loading_ bars a second load during the first, and
// currentFileName_ bars one after it. Printing takes its lines from the model, not from the file.
// The window's placement is restored before it opens and saved as it closes.
constexpr const char* kPlacementSection = "amortwindow";
constexpr const char* kPlacementFile = "tolva10.INI";

constexpr int kDesignWidth = 352;
constexpr int kDesignHeight = 235;

// Passed to standardWarning by fillQueue: 26 when the loader did not open the file, 28 when it
// opened but has a size of zero.
constexpr int kFileLoadErrorWarning = 26;
constexpr int kEmptyFileWarning = 28;

} // namespace

void amortWindow(const AmortWindowSettings& settings, QWidget* parent) {
    AmortWindow window(settings, parent);
    // The constructor has already given the window its smallest size, so a saved placement has to
    // be applied after it and before exec() shows the window.
    iniRestoreWindow(window, kPlacementSection, kPlacementFile);
    window.exec();
}

AmortWindow::AmortWindow(const AmortWindowSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("VIEWWINDOW"));
    setWindowTitle(QStringLiteral("View and Print Amortization Information"));
    setWindowIcon(QIcon(QStringLiteral(":/book.ico")));
    setSizeGripEnabled(true);

    queue_ = new QStringListModel(this);
    asciiBox_ = new QListView(this);
    asciiBox_->setObjectName(QStringLiteral("?ASCIIBOX"));
    asciiBox_->setModel(queue_);
    // With uniform sizes the view measures one row and reuses the result, which keeps a long list
    // quick to lay out.
    asciiBox_->setUniformItemSizes(true);
    asciiBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    asciiBox_->setSelectionMode(QAbstractItemView::SingleSelection);

    asciiPrint_ =
        new QPushButton(QIcon(QStringLiteral(":/printer_32.gif")), QStringLiteral("&Print"), this);
    asciiPrint_->setObjectName(QStringLiteral("?ASCIIPRINT"));
    connect(asciiPrint_, &QPushButton::clicked, this, &AmortWindow::print);

    close_ =
        new QPushButton(QIcon(QStringLiteral(":/close_32.gif")), QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("?CLOSE"));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    const DialogUnits du = units(font());
    // The design size is also the minimum, so placeControls only has extra room to hand out, never
    // a shortage. Both sizes follow the dialog's font.
    setMinimumSize(du.toPixelsX(kDesignWidth), du.toPixelsY(kDesignHeight));
    resize(minimumSize());
    placeControls();
}

QStringList AmortWindow::lines() const {
    return queue_->stringList();
}

void AmortWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!initialized_) {
        initialized_ = true;
        // The load opens its own window on top: let this one appear first.
        QTimer::singleShot(0, this, &AmortWindow::initializeWindow);
    }
}

// An activation may come between showEvent and this call and start the load first. refreshWindow
// then returns at once or merely repaints, and only the focus is left to set.
void AmortWindow::initializeWindow() {
    refreshWindow();
    asciiBox_->setFocus();
}

void AmortWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && initialized_) {
        refreshWindow();
    }
}

void AmortWindow::refreshWindow() {
    // The progress window and the warnings run event loops of their own, so activation changes can
    // arrive while fillQueue is still working. Without this test they would start a second load
    // inside the first.
    if (loading_) {
        return;
    }
    fileName_ = kAmortFileName;
    // Only the name is compared, so activating the window again with the same name repaints it and
    // does not read the file again.
    if (fileName_ != currentFileName_) {
        loading_ = true;
        fillQueue();
        loading_ = false;
        // Set after a failed or cancelled load too. Otherwise the activation that follows closing
        // a warning would load again and show the same warning once more. loaded() is likewise
        // emitted however the load ended.
        currentFileName_ = fileName_;
        update();
        emit loaded();
        return;
    }
    update();
}

void AmortWindow::fillQueue() {
    queue_->setStringList({});
    // An earlier load may have left the list disabled, as both early returns below do.
    asciiBox_->setEnabled(true);

    SliceLoader loader(fileName_);
    if (!loader.isOpen()) {
        asciiBox_->setEnabled(false);
        standardWarning(settings_.messages, loader.openError(), kFileLoadErrorWarning, fileName_);
        return;
    }
    if (loader.asciiFileSize() == 0) {
        // Closed before the warning, so the file is not held open while the message waits for its
        // answer. The empty ErrorState has code 0, since an empty file is not a failed operation.
        loader.close();
        asciiBox_->setEnabled(false);
        standardWarning(settings_.messages, ErrorState{}, kEmptyFileWarning, fileName_);
        return;
    }

    QStringList lines;
    // The progress window keeps references to loader and lines, so both are declared before it and
    // outlive it.
    ProgressWindow progress(loader, lines, settings_.messages, fileName_, settings_.tickInterval,
                            this);
    progress.runLoad();
    loader.close();
    // The model gets its lines in one go after the load. runLoad reports no result, so a cancelled
    // load comes here too and the list shows whatever had been collected by then.
    queue_->setStringList(lines);
}

void AmortWindow::print() {
    const PrintOutcome outcome =
        printReportLines(queue_->stringList(), settings_.printTarget, this);
    if (!outcome.error.isEmpty()) {
        settings_.messages.show(Message{"Print Error", outcome.error.toStdString(),
                                        MessageIcon::exclamation, button::ok, button::ok});
    }
}

void AmortWindow::placeControls() {
    const DialogUnits du = units(font());
    const int designWidth = du.toPixelsX(kDesignWidth);
    const int designHeight = du.toPixelsY(kDesignHeight);
    // The window may grow: the list takes the extra room, the buttons keep to the lower right.
    const int dx = std::max(0, width() - designWidth);
    const int dy = std::max(0, height() - designHeight);
    // In design units the list ends at 5 + 188 = 193 and the buttons start at 200. In a window 40
    // pixels wider than the design, dx is 40: the list becomes 40 pixels wider and both buttons
    // move 40 pixels right at their old size.
    asciiBox_->setGeometry(du.toPixelsX(5), du.toPixelsY(5), du.toPixelsX(333) + dx,
                           du.toPixelsY(188) + dy);
    asciiPrint_->setGeometry(du.toPixelsX(260) + dx, du.toPixelsY(200) + dy, du.toPixelsX(35),
                             du.toPixelsY(30));
    close_->setGeometry(du.toPixelsX(300) + dx, du.toPixelsY(200) + dy, du.toPixelsX(35),
                        du.toPixelsY(30));
}

void AmortWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeControls();
}

// The Close button and the Escape key go through reject(), which ends here, so the placement is
// saved on those ways out. It is saved before QDialog::done hides the window.
void AmortWindow::done(int result) {
    iniSaveWindow(*this, kPlacementSection, kPlacementFile);
    QDialog::done(result);
}

} // namespace quillon
