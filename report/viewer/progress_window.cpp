// The load under a progress window (see progress_window.hpp).
#include "report/viewer/progress_window.hpp"

#include "platform/dialog_units.hpp"
#include "platform/message_box.hpp"
#include "report/pictures.hpp"
#include "report/viewer/slice_loader.hpp"
#include "support/standard_warning.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimerEvent>

namespace quillon {

namespace {

// Reads a file in slices on the user interface's own thread, one slice for each timer tick, while
// a modal dialog shows the percentage. The first show rewinds the loader and starts the timer;
// each tick adds to the caller's queue, and the tick that reaches the end closes the dialog as
// accepted. A cancel request halts the timer while the user is asked, then either closes the
// dialog as rejected or resumes where reading stopped.
constexpr int kCancelRequestWarning = 27;

QString percentText(int percent) {
    return QString::fromStdString(formatInteger(percent, "N3")) + QStringLiteral("% Completed");
}

} // namespace

// The loader, the queue and the message box are held by reference and must outlive the window; the
// file name is its own copy.
ProgressWindow::ProgressWindow(SliceLoader& loader, QStringList& queue, MessageBox& messages,
                               std::string fileName, std::chrono::milliseconds tickInterval,
                               QWidget* parent)
    : QDialog(parent), loader_(loader), queue_(queue), messages_(messages),
      fileName_(std::move(fileName)), tickInterval_(tickInterval) {
    setObjectName(QStringLiteral("PROGRESSWINDOW"));
    setWindowTitle(QStringLiteral("Reading File"));
    setModal(true);

    thermometerBar_ = new QProgressBar(this);
    thermometerBar_->setObjectName(QStringLiteral("?PROGRESS:THERMOMETER"));
    thermometerBar_->setRange(0, 100);
    thermometerBar_->setValue(0);
    thermometerBar_->setTextVisible(false);

    userString_ = new QLabel(this);
    userString_->setObjectName(QStringLiteral("?PROGRESS:USERSTRING"));
    userString_->setAlignment(Qt::AlignCenter);

    pctText_ = new QLabel(QStringLiteral("0% Completed"), this);
    pctText_->setObjectName(QStringLiteral("?PROGRESS:PCTTEXT"));
    pctText_->setAlignment(Qt::AlignCenter);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("?PROGRESS:CANCEL"));
    // A push button in a dialog is otherwise an auto-default one, and pressing Enter would request
    // a cancel.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::cancelRequested);

    placeControls();
}

void ProgressWindow::placeControls() {
    const DialogUnits du = units(font());
    auto place = [&du](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(du.toPixelsX(x), du.toPixelsY(y), du.toPixelsX(width), du.toPixelsY(height));
    };
    // The size is fixed, so one call from the constructor is enough and no resize handling is
    // needed.
    setFixedSize(du.toPixelsX(142), du.toPixelsY(59));
    place(userString_, 0, 3, 141, 10);
    place(thermometerBar_, 15, 15, 111, 12);
    place(pctText_, 0, 30, 141, 10);
    place(cancel_, 45, 42, 50, 15);
}

void ProgressWindow::runLoad() {
    // Blocks until done() is called. The dialog's result is dropped, so the caller cannot tell a
    // cancelled load from a finished one.
    exec();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show may rewind: a later show event in the middle of a load would send the
    // loader back to its start.
    if (!opened_) {
        opened_ = true;
        loader_.rewind();
        startTicking();
    }
}

void ProgressWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QDialog::timerEvent(event);
        return;
    }
    tick();
}

void ProgressWindow::tick() {
    const bool ended = loader_.readSlice(queue_);
    // Once 100 is reached the percentage is no longer asked for, but ticks go on until readSlice
    // reports the end. The widgets change only with the number: ticks giving 41, 41 and 42 update
    // them at the first and the third.
    if (asciiPercentProgress_ < 100) {
        asciiPercentProgress_ = loader_.percentRead();
        if (asciiPercentProgress_ != thermometer_) {
            thermometer_ = asciiPercentProgress_;
            thermometerBar_->setValue(thermometer_);
            pctText_->setText(percentText(thermometer_));
        }
    }
    if (ended) {
        stopTicking();
        QDialog::done(QDialog::Accepted);
    }
}

void ProgressWindow::cancelRequested() {
    // The question is modal: no slice is read while it waits for the answer.
    stopTicking();
    const int answer = standardWarning(messages_, ErrorState{}, kCancelRequestWarning, fileName_);
    if (answer == button::ok) {
        // Calls done() and not reject(), which is overridden below and would come straight back
        // here with the question.
        QDialog::done(QDialog::Rejected);
        return;
    }
    startTicking();
}

// Escape and the window's close button arrive here, so they ask the same question as the Cancel
// button instead of closing at once.
void ProgressWindow::reject() {
    cancelRequested();
}

void ProgressWindow::startTicking() {
    // An id of 0 means no timer is running. Starting a second one would overwrite the first id,
    // and stopTicking could no longer kill that timer.
    if (timerId_ == 0) {
        timerId_ = startTimer(tickInterval_, Qt::PreciseTimer);
    }
}

void ProgressWindow::stopTicking() {
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
}

} // namespace quillon
