// SPDX-License-Identifier: GPL-3.0-or-later
// The report viewer (see amort_window.hpp).
#include "viewer/amort_window.hpp"

#include "core/user_text.hpp"
#include "store/text_file.hpp"
#include "support/message_box.hpp"
#include "support/standard_warning.hpp"
#include "ui/bound_list.hpp"
#include "ui/report_printer.hpp"
#include "ui/screen_fit.hpp"
#include "ui/status_line.hpp"
#include "ui/window_builder.hpp"
#include "ui/window_placement.hpp"
#include "viewer/progress_window.hpp"
#include "viewer/slice_loader.hpp"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

namespace quillon {

namespace {

// Runs a modal window that lists a text report, with buttons to print or export it, open charts
// and jump to today's row. The constructor builds the controls and hooks the list to queue_; the
// report is read only after the first show, when showEvent() queues initializeWindow(), which goes
// through refreshWindow() to fillQueue(). The list reads its rows from queue_ through callbacks,
// so a change of queue_ needs new lineNames_ and a reload() of the list. Lines count from 0 in
// queue_ and the role methods, but from 1 in the list's callbacks. done() stores the placement
// that amortWindow() restores.
constexpr const char* kPlacementSection = "amortwindow";
// amortWindow() reads and done() writes under this same section and file; if the two came to
// differ, the window would no longer reopen where it was closed.
constexpr const char* kPlacementFile = "tolva10.INI";

// These names tie a control's definition to its later uses: form_ finds and places controls by
// them, and the accepted signal hands one back to say which button was pressed.
const QString kAsciiBox = QStringLiteral("?ASCIIBOX");
const QString kAsciiPrint = QStringLiteral("?ASCIIPRINT");
const QString kExport = QStringLiteral("?EXPORT");
const QString kChart = QStringLiteral("?CHART");
const QString kToday = QStringLiteral("?TODAY");
const QString kClose = QStringLiteral("?CLOSE");

// The window as designed; placeControls() lets the list take any room the user adds.
const WindowDef& viewWindow() {
    // Built once, on the first call, so references into it stay valid for placeControls(). Sizes
    // are in dialog units. The buttons stand 5 units apart: the first ends at 120 + 45 = 165 and
    // the next begins at 170. The status line is measured up to the Today button, which therefore
    // has to stay the leftmost.
    static const WindowDef definition{
        .context = "AmortWindow",
        .caption = QT_TRANSLATE_NOOP("AmortWindow", "View and Print Amortization Information"),
        .icon = QStringLiteral("book.ico"),
        .width = 352,
        .height = 235,
        .controls = {
            {.kind = ControlKind::List,
             .useName = kAsciiBox,
             .x = 5,
             .y = 5,
             .width = 333,
             .height = 188,
             .font = {.family = QStringLiteral("FixedSys"), .points = 9}},
            {.kind = ControlKind::Button,
             .useName = kToday,
             .text = QT_TRANSLATE_NOOP("AmortWindow", "Go to &Today"),
             .tip = QT_TRANSLATE_NOOP("AmortWindow",
                                      "Show the row of today's payment period (Ctrl+T)"),
             .x = 120,
             .y = 200,
             .width = 45,
             .height = 30},
            {.kind = ControlKind::Button,
             .useName = kChart,
             .text = QT_TRANSLATE_NOOP("AmortWindow", "C&hart"),
             .tip = QT_TRANSLATE_NOOP("AmortWindow", "Show the loan's charts"),
             .x = 170,
             .y = 200,
             .width = 40,
             .height = 30},
            {.kind = ControlKind::Button,
             .useName = kExport,
             .text = QT_TRANSLATE_NOOP("AmortWindow", "&Export..."),
             .tip = QT_TRANSLATE_NOOP("AmortWindow", "Save the schedule as a CSV file"),
             .x = 215,
             .y = 200,
             .width = 40,
             .height = 30},
            {.kind = ControlKind::Button,
             .useName = kAsciiPrint,
             .text = QT_TRANSLATE_NOOP("AmortWindow", "&Print"),
             .image = QStringLiteral("printer_32.gif"),
             .x = 260,
             .y = 200,
             .width = 35,
             .height = 30},
            {.kind = ControlKind::Button,
             .useName = kClose,
             .text = QT_TRANSLATE_NOOP("AmortWindow", "&Close"),
             .image = QStringLiteral("close_32.gif"),
             .x = 300,
             .y = 200,
             .width = 35,
             .height = 30},
        }};
    return definition;
}

} // namespace

void amortWindow(const AmortWindowSettings& settings, QWidget* parent) {
    AmortWindow window(settings, parent);
    // Placed before exec() shows it, so that the window opens in its stored place, and after the
    // constructor, whose minimum size then holds for a restored size too.
    iniRestoreWindow(window, kPlacementSection, kPlacementFile);
    fitOnScreen(window, parent);
    window.exec();
}

AmortWindow::AmortWindow(const AmortWindowSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("VIEWWINDOW"));
    // This comes first because the rest of the constructor looks its controls up in form_ and
    // takes the window's size as the designed minimum.
    form_ = buildWindow(viewWindow(), *this, settings_.messages);
    // Resizable, never smaller than designed.
    setMinimumSize(size());
    setSizeGripEnabled(true);

