// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of the loan shown: its balance over time, each loan year's (or, as the user chooses,
// each calendar year's) interest and principal, and the interest paid so far, one tab each; the
// chart in front can be saved as an image or printed. The window only reads the loan.
#pragma once

#include "charts/save_file_chooser.hpp"
#include "report/loan_chart_series.hpp"

#include <QDialog>

class QChartView;
class QRadioButton;
class QTabWidget;

namespace quillon {

class MessageBox;
class PrintTarget;
class StatusLine;

struct ChartsWindowSettings {
    MessageBox& messages;
    PrintTarget& printTarget;
    SaveFileChooser chooseFile = askForSaveFile;
};

// Opens the charts of a loan's series over `parent` and returns when the user has closed them.
// A series the calculation refused is told and nothing opens.
void chartsWindow(const LoanChartSeries& series, const ChartsWindowSettings& settings,
                  QWidget* parent = nullptr);

class ChartsWindow final : public QDialog {
    Q_OBJECT

public:
    ChartsWindow(const LoanChartSeries& series, const ChartsWindowSettings& settings,
                 QWidget* parent);

    // The chart each tab shows: balance, years (by loan or by calendar year, as chosen), interest
    // so far.
    QChartView* view(int tab) const;
    QTabWidget* tabs() const { return tabs_; }
    // Where the last Save Image wrote its file.
    StatusLine* status() const { return status_; }

    // Asks for a file and writes the chart in front to it, at its size on the screen.
    void saveImage();
    // Prints the chart in front.
    void print();

protected:
    void changeEvent(QEvent* event) override;

public slots:
    // Saves the placement while the window is still open, then closes it.
    void done(int result) override;

private:
    QChartView* currentView() const;
    // The Years tab: the choice of loan or calendar years over the chart of the one chosen.
    QWidget* yearsPage(const LoanChartSeries& series);

    ChartsWindowSettings settings_;
    QString loanName_;
    QTabWidget* tabs_ = nullptr;
    QWidget* yearsPage_ = nullptr;
    QChartView* loanYearsView_ = nullptr;
    QChartView* calendarYearsView_ = nullptr;
    QRadioButton* byLoanYear_ = nullptr;
    QRadioButton* byCalendarYear_ = nullptr;
    StatusLine* status_ = nullptr;
};

} // namespace quillon
