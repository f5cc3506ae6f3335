// SPDX-License-Identifier: GPL-3.0-or-later
// The portfolio behind the main window, without widgets: opening and creating portfolio
// files, the loan list and the choice of a loan, and the loan commands (add, duplicate,
// delete, save). It owns the loan shown (LoanSession), reads loans into it and stores them
// from it through the record store, and tells its window what to show through PortfolioView.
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
#include "portfolio/compared_figures.hpp"
#include "portfolio/loan_list.hpp"
#include "portfolio/loan_session.hpp"
#include "portfolio/portfolio_view.hpp"
#include "store/error_state.hpp"
#include "store/portfolio_backups.hpp"
#include "store/profile_file.hpp"
#include "store/record_store.hpp"
#include "support/message_box.hpp"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace quillon {

// What the controller knows of the open portfolio and of the list, beside the loan shown.
struct PortfolioState {
    // The open portfolio (ORVALEFILE), by absolute path: a later change of the current folder
    // must not make it name another file. Empty while none is open.
    std::string portfolioFile;
    // The folder the program works in: the current folder when the controller was made.
    // mortgage.ini names a portfolio of this folder by its bare name.
    std::string workingFolder;
    // Target of Save As.
    std::string changeFile;
    std::string titleString = "Quillon";
    // Position of a loan added but not yet saved; 0 when none.
    RecordPosition pendingAdd = 0;
    // The loan shown has been touched since it was displayed.
    bool recordChanged = false;
    // Where the loan shown is stored, and its home value and rate schedule as they were read.
    RecordPosition currentPointer = 0;
    HomeValue shownHomeValue;
    RateSchedule shownRateSchedule;
    // The list's entries (ALL:QUEUE), in list order.
    LoanList loans;
    // The list control's choice, from 1; 0 when nothing is chosen.
    int choice = 0;
};

class PortfolioController {
public:
    PortfolioController(const Clock& clock, MessageBox& messages, PortfolioView& view);

    const PortfolioState& state() const { return state_; }
    // The loan shown: the windows read it there and send it what the user types.
    LoanSession& session() { return session_; }
    const LoanSession& session() const { return session_; }
    const RecordStore& store() const { return *store_; }
    // The figures of the loan stored at `position` (storedLoanFigures), read without disturbing
    // the record the loan commands work on: for windows that show other loans of the portfolio
    // beside the one shown. RecordNotFound when there is none.
    StoredLoanFigures storedLoanFiguresAt(RecordPosition position);
    bool portfolioOpen() const { return store_->isOpen(); }
    // A portfolio the user may not write is opened read-only: it is shown and its loans
    // calculated, but nothing of it is stored. The view is told (setReadOnly) and keeps the
    // commands that store disabled; choosing another loan drops what was typed without a word.
    bool readOnly() const { return store_->isReadOnly(); }

    // --- Portfolio files ---------------------------------------------------------------

    // Chooses and opens the portfolio at start-up: the one remembered in mortgage.ini, else
    // Example.tvq of the working folder, else Newfile.tvq there (opened when it exists,
    // created empty otherwise). A remembered file that cannot be opened is reported and the
    // next of these is taken, which is not remembered in its place. Opening purges marked and
    // nameless records and reads the list. Returns true when it created a new file.
    bool choosePortfolioAtStartup();
    // Chooses the portfolio named on the command line, before the choice above: true when it
    // opened, and showStartupPortfolio() then shows it; false when it cannot be opened, which is
    // reported as File -> Open reports it.
    bool chooseNamedPortfolio(const std::string& path);
    // Creates an empty portfolio (its header record) under `path`, replacing a file there.
    // A failure is reported; the open portfolio is not touched either way.
    bool createEmptyPortfolio(const std::string& path);
    // Shows the portfolio opened at start-up: whether it is read-only, the caption, mortgage.ini,
    // the list and its first loan. With none open, an empty list.
    void showStartupPortfolio();
    // The File menu's commands, given the name the user chose in the dialog. A portfolio
    // that cannot be opened (or created, or copied) is reported, and the one that was open
    // stays open and remembered.
    void newPortfolio(const std::string& path);
    void openPortfolio(const std::string& path);
    void savePortfolioAs(const std::string& path);
    void closePortfolio();
    // File -> Restore Backup...: the copy is copied once more, to a free name of the working
    // folder ("NAME-restored-TIME.tvq"), which is then opened; the copy and the portfolio it
    // was made of stay as they are. A failure is reported and the open portfolio stays open.
    void restoreBackup(const BackupCopy& copy);
    // Told of every portfolio opened and remembered (after mortgage.ini and the recent list),
    // with its absolute path: for the desktop's list of recently used files.
    void setOpenedListener(std::function<void(const std::string&)> listener) {
        openedListener_ = std::move(listener);
    }