    if (QWidget* exportButton = form_->control(kExport)) {
        // Both callbacks are needed: exportSchedule() calls the one and then the other without
        // testing them, relying on the button being disabled when either is unset.
        exportButton->setEnabled(settings_.exportCsv && settings_.chooseExportFile);
    }
    form_->control(kChart)->setEnabled(static_cast<bool>(settings_.openCharts));

    // Left of the buttons, on their line: where the last export wrote its file.
    status_ = new StatusLine(this);
    // Called again here because status_ exists only now, and it gets its first geometry from this
    // call.
    placeControls();

    asciiBox_ = form_->list(kAsciiBox);
    asciiBox_->setAccessibleName(
        QCoreApplication::translate("AmortWindow", "Amortization schedule"));
    // Nothing is chosen in a report: without a frame the focus in it could not be seen.
    asciiBox_->setCurrentRowFramed(true);
    // Lets eventFilter() see the list gain the focus, for bringCurrentLineIntoView().
    asciiBox_->installEventFilter(this);
    asciiBox_->setSource(ListSource{
        .count = [this] { return static_cast<int>(queue_.size()); },
        .text = [this](int row) { return queue_[row - 1]; },
        .role = [this](int row, int role) { return lineRole(row - 1, role); },
    });
    // Stays off until fillQueue() has read the lines and knows whether today's row is among them.
    form_->control(kToday)->setEnabled(false);
    // The shortcut works apart from the button's enabled state; with no marked row goToToday()
    // simply returns.
    auto* toToday = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(toToday, &QShortcut::activated, this, &AmortWindow::goToToday);
    connect(form_, &WindowForm::accepted, this, [this](const QString& useName) {
        if (useName == kAsciiPrint) {
            print();
        } else if (useName == kExport) {
            exportSchedule();
        } else if (useName == kToday) {
            goToToday();
        } else if (useName == kChart && settings_.openCharts) {
            settings_.openCharts(this);
        } else if (useName == kClose) {
            reject();
        }
    });
}

QStringList AmortWindow::lines() const {
    return queue_;
}

// Gives today's line, or -1 when there is none. The bound is the lines read so far: with todayLine
// 40, a queue of 40 lines gives -1 and one of 41 gives 40. Callers may therefore index queue_ with
// any result that is not negative.
int AmortWindow::markedLine() const {
    const int line = settings_.todayLine;
    return line >= 0 && line < queue_.size() ? line : -1;
}

// The spoken text is tried first, and an empty one falls through to the marks below. Today's mark
// wins over a rate change: a line that is both turns bold, not italic, and its tool tip says
// "Today".
QVariant AmortWindow::lineRole(int line, int role) const {
    if (role == Qt::AccessibleTextRole) {
        const QString spoken = lineNames_.spoken(queue_[line], line);
        if (!spoken.isEmpty()) {
            return spoken;
        }
    }
    if (line == markedLine()) {
        return todayRole(line, role);
    }
    return rateChangeRole(line, role);
}

QVariant AmortWindow::rateChangeRole(int line, int role) const {
    // The binary search needs rateChangeLines in ascending order, counted from 0 like line; in an
    // unsorted list some rate changes would be missed.
    if (!std::binary_search(settings_.rateChangeLines.begin(), settings_.rateChangeLines.end(),
                            line)) {
        return {};
    }
    switch (role) {
    case Qt::FontRole: {
        QFont italic = asciiBox_->font();
        italic.setItalic(true);
        return italic;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return tr("Rate change");
    default:
        return {};
    }
}

QVariant AmortWindow::todayRole(int line, int role) const {
    if (line != markedLine()) {
        return {};
    }
    switch (role) {
    case Qt::FontRole: {
        // Starts from the list's own font, so that family and size match the other rows and just
        // the weight differs.
        QFont bold = asciiBox_->font();
        bold.setBold(true);
        return bold;
    }
    case Qt::BackgroundRole: {
        // The highlight's colour, faint enough for the text in its own colour to stay legible.
        QColor band = asciiBox_->palette().color(QPalette::Highlight);
        // 64 of 255 is about a quarter opaque.
        band.setAlpha(64);
        return QBrush(band);
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return QCoreApplication::translate("AmortWindow", "Today");
    default:
        return {};
    }
}

void AmortWindow::goToToday() {
    const int line = markedLine();
    if (line < 0) {
        return;
    }
    const QModelIndex today = asciiBox_->model()->index(line, 0);
    // NoUpdate moves the current row without selecting it, so the row gets the frame and the
    // keyboard goes on from there, while nothing looks chosen.
    asciiBox_->selectionModel()->setCurrentIndex(today, QItemSelectionModel::NoUpdate);
    asciiBox_->scrollTo(today, QAbstractItemView::PositionAtCenter);
}

void AmortWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!initialized_) {
        // Set before the load is queued, so that a later show does not queue another. It also
        // opens the way for changeEvent(), which ignores activations until the window has been
        // shown.
        initialized_ = true;
        // The load opens its own window on top: let this one appear first.
        QTimer::singleShot(0, this, &AmortWindow::initializeWindow);
    }
}

