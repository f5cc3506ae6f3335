// SPDX-License-Identifier: GPL-3.0-or-later
// Loans side by side: a checkable list of the open portfolio's loans, two to four of them
// chosen; a table with one column per loan and one row per figure and difference; their
// balances on one chart. The table can be copied as text or exported as CSV. The window only
// reads: the portfolio's loans through the main window's own list and reader, the loan shown as
// the main window has it.
#pragma once

#include "charts/save_file_chooser.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "portfolio/compared_figures.hpp"
#include "portfolio/loan_list.hpp"
#include "report/loan_chart_series.hpp"
#include "report/loan_comparison.hpp"
#include "store/record_store.hpp"

#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QChartView;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace quillon {

class MessageBox;
class StatusLine;

struct CompareWindowSettings {
    MessageBox& messages;
    SaveFileChooser chooseFile = askForSaveFile;
};

// The open portfolio's loans as the main window lists them, and the figures of one of them by its
// position (PortfolioController::storedLoanFiguresAt); an empty list and no figures while no
// portfolio is open.
struct ComparedSource {
    const LoanList& loans;
    std::function<StoredLoanFigures(RecordPosition)> figuresOf;
};

// The loan the main window shows, as it is there (perhaps changed since it was saved), with its
// figures and series as the main window has them, and where it is stored; no position for a
// loan not stored yet. A loan without a name is not offered.
struct ShownLoan {
    std::string title;
    std::optional<RecordPosition> stored;
    ComparedFigures figures;
};

// Opens the window over `parent` and returns when the user has closed it.
void compareWindow(const ComparedSource& portfolio, const ShownLoan& shown,
                   const CompareWindowSettings& settings, QWidget* parent = nullptr);

class CompareWindow final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMostLoans = 4;

    CompareWindow(const ComparedSource& portfolio, const ShownLoan& shown,
                  const CompareWindowSettings& settings, QWidget* parent);
    ~CompareWindow() override;

    QListWidget* loanList() const { return list_; }
    QTableWidget* table() const { return table_; }
    QChartView* chart() const { return chart_; }
    QLabel* hint() const { return hint_; }
    // Where the last export wrote its file.
    StatusLine* status() const { return status_; }
    // The loans chosen, in the order they were chosen, with their differences.
    const std::vector<ComparedLoan>& compared() const { return compared_; }

    // The table as text on the clipboard.
    void copyTable();
    // Asks for a file and writes the table to it as CSV.
    void exportCsv();

public slots:
    // Saves the placement while the window is still open, then closes it.
    void done(int result) override;

private:
    void listLoans(const ShownLoan& shown);
    void fitListToNames(QSplitter& sides);
    void loanChecked(QListWidgetItem* item);
    const ComparedFigures& figuresOf(int row);
    void refresh();
    void showTable();

    CompareWindowSettings settings_;
    ComparedSource portfolio_;
    // The figures of the loan shown, taken when the window opens.
    ComparedFigures shownFigures_;
    int shownRow_ = -1;
    // Each row's loan by its position in the portfolio; 0 for the loan shown when it is not
    // stored.
    std::vector<RecordPosition> positions_;
    std::map<int, ComparedFigures> figures_;
    // The rows chosen, in the order they were chosen.
    std::vector<int> chosen_;
    std::vector<ComparedLoan> compared_;

    QListWidget* list_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* chart_ = nullptr;
    QLabel* hint_ = nullptr;
    StatusLine* status_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* export_ = nullptr;
};

} // namespace quillon