    // --- Profile files -----------------------------------------------------------------------

    // Says that a profile file could not be read or written (`status` not ok), once for each
    // file in a run: the program goes on with its defaults, and the file is left as it is.
    // Nothing when `status` went through.
    void reportProfileProblem(const ProfileStatus& status);

    // --- The list -------------------------------------------------------------------------

    // The user chose list entry `n`.
    void selectionChanged(int n);
    void displaySelection();
    // The list's choice goes to the loan stored at `chosen` (the user's choice made while the
    // loan shown was saved), else to the loan shown.
    void selectCurrentEntry(RecordPosition chosen = 0);

    // --- Loan commands ----------------------------------------------------------------------

    void addCommand();
    void duplicateCommand();
    // Adds `loan` (named, calculated) to the portfolio with `homeValue`, stores it and shows it:
    // the loan shown is left as stored, a new loan not yet saved discarded. The new loan has no
    // rate changes: those of the loan shown stay with it.
    void addLoanCommand(const LoanRecord& loan, const HomeValue& homeValue);
    void deleteCommand();
    void saveCommand();
    // Whether leaving the loan shown now (closing the program, opening another portfolio) would
    // lose something the user typed: a new loan with a name not yet saved, or a name, an input,
    // the home value or the rate schedule that differs from the loan as it was shown. Never on a
    // read-only portfolio, which stores nothing.
    bool hasUnsavedChanges() const;
    // Revert Loan: the loan shown is shown again as last stored; a new loan not yet saved is
    // discarded.
    void revertCommand();
    // Calculate saves the loan shown, as SAVE does; on a read-only portfolio it computes the
    // loan as it stands and stores nothing.
    void calculateCommand();
    // After a payment editor closed with its save command.
    void saveEditedPayments();

    // --- Field events ---------------------------------------------------------------------

    // One of the loan's entries received the focus from the user.
    void fieldEntered();
    // Any event of the compounding or the pay-cycle field.
    void compoundingTouched();
    void payCycleTouched();
    void markChanged();
    // The user changed the PMI, the taxes, the insurance or the home's value: the loan is marked
    // as changed, so that the value is stored when the loan is left as well as by SAVE, as every
    // other input is.
    void valueEntered();

private:
    // A portfolio opened and read, not yet the open one.
    struct LoadedPortfolio {
        std::unique_ptr<RecordStore> store = std::make_unique<RecordStore>();
        LoanList loans;
        std::int32_t lastPayoff = 0;
    };
    enum class Remember { yes, no };