void AmortWindow::initializeWindow() {
    refreshWindow();
    // Comes after the load because fillQueue() disables the list when a file fails, and a disabled
    // widget takes no focus.
    asciiBox_->setFocus();
}

void AmortWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange comes both when the window gains and when it loses activation; only the
    // gain refreshes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && initialized_) {
        refreshWindow();
    }
}

void AmortWindow::refreshWindow() {
    // The load can run events, and an activation among them would enter here again and clear
    // queue_ while it is being filled.
    if (loading_) {
        return; // a message of the load gave the focus back while the load still runs
    }
    fileName_ = settings_.fileName;
    // Only the name is compared, so coming back to the window with the same file keeps the rows
    // and the reader's place in them.
    const bool reload = fileName_ != currentFileName_;
    if (reload) {
        loading_ = true;
        fillQueue();
        loading_ = false;
        // Recorded even when the load failed; otherwise each activation, including the one after
        // the warning closes, would load and warn again.
        currentFileName_ = fileName_;
    }
    update();
    if (reload) {
        // Sent last, with loading_ cleared and the name recorded. It tells that the attempt is
        // over, not that there are lines: it also follows a file that could not be opened or was
        // empty.
        emit loaded();
    }
}

void AmortWindow::fillQueue() {
    // The old rows go before the new file is opened, so a failed load leaves an empty list and not
    // the previous report under a new name.
    queue_.clear();
    lineNames_ = ScheduleLineNames(queue_);
    asciiBox_->reload();
    // Undoes the disabling by an earlier load that failed.
    asciiBox_->setEnabled(true);

    SliceLoader loader(fileName_);
    if (!loader.isOpen()) {
        asciiBox_->setEnabled(false);
        standardWarning(settings_.messages, loader.openError(), Warning::fileLoadError, fileName_);
        return;
    }
    if (loader.asciiFileSize() == 0) {
        loader.close();
        asciiBox_->setEnabled(false);
        // The file did open, so there is no system error to pass on, and the warning gets an empty
        // ErrorState.
        standardWarning(settings_.messages, ErrorState{}, Warning::fileHoldsNoText, fileName_);
        return;
    }

    ProgressWindow progress(loader, queue_, settings_.messages, fileName_, settings_.tickInterval,
                            this);
    progress.runLoad();
    loader.close();
    // Made anew from the complete lines; the one made above knew an empty queue.
    lineNames_ = ScheduleLineNames(queue_);
    asciiBox_->reload();
    // The reader starts on the first line, none chosen: the keys that move through the table
    // (Ctrl+End, End, Page Down) move from there, where a list without a current line would
    // take the first of them to the first line.
    if (!queue_.isEmpty()) {
        asciiBox_->selectionModel()->setCurrentIndex(asciiBox_->model()->index(0, 0),
                                                     QItemSelectionModel::NoUpdate);
    }
    // A table that reaches today opens on today's row, its present being what is read first.
    form_->control(kToday)->setEnabled(markedLine() >= 0);
    // Replaces the first line as the current one when today's row was read, and otherwise leaves
    // it as set above.
    goToToday();
}

void AmortWindow::print() {
    // The heading callback is optional; without it the report is printed with a default
    // PrintHeading.
    const PrintOutcome outcome =
        printReportLines(queue_, settings_.printTarget, this,
                         settings_.heading ? settings_.heading() : PrintHeading{});
    if (!outcome.error.isEmpty()) {
        settings_.messages.show(Message{userText("AmortWindow", "Print Error"),
                                        outcome.error.toStdString(), MessageIcon::exclamation,
                                        button::ok, button::ok});
    }
}

