// The portfolio behind the main window, without widgets: opening and creating portfolio
// files, the loan list and the choice of a loan, and the loan commands (add, duplicate,
// delete, save). It works on the working record and the calculation's working storage, reads
// and writes the portfolio through the record store, and tells its window what to show
// through PortfolioView.
//
// Stored loans are never changed in place except to mark them: a save marks the stored version
// and adds the edited loan as a new record, a delete marks the record; marked records leave the
// file when the portfolio is next opened.
#pragma once

#include "app/calculation_inputs.hpp"
#include "app/loan_list.hpp"
#include "app/portfolio_view.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "platform/error_state.hpp"
#include "platform/message_box.hpp"
#include "platform/record_store.hpp"

#include <optional>
#include <string>

namespace quillon {

// The program's state around the portfolio (the globals of the main window).
struct PortfolioState {
    // The open portfolio, by absolute path (a later change of the current folder must not
    // make it name another file).
    std::string orvaleFile;
    // Target of Save As.
    std::string changeFile;
    std::string titleString = "Quillon";
    // Position of a loan added but not yet saved; 0 when none.
    RecordPosition pendingAdd = 0;
    // 1 when the loan shown has been touched since it was displayed.
    std::uint8_t recordChanged = 0;
    RecordPosition currentPointer = 0;
    std::string currentSortKey;
    std::string newSortKey;
    LoanList allQueue;
    // The list control's choice, from 1; 0 when nothing is chosen.
    int choice = 0;
    // Why the loan shown could not be calculated; empty when its figures are current.
    std::string calculationRefusal;
    // The inputs of the calculation whose figures are shown; none while no loan is shown.
    std::optional<CalculationInputs> calculatedInputs;
};

class PortfolioController {
public:
    PortfolioController(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                        MessageBox& messages, PortfolioView& view);

    PortfolioState& state() { return state_; }
    const PortfolioState& state() const { return state_; }
    const RecordStore& store() const { return store_; }

    // --- Portfolio files ---------------------------------------------------------------

    // Chooses the portfolio at start-up: the one remembered in mortgage.ini, else
    // Example.tvq in the current folder, else Newfile.tvq there (opened when it exists,
    // created empty otherwise). Returns true when it created a new file.
    bool choosePortfolioAtStartup();
    // Chooses the portfolio named on the command line, before the choice above: true when it
    // opened, and openOrvale() then shows it; false when it cannot be opened, which is reported
    // as File -> Open reports it.
    bool chooseNamedPortfolio(const std::string& path);
    // Creates an empty portfolio (its header record) under `path`, replacing a file there.
    bool createEmptyPortfolio(const std::string& path);
    // Opens the portfolio named by state().orvaleFile, purges marked and nameless records,
    // fills the list and shows its first loan. A file that cannot be opened is reported.
    void openOrvale();
    // The File menu's commands, given the name the user chose in the dialog.
    void newPortfolio(const std::string& path);
    void openPortfolio(const std::string& path);
    void savePortfolioAs(const std::string& path);
    void closePortfolio();

    // --- The list -------------------------------------------------------------------------

    // The user chose list entry `n`.
    void selectionChanged(int n);
    void displaySelection();
    void selectCurrentEntry();

    // --- Loan commands ----------------------------------------------------------------------

    void addCommand();
    void duplicateCommand();
    void deleteCommand();
    void saveCommand();
    // After a payment editor closed with its save command.
    void saveEditedPayments();

    // --- Field events ---------------------------------------------------------------------

    // One of the loan's entries received the focus from the user.
    void fieldEntered();
    // Any event of the compounding or the pay-cycle field.
    void compoundingTouched();
    void payCycleTouched();
    void markChanged();

private:
    bool addRecord();
    void deletePendingAdd();
    // A failed save has given back the list entry and the edits, and said why; when there was
    // nothing to supersede the save stores nothing and says nothing.
    enum class SaveOutcome { saved, nothingStored, failed };
    SaveOutcome saveRecord();
    void insertQueue();
    void deleteQueue();
    void calculateShownLoan();
    void clearShownLoan();
    void setAddCopyEnabled(bool enabled);
    void setSaveEnabled(bool enabled);
    // Shows the last error under `caption` when the last operation failed.
    void checkError(const std::string& caption);
    // Records the store's status as the last error and checks it; true when it succeeded.
    bool check(const StoreStatus& status, const std::string& caption);
    static bool heldByAnotherProgram(const std::string& path);
    void reportOpenFailure(const std::string& path);
    std::string absolutePath(const std::string& path) const;

    LoanRecord& mov_;
    WorkingStorage& work_;
    const Clock& clock_;
    MessageBox& messages_;
    PortfolioView& view_;
    RecordStore store_;
    PortfolioState state_;
    ErrorState lastError_;
};

} // namespace quillon
