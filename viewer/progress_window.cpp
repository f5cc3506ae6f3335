// SPDX-License-Identifier: GPL-3.0-or-later
// The load under a progress window (see progress_window.hpp).
#include "viewer/progress_window.hpp"

#include "core/pictures.hpp"
#include "support/message_box.hpp"
#include "support/standard_warning.hpp"
#include "ui/window_builder.hpp"
#include "viewer/slice_loader.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimerEvent>

namespace quillon {

namespace {

// Loads a file inside a modal dialog's own event loop. runLoad enters the loop, the first show
// event starts a timer, and each tick has the loader append one slice of lines to the caller's
// queue, then updates the bar and the percentage. The dialog ends from tick when the loader
// reports the end, or from cancelRequested once the user confirms. Loader, queue and message box
// are held by reference and must outlive the window.
const WindowDef& progressWindow() {
    static const WindowDef definition{.context = "ProgressWindow",
                                      .caption = QT_TRANSLATE_NOOP("ProgressWindow", "Progress..."),
                                      .width = 142,
                                      .height = 59,
                                      .controls = {
                                          {.kind = ControlKind::Prompt,
                                           .useName = QStringLiteral("?PROGRESS:USERSTRING"),
                                           .x = 0,
                                           .y = 3,
                                           .width = 141,
                                           .height = 10},
                                          {.kind = ControlKind::ProgressBar,
                                           .useName = QStringLiteral("?PROGRESS:THERMOMETER"),
                                           .x = 15,
                                           .y = 15,
                                           .width = 111,
                                           .height = 12},
                                          {.kind = ControlKind::Prompt,
                                           .useName = QStringLiteral("?PROGRESS:PCTTEXT"),
                                           .x = 0,
                                           .y = 30,
                                           .width = 141,
                                           .height = 10},
                                          {.kind = ControlKind::Button,
                                           .useName = QStringLiteral("?PROGRESS:CANCEL"),
                                           .text = QT_TRANSLATE_NOOP("ProgressWindow", "Cancel"),
                                           .x = 45,
                                           .y = 42,
                                           .width = 50,
                                           .height = 15},
                                      }};
    return definition;
}

QString percentText(int percent) {
    return QString::fromStdString(formatInteger(percent, "N3")) +
           QCoreApplication::translate("ProgressWindow", "% Completed");
}

} // namespace

ProgressWindow::ProgressWindow(SliceLoader& loader, QStringList& queue, MessageBox& messages,
                               std::string fileName, std::chrono::milliseconds tickInterval,
                               QWidget* parent)
    : QDialog(parent), loader_(loader), queue_(queue), messages_(messages),
      fileName_(std::move(fileName)), tickInterval_(tickInterval) {
    setObjectName(QStringLiteral("PROGRESSWINDOW"));
    setModal(true);
    WindowForm* form = buildWindow(progressWindow(), *this);
    // Comes after buildWindow, so that the size being locked is that of the finished window.
    setFixedSize(size());

    thermometerBar_ = form->control<QProgressBar>(QStringLiteral("?PROGRESS:THERMOMETER"));
    thermometerBar_->setRange(0, 100);
    thermometerBar_->setValue(0);
    thermometerBar_->setTextVisible(false);
    userString_ = form->control<QLabel>(QStringLiteral("?PROGRESS:USERSTRING"));
    userString_->setAlignment(Qt::AlignCenter);
    userString_->clear();
    pctText_ = form->control<QLabel>(QStringLiteral("?PROGRESS:PCTTEXT"));
    pctText_->setAlignment(Qt::AlignCenter);
    // Bar, label and thermometer_ all start at 0, because tick redraws only when the percentage
    // differs from thermometer_.
    pctText_->setText(QCoreApplication::translate("ProgressWindow", "0% Completed"));

    // The caption the window is designed with gives way to what it is doing.
    setWindowTitle(QCoreApplication::translate("ProgressWindow", "Reading File"));
    connect(form, &WindowForm::accepted, this, [this](const QString& useName) {
        if (useName == QLatin1String("?PROGRESS:CANCEL")) {
            cancelRequested();
        }
    });
}

void ProgressWindow::runLoad() {
    exec();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance when it is restored. Only the first show
    // starts the load, so a later one cannot set the timer going while the cancel question is
    // open.
    if (!opened_) {
        opened_ = true;
        startTicking();
    }
}

void ProgressWindow::timerEvent(QTimerEvent* event) {
    // Timers other than the load's own belong to the base class and must not cause a read.
    if (event->timerId() != timerId_) {
        QDialog::timerEvent(event);
        return;
    }
    tick();
}

void ProgressWindow::tick() {
    const bool ended = loader_.readSlice(queue_);
    // With a file of 50,000 bytes in lines of 100, the slices of 20,000 bytes show 40, 80 and then
    // 100. After 100 there is nothing left to redraw. An empty file counts as 100 at its first
    // tick.
    if (asciiPercentProgress_ < 100) {
        asciiPercentProgress_ = loader_.percentRead();
        if (asciiPercentProgress_ != thermometer_) {
            thermometer_ = asciiPercentProgress_;
            thermometerBar_->setValue(thermometer_);
            pctText_->setText(percentText(thermometer_));
        }
    }
    if (ended) {
        // The progress is brought up to date before this point, so the last slice still shows. The
        // timer stops first, so that no slice is asked for after the end.
        stopTicking();
        QDialog::done(QDialog::Accepted);
    }
}

void ProgressWindow::cancelRequested() {
    // The question is modal: no slice is read while it waits for the answer.
    stopTicking();
    const int answer =
        standardWarning(messages_, ErrorState{}, Warning::confirmStopLoading, fileName_);
    if (answer == button::ok) {
        // Calls done directly: reject is overridden to ask the question, so going through it would
        // ask again.
        QDialog::done(QDialog::Rejected);
        return;
    }
    // Any answer but OK resumes the load. The loader keeps its place in the file, so the next tick
    // goes on with the following line and nothing is read twice.
    startTicking();
}

void ProgressWindow::reject() {
    // The base class's reject is not called, so the dialog stays open unless the user confirms.
    cancelRequested();
}

void ProgressWindow::startTicking() {
    // An id of 0 means that no timer runs. The check keeps it to one timer, since a second would
    // overwrite the id and the first could no longer be stopped.
    if (timerId_ == 0) {
        timerId_ = startTimer(tickInterval_, Qt::PreciseTimer);
    }
}

void ProgressWindow::stopTicking() {
    if (timerId_ != 0) {
        killTimer(timerId_);
        // Without this reset startTicking would take the timer as still running, and a declined
        // cancel would leave the load standing still.
        timerId_ = 0;
    }
}

} // namespace quillon
