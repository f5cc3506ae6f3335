// SPDX-License-Identifier: GPL-3.0-or-later
// The small modal window that loads a file under the user's eyes: each timer tick reads one
// slice, the thermometer and the percentage line show how far the load has come, and Cancel
// (or Escape, or the window's close button) asks whether to stop.
#pragma once

#include <QDialog>
#include <QStringList>
#include <chrono>

class QLabel;
class QProgressBar;

namespace quillon {

class MessageBox;
class SliceLoader;

class ProgressWindow final : public QDialog {
    Q_OBJECT

public:
    // Lines read are appended to `queue`; `fileName` is the name the cancel question shows.
    ProgressWindow(SliceLoader& loader, QStringList& queue, MessageBox& messages,
                   std::string fileName, std::chrono::milliseconds tickInterval, QWidget* parent);

    // Runs the load in this window's own event loop until the file has been read, or until the
    // user confirmed stopping it. The lines read stay in the queue either way.
    void runLoad();

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Escape and the window's close button ask like Cancel.
    void reject() override;

private:
    void tick();
    void cancelRequested();
    void startTicking();
    void stopTicking();

    SliceLoader& loader_;
    QStringList& queue_;
    MessageBox& messages_;
    std::string fileName_;
    std::chrono::milliseconds tickInterval_;
    int timerId_ = 0;
    bool opened_ = false;

    int asciiPercentProgress_ = 0;
    int thermometer_ = 0;

    QProgressBar* thermometerBar_ = nullptr;
    QLabel* userString_ = nullptr;
    QLabel* pctText_ = nullptr;
};

} // namespace quillon
