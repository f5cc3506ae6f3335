// Loans side by side: a checkable list of the open portfolio's loans, two to four of them
// chosen; a table with one column per loan and one row per figure and difference; their
// balances on one chart. The table can be copied as text or exported as CSV. The window only
// reads: it opens the portfolio read-only and changes nothing of the loan shown.
#pragma once

#include "charts/save_file_chooser.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "report/loan_chart_series.hpp"
#include "report/loan_comparison.hpp"
#include "store/record_store.hpp"

#include <QDialog>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QChartView;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;

namespace quillon {

class MessageBox;

struct CompareWindowSettings {
    MessageBox& messages;
    SaveFileChooser chooseFile = askForSaveFile;
};

// The loan the main window shows, as it is there (perhaps changed since it was saved), and
// where it is stored; no position for a loan not stored yet.
struct ShownLoan {
    const LoanRecord& mov;
    const WorkingStorage& work;
    std::optional<RecordPosition> stored;
};

// Opens the window over `parent` and returns when the user has closed it.
void compareWindow(const std::filesystem::path& portfolio, const ShownLoan& shown,
                   const Clock& clock, const CompareWindowSettings& settings,
                   QWidget* parent = nullptr);

class CompareWindow final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMostLoans = 4;

    CompareWindow(const std::filesystem::path& portfolio, const ShownLoan& shown,
                  const Clock& clock, const CompareWindowSettings& settings, QWidget* parent);
    ~CompareWindow() override;

    QListWidget* loanList() const { return list_; }
    QTableWidget* table() const { return table_; }
    QChartView* chart() const { return chart_; }
    QLabel* hint() const { return hint_; }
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
    struct Figures {
        ComparedLoan compared;
        LoanChartSeries series;
    };

    void listLoans(const std::filesystem::path& portfolio, const ShownLoan& shown);
    void loanChecked(QListWidgetItem* item);
    const Figures& figuresOf(int row);
    void refresh();
    void showTable();

    CompareWindowSettings settings_;
    const Clock& clock_;
    std::filesystem::path portfolio_;
    // A copy of the loan shown, taken when the window opens.
    std::unique_ptr<LoanRecord> shownMov_;
    std::unique_ptr<WorkingStorage> shownWork_;
    int shownRow_ = -1;
    // Each row's place in the portfolio's list (from 1); 0 for the loan shown when it is not
    // stored.
    std::vector<int> places_;
    std::map<int, Figures> figures_;
    // The rows chosen, in the order they were chosen.
    std::vector<int> chosen_;
    std::vector<ComparedLoan> compared_;

    QListWidget* list_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* chart_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* export_ = nullptr;
};

} // namespace quillon