    // The loan stored at `position` with its home value and rate schedule, the current record
    // left as it was.
    StoreStatus readStoredLoan(RecordPosition position, LoanRecord& mov, HomeValue& homeValue,
                               RateSchedule& rateSchedule);
    // Opens `path` for writing, or read-only when the user may not write it. A change a crash
    // left unfinished in it is undone only when the user says so (askToUndo).
    StoreStatus openStoreFile(RecordStore& store, const std::string& path);
    bool askToUndo(const std::string& path, const UnfinishedChange& change);
    // Opens `path`, purges it (unless read-only) and reads its list; nothing is left changed
    // when that fails.
    StoreStatus load(const std::string& path, LoadedPortfolio& loaded);
    // Keeps a copy of `path` as it is in the backup folder before the opening's purge removes
    // anything from it (called once, before the first removal, whatever the purge's way of
    // removing). A file too large for a copy is purged all the same; one whose copy could not
    // be made keeps its marked records until a later opening can copy it. Either is told once
    // per portfolio in a run. True when the purge may remove records.
    bool keepBackupBeforePurge(RecordStore& store, const std::string& path);
    // Before New or Save As replaces the file at `path`: a copy of it, when it is a regular
    // file. False when the copy could not be made, which is reported under `caption`: the file
    // is then not replaced.
    bool keepBackupBeforeReplacing(const std::string& path, const std::string& caption);
    // Says once per file in a run that `path` was too large for a copy.
    void reportBackupTooLarge(const std::string& path);
    // Loads `path` and makes it the open portfolio; reports a failure and keeps the open one.
    bool switchTo(const std::string& path, Remember remember);
    void adopt(LoadedPortfolio& loaded, const std::string& path);
    void showPortfolio(Remember remember);
    std::string caption() const;
    // How mortgage.ini names `path`, and the file a name read from it stands for.
    std::string rememberedName(const std::string& path) const;
    std::string rememberedFile(const std::string& name) const;
    // Says why a command that would store is refused on a read-only portfolio; true then. The
    // window keeps those commands disabled: this answers a caller that runs one all the same.
    bool refusedAsReadOnly();
    // Says that a command needs an open portfolio when none is; true then.
    bool refusedWithoutPortfolio();

    bool addRecord();
    // False when the file refused the discard (the record is then only marked).
    bool deletePendingAdd();
    // After a delete: the loan now at the choice (the last one when the choice is past the
    // list's end) is shown, and the focus goes to the list.
    void showChoiceAfterDelete();
    // A failed save has given back the list entry and the edits, and said why; when there was
    // nothing to supersede the save stores nothing and says nothing.
    enum class SaveOutcome { saved, nothingStored, failed };
    // `chosen` is the list entry the user chose while the loan shown is saved: the list's choice
    // goes there afterwards.
    SaveOutcome saveRecord(RecordPosition chosen = 0);
    // The loan just stored goes into the list in its order (INSERTQUEUE); the current record's
    // entry leaves it (DELETEQUEUE).
    void insertIntoList();
    void removeFromList();
    void calculateShownLoan();
    // The compounding or pay cycle was resolved again.
    void resolutionChanged();
    void clearShownLoan();
    // Shows the last error under `caption` when the last operation failed.
    void checkError(const std::string& caption);
    // Records the store's status as the last error and checks it; true when it succeeded.
    bool check(const StoreStatus& status, const std::string& caption);
    static bool heldByAnotherProgram(const std::string& path);
    void reportOpenFailure(const std::string& path, const StoreStatus& status);
    std::string absolutePath(const std::string& path) const;

    const Clock& clock_;
    LoanSession session_;
    // The session's record and working storage, which the controller reads loans into and
    // stores them from.
    LoanRecord& mov_;
    WorkingStorage& work_;
    MessageBox& messages_;
    PortfolioView& view_;
    std::unique_ptr<RecordStore> store_ = std::make_unique<RecordStore>();
    PortfolioState state_;
    // The start-up's portfolio is remembered unless it stands in for a remembered file
    // that could not be opened.
    Remember rememberStartupChoice_ = Remember::yes;
    ErrorState lastError_;
    // The profile files whose problem the user has been told of in this run.
    std::set<std::string> profileProblemsShown_;
    // The files whose missing backup the user has been told of in this run.
    std::set<std::string> backupProblemsShown_;
    std::function<void(const std::string&)> openedListener_;
};

} // namespace quillon
