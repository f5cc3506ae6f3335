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

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "portfolio/calculation_inputs.hpp"
#include "portfolio/loan_list.hpp"
#include "portfolio/portfolio_view.hpp"
#include "store/error_state.hpp"
#include "store/record_store.hpp"
#include "support/message_box.hpp"

#include <memory>
#include <string>

namespace quillon {

// The program's state around the portfolio (the globals of the main window).
struct PortfolioState {
    // The open portfolio, by absolute path (a later change of the current folder must not
    // make it name another file); empty while none is open.
    std::string orvaleFile;
    // The folder the program works in: the current folder when the controller was made.
    // mortgage.ini names a portfolio of this folder by its bare name.
    std::string workingFolder;
    // Target of Save As.
    std::string changeFile;
    std::string titleString = "Quillon";
    // Position of a loan added but not yet saved; 0 when none.
    RecordPosition pendingAdd = 0;
    // 1 when the loan shown has been touched since it was displayed.
    std::uint8_t recordChanged = 0;
    RecordPosition currentPointer = 0;
    std::string currentSortKey;
    // The entry the user has just chosen, while the loan shown is saved before it is shown.
    std::string newSortKey;
    RecordPosition newPointer = 0;
    LoanList allQueue;
    // The list control's choice, from 1; 0 when nothing is chosen.
    int choice = 0;
    // Why the loan shown could not be calculated; empty when its figures are current.
    std::string calculationRefusal;
    // The home's value of the loan shown, kept beside the working record: the record has no
    // room for it, so the portfolio stores it beside the record's own bytes.
    HomeValue homeValue;
    // The inputs of the calculation whose figures are shown; none while no loan is shown.
    std::optional<CalculationInputs> calculatedInputs;
};

class PortfolioController {
public:
    PortfolioController(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                        MessageBox& messages, PortfolioView& view);

    const PortfolioState& state() const { return state_; }
    const RecordStore& store() const { return *store_; }
    bool portfolioOpen() const { return store_->isOpen(); }
    // A portfolio the user may not write is opened read-only: it is shown and its loans
    // calculated, but nothing of it is stored.
    bool readOnly() const { return store_->isReadOnly(); }

    // --- Portfolio files ---------------------------------------------------------------

    // Chooses and opens the portfolio at start-up: the one remembered in mortgage.ini, else
    // Example.tvq of the working folder, else Newfile.tvq there (opened when it exists,
    // created empty otherwise). A remembered file that cannot be opened is reported and the
    // next of these is taken, which is not remembered in its place. Opening purges marked and
    // nameless records and reads the list. Returns true when it created a new file.
    bool choosePortfolioAtStartup();
    // Chooses the portfolio named on the command line, before the choice above: true when it
    // opened, and openOrvale() then shows it; false when it cannot be opened, which is reported
    // as File -> Open reports it.
    bool chooseNamedPortfolio(const std::string& path);
    // Creates an empty portfolio (its header record) under `path`, replacing a file there.
    // A failure is reported; the open portfolio is not touched either way.
    bool createEmptyPortfolio(const std::string& path);
    // Shows the portfolio opened at start-up: the caption, mortgage.ini, the list and its
    // first loan, and the notice when it is read-only. With none open, an empty list.
    void openOrvale();
    // The File menu's commands, given the name the user chose in the dialog. A portfolio
    // that cannot be opened (or created, or copied) is reported, and the one that was open
    // stays open and remembered.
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
    // Calculate saves the loan shown, as SAVE does; on a read-only portfolio it computes the
    // loan as it stands and stores nothing.
    void calculateCommand();
    // After a payment editor closed with its save command.
    void saveEditedPayments();
    // A command of the window (the amortization table, a payment editor) calculated the loan
    // shown as it now reads: its outcome is what the results show from now on.
    void commandCalculated(const CalcOutcome& outcome);

    // --- Field events ---------------------------------------------------------------------

    // One of the loan's entries received the focus from the user.
    void fieldEntered();
    // Any event of the compounding or the pay-cycle field.
    void compoundingTouched();
    void payCycleTouched();
    void markChanged();
    // The home's value as the user typed it, rounded to the cent; false when it does not fit
    // (the largest value was stored, for the refusal to quote).
    bool setHomeValue(const Decimal& value);
    // The user changed the home's value: the loan is marked as changed, so that the value is
    // stored when the loan is left as well as by SAVE.
    void homeValueEntered();

private:
    // A portfolio opened and read, not yet the open one.
    struct LoadedPortfolio {
        std::unique_ptr<RecordStore> store = std::make_unique<RecordStore>();
        LoanList loans;
        std::int32_t lastPayoff = 0;
    };
    enum class Remember { yes, no };

    // Opens `path` for writing, or read-only when the user may not write it.
    static StoreStatus openStoreFile(RecordStore& store, const std::string& path);
    // Opens `path`, purges it (unless read-only) and reads its list; nothing is left changed
    // when that fails.
    static StoreStatus load(const std::string& path, LoadedPortfolio& loaded);
    // Loads `path` and makes it the open portfolio; reports a failure and keeps the open one.
    bool switchTo(const std::string& path, Remember remember);
    void adopt(LoadedPortfolio& loaded, const std::string& path);
    void showPortfolio(Remember remember);
    std::string caption() const;
    // How mortgage.ini names `path`, and the file a name read from it stands for.
    std::string rememberedName(const std::string& path) const;
    std::string rememberedFile(const std::string& name) const;
    // Says why a command that would store is refused on a read-only portfolio; true then.
    bool refusedAsReadOnly();
    // Says that a command needs an open portfolio when none is; true then.
    bool refusedWithoutPortfolio();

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
    // Shows the last error under `caption` when the last operation failed.
    void checkError(const std::string& caption);
    // Records the store's status as the last error and checks it; true when it succeeded.
    bool check(const StoreStatus& status, const std::string& caption);
    static bool heldByAnotherProgram(const std::string& path);
    void reportOpenFailure(const std::string& path, const StoreStatus& status);
    std::string absolutePath(const std::string& path) const;

    LoanRecord& mov_;
    WorkingStorage& work_;
    const Clock& clock_;
    MessageBox& messages_;
    PortfolioView& view_;
    std::unique_ptr<RecordStore> store_ = std::make_unique<RecordStore>();
    PortfolioState state_;
    // The start-up's portfolio is remembered unless it stands in for a remembered file
    // that could not be opened.
    Remember rememberStartupChoice_ = Remember::yes;
    ErrorState lastError_;
};

} // namespace quillon
