// SPDX-License-Identifier: GPL-3.0-or-later
// The report viewer: shows the amortization table of amort.txt (or the table by calendar year of
// its own file) line by line in a fixed-pitch
// font, loads it under a progress window, prints it on request, and keeps its placement from
// one run of the program to the next. The list's current line is framed while the list has the
// focus, and the keyboard coming back to it finds its current line among those shown. The line
// of today's period is marked, shown at the opening and returned to by Go to Today (Ctrl+T).
#pragma once

#include "ui/report_printer.hpp"
#include "viewer/schedule_export.hpp"
#include "viewer/schedule_line_names.hpp"

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

class BoundList;
class MessageBox;
class StatusLine;
class WindowForm;

// The file the amortization command writes and the viewer shows, in the current folder.
inline constexpr const char* kAmortFileName = "amort.txt";

// The next slice is read as soon as the progress window has handled its pending events
// (repaints, the Cancel button), so a load never waits on the clock.
inline constexpr std::chrono::milliseconds kDefaultTickInterval{0};

struct AmortWindowSettings {
    MessageBox& messages;
    PrintTarget& printTarget;
    std::chrono::milliseconds tickInterval = kDefaultTickInterval;
    // What identifies a printout, asked for when Print is pressed; none: a plain printout.
    std::function<PrintHeading()> heading{};
    // Export: the CSV of the loan shown and the file name proposed for it; without them the
    // button is disabled.
    std::function<ScheduleCsv()> exportCsv{};
    std::string exportName{};
    // The save dialog, started on `proposed` (a full path); asks before an existing file is
    // replaced, returns the chosen path or nothing when the user cancelled.
    std::function<std::optional<QString>(const QString& proposed, QWidget* parent)>
        chooseExportFile{};
    // Opens the charts of the loan whose table is shown, over the viewer; the Chart button is
    // disabled without it.
    std::function<void(QWidget* parent)> openCharts = {};
    // The line of the file (from 0) that holds today's period: marked, shown when the viewer
    // opens and returned to by Go to Today. -1: the table has no such line (paid off by
    // today), and Go to Today is disabled.
    int todayLine = -1;
    // The lines of the file (from 0) that say where the rate changes: set in italics, with
    // "Rate change" as their tooltip and their description for a screen reader.
    std::vector<int> rateChangeLines{};
    // The file shown, in the current folder: amort.txt, or the table by calendar year's own.
    std::string fileName = kAmortFileName;
};

// Opens the viewer over `parent` and returns when the user has closed it.
void amortWindow(const AmortWindowSettings& settings, QWidget* parent = nullptr);

class AmortWindow final : public QDialog {
    Q_OBJECT

public:
    AmortWindow(const AmortWindowSettings& settings, QWidget* parent);

    // The lines the list holds, in file order.
    QStringList lines() const;
    // The line marked as today's (from 0), once loaded; -1 when none is.
    int markedLine() const;
    // Brings today's line into the middle of the view and makes it current.
    void goToToday();
    // Where the last export wrote its file.
    StatusLine* status() const { return status_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The file has been read into the list, or could not be (the list is then disabled).
    void loaded();

public slots:
    // Saves the placement while the window is still open, then closes it.
    void done(int result) override;

private:
    void initializeWindow();
    void refreshWindow();
    void fillQueue();
    void print();
    void exportSchedule();
    void placeControls();
    void bringCurrentLineIntoView();
    QVariant lineRole(int line, int role) const;
    QVariant todayRole(int line, int role) const;
    QVariant rateChangeRole(int line, int role) const;

    AmortWindowSettings settings_;
    std::string fileName_;        // ASC1:FILENAME
    std::string currentFileName_; // ASC1:CURRENTFILENAME: blank until the first load
    bool initialized_ = false;
    bool loading_ = false;

    QStringList queue_; // QUEUE:ASCII
    ScheduleLineNames lineNames_{QStringList()};
    WindowForm* form_ = nullptr;
    BoundList* asciiBox_ = nullptr;
    StatusLine* status_ = nullptr;
};

} // namespace quillon