void AmortWindow::exportSchedule() {
    // Computed before the dialog: a loan the table refuses is told at once, with nothing asked.
    const ScheduleCsv csv = settings_.exportCsv();
    if (!csv.outcome.ok()) {
        settings_.messages.show(Message{userText("AmortWindow", "Amortization Table"),
                                        csv.outcome.reason(), MessageIcon::exclamation, button::ok,
                                        button::ok});
        return;
    }
    // A bare name is proposed in the current directory, while an absolute exportName is kept as it
    // is.
    const QString proposed = QDir::current().filePath(QString::fromStdString(settings_.exportName));
    const std::optional<QString> chosen = settings_.chooseExportFile(proposed, this);
    // No file was chosen: nothing is written, and the status line keeps what the last export said.
    if (!chosen) {
        return;
    }
    const std::string path = chosen->toStdString();
    // Written as a new file renamed into place: a failed write leaves no part of the schedule.
    const ErrorState written = writeTextFile(path, csv.lines);
    if (written.failed()) {
        // Replaces the message of an earlier export before the failure is shown, so that it is not
        // taken for the result of this one.
        status_->say(QString());
        settings_.messages.show(
            Message{userText("AmortWindow", "File Write Error"),
                    fillText(userText("AmortWindow", "The schedule could not be written to "
                                                     "%1.  Error: %2."),
                             {path, errorDescription(written)}),
                    MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    status_->say(
        QCoreApplication::translate("AmortWindow", "Schedule written to %1.").arg(*chosen));
}

void AmortWindow::placeControls() {
    // A resize can arrive before the constructor has set form_; status_ is tested below for the
    // same reason.
    if (form_ == nullptr) {
        return;
    }
    const DialogUnits& du = form_->units();
    const WindowDef& designed = viewWindow();
    // The list takes the room the user adds; the buttons keep to the lower right corner.
    const int dx = std::max(0, du.fromPixelsX(width()) - designed.width);
    // The room is in dialog units, and a window smaller than designed counts as 0, so controls do
    // not shrink or move left. A width of 400 units gives dx = 400 - 352 = 48: the list becomes
    // 333 + 48 = 381 wide and the Close button moves to 300 + 48 = 348.
    const int dy = std::max(0, du.fromPixelsY(height()) - designed.height);
    const auto designedControl = [&designed](const QString& useName) -> const ControlDef& {
        // The result of the search is used unchecked, so a name asked for here has to be in
        // viewWindow().
        return *std::find_if(designed.controls.begin(), designed.controls.end(),
                             [&useName](const ControlDef& c) { return c.useName == useName; });
    };
    if (status_ != nullptr) {
        // On the buttons' line, from the list's left edge to the first button.
        const ControlDef& list = designedControl(kAsciiBox);
        const ControlDef& first = designedControl(kToday);
        const int left = du.toPixelsX(list.x);
        const int top = du.toPixelsY(first.y + dy);
        // The right edge falls list.x short of the Today button: with dx = 48 it is at 120 - 5 +
        // 48 = 163 units and the button starts at 168. Both edges are converted to pixels before
        // subtracting, so the rounding of a length does not shift the far edge.
        status_->setGeometry(left, top, du.toPixelsX(first.x - list.x + dx) - left,
                             du.toPixelsY(first.y + dy + first.height) - top);
    }
    for (const ControlDef& control : designed.controls) {
        if (control.useName == kAsciiBox) {
            form_->place(control.useName,
                         {control.x, control.y, control.width + dx, control.height + dy});
        } else {
            form_->place(control.useName,
                         {control.x + dx, control.y + dy, control.width, control.height});
        }
    }
}

void AmortWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeControls();
}

bool AmortWindow::eventFilter(QObject* watched, QEvent* event) {
    // A mouse click picks its own row, so moving the current row first would only interfere. The
    // event is passed on in either case, and the list still handles its focus.
    if (watched == asciiBox_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        bringCurrentLineIntoView();
    }
    return QDialog::eventFilter(watched, event);
}

void AmortWindow::bringCurrentLineIntoView() {
    // A reader who scrolled away from the current line and comes back by the keyboard reads
    // on from the lines shown: the first of them becomes current, where the view stays.
    const QModelIndex current = asciiBox_->currentIndex();
    const QRect shown = asciiBox_->viewport()->rect();
    if (!current.isValid() || shown.contains(asciiBox_->visualRect(current))) {
        return;
    }
    const QModelIndex top = asciiBox_->indexAt(shown.topLeft() + QPoint(1, 1));
    if (top.isValid()) {
        // A row cut off at the top is passed over for the next one, which spares the view a scroll
        // to show it whole. Past the last row the index is invalid and the current line stays.
        const QModelIndex first = shown.contains(asciiBox_->visualRect(top))
                                      ? top
                                      : asciiBox_->model()->index(top.row() + 1, 0);
        if (first.isValid()) {
            asciiBox_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        }
    }
}

void AmortWindow::done(int result) {
    // The Close button, Escape and the title bar all end here by way of reject(). The placement is
    // read before the base class hides the window.
    iniSaveWindow(*this, kPlacementSection, kPlacementFile);
    QDialog::done(result);
}

} // namespace quillon
