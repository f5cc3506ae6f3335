// SPDX-License-Identifier: GPL-3.0-or-later
// The portfolio controller: file lifecycle, the loan list and record maintenance.
#include "portfolio/portfolio_controller.hpp"

#include "core/calculate.hpp"
#include "core/date_number.hpp"
#include "core/fixed_text.hpp"
#include "core/pay_cycle.hpp"
#include "core/user_text.hpp"
#include "portfolio/build_keys.hpp"
#include "portfolio/recent_portfolios.hpp"
#include "store/profile_file.hpp"
#include "support/check_error.hpp"
#include "support/file_name_text.hpp"
#include "support/standard_warning.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace quillon {

namespace fs = std::filesystem;

namespace {

const char* const kLastFileProfile = "mortgage.ini";
const char* const kLastFileSection = "CurrentFile";
const char* const kLastFileKey = "OrvaleFile";

const char* const kReadOnlySentence =
    textId("Portfolio", "This portfolio is opened read-only: changes cannot be saved.");

// The error of a list operation that found no entry.
ErrorState listEntryMissing() {
    return {30, "Entry Not Found", 0, {}};
}

} // namespace

PortfolioController::PortfolioController(const Clock& clock, MessageBox& messages,
                                         PortfolioView& view)
    : clock_(clock), session_(clock), mov_(session_.changeableRecord()),
      work_(session_.changeableWork()), messages_(messages), view_(view) {
    session_.setResultsListener([this] { view_.showResults(); });
    std::error_code error;
    state_.workingFolder = fs::current_path(error).lexically_normal().string();
}

// ---------------------------------------------------------------------------------------------
// Portfolio files

std::string PortfolioController::absolutePath(const std::string& path) const {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::string PortfolioController::rememberedName(const std::string& path) const {
    // By its bare name the working folder's portfolio is found again when that folder moves
    // or is renamed (a documents folder renamed by the desktop).
    const fs::path file(path);
    std::error_code error;
    const fs::path& folder = state_.workingFolder;
    if (file.parent_path() == folder || fs::equivalent(file.parent_path(), folder, error)) {
        return file.filename().string();
    }
    return path;
}

std::string PortfolioController::rememberedFile(const std::string& name) const {
    const fs::path file(name);
    return file.is_absolute() ? file.lexically_normal().string()
                              : (fs::path(state_.workingFolder) / file).lexically_normal().string();
}

bool PortfolioController::askToUndo(const std::string& path, const UnfinishedChange& change) {
    const auto time = static_cast<std::time_t>(change.journalTime);
    std::tm local{};
    char when[32] = {};
    if (::localtime_r(&time, &local) == nullptr ||
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local) == 0) {
        std::snprintf(when, sizeof when, "%lld", static_cast<long long>(change.journalTime));
    }
    const Message question{fillText(userText("Portfolio", "Unfinished Change: %1"),
                                    {fs::path(path).filename().string()}),
                           fillText(userText("Portfolio", "This portfolio has an unfinished change "
                                                          "from %1. Finish undoing it? A copy is "
                                                          "kept."),
                                    {when}),
                           MessageIcon::question, button::yes | button::no, button::yes};
    return messages_.show(question) == button::yes;
}

StoreStatus PortfolioController::openStoreFile(RecordStore& store, const std::string& path) {
    const StoreStatus status =
        store.open(path, [&](const UnfinishedChange& change) { return askToUndo(path, change); });
    if (status.error != StoreError::AccessDenied) {
        return status;
    }
    // Read-only media, or a file the user may read but not write: it can still be looked at.
    return store.openReadOnly(path);
}

StoreStatus PortfolioController::load(const std::string& path, LoadedPortfolio& loaded) {
    RecordStore& store = *loaded.store;
    if (const StoreStatus opened = openStoreFile(store, path); !opened.ok()) {
        return opened;
    }
    // The working record would hold the last record in physical order after a scan of them all.
    std::int32_t lastPayoff = 0;
    StoreStatus status = store.readLastPayoff(lastPayoff);
    // Marked and nameless records leave the file here, in one transaction; a file that is
    // opened read-only keeps them and shows only the live loans.
    // Records are removed only once the file as it was is kept (or may not be).
    bool renumbered = false;
    if (status.ok() && !store.isReadOnly()) {
        status =
            store.purgeUnlisted(renumbered, [&] { return keepBackupBeforePurge(store, path); });
    }
    std::vector<ListedLoan> listed;
    if (status.ok()) {
        status = store.readListedLoans(listed);
    }
    if (!status.ok()) {
        (void)store.close(); // the failure to read is the news
        return status;
    }
    for (ListedLoan& loan : listed) {
        loaded.loans.append(loanListEntry(std::move(loan)));
    }
    // One stable sort after the scan: as fast as the scan itself for a large portfolio.
    loaded.loans.sort();
    loaded.lastPayoff = lastPayoff;
    return status;
}

bool PortfolioController::keepBackupBeforePurge(RecordStore& store, const std::string& path) {
    const BackupResult kept = store.keepBackup(path, clock_.now());
    switch (kept.kind) {
    case BackupResult::Kind::Kept:
    case BackupResult::Kind::NoFile:
        return true;
    case BackupResult::Kind::TooLarge:
        reportBackupTooLarge(path);
        return true;
    case BackupResult::Kind::Failed:
        break;
    }
    if (backupProblemsShown_.insert(path).second) {
        messages_.show({"Can't Keep a Backup",
                        "No backup of " + shownFileName(path) + " could be kept in " +
                            shownFileName(backupFolder().string()) + ": " + kept.status.describe() +
                            ". Its earlier versions of loans stay in the file until a backup "
                            "can be kept.",
                        MessageIcon::exclamation, button::ok, button::ok});
    }
    return false;
}

bool PortfolioController::keepBackupBeforeReplacing(const std::string& path,
                                                    const std::string& caption) {
    const BackupResult kept = keepBackupOfFile(path, clock_.now());
    switch (kept.kind) {
    case BackupResult::Kind::Kept:
    case BackupResult::Kind::NoFile:
        return true;
    case BackupResult::Kind::TooLarge:
        reportBackupTooLarge(path);
        return true;
    case BackupResult::Kind::Failed:
        break;
    }
    messages_.show({caption,
                    "No backup of " + shownFileName(path) + " could be kept in " +
                        shownFileName(backupFolder().string()) + ": " + kept.status.describe() +
                        ". The file was not replaced.",
                    MessageIcon::exclamation, button::ok, button::ok});
    return false;
}

void PortfolioController::reportBackupTooLarge(const std::string& path) {
    if (!backupProblemsShown_.insert(path).second) {
        return;
    }
    messages_.show({"No Backup Kept",
                    shownFileName(path) + " is larger than " +
                        std::to_string(kLargestBackup >> 20) +
                        " MiB, the largest file Quillon keeps a backup of: no backup of it is "
                        "kept in " +
                        shownFileName(backupFolder().string()) + ".",
                    MessageIcon::exclamation, button::ok, button::ok});
}

void PortfolioController::restoreBackup(const BackupCopy& copy) {
    // A name of its own, never one that is taken: neither the portfolio the copy was made of
    // nor any other file is replaced.
    const fs::path folder(state_.workingFolder);
    // The copy's name is made safe again: the folder may hold files the program did not name.
    const std::string base = backupStem(copy.stem + ".tvq") + "-restored-" + copy.time;
    const std::string extension = backupExtension("x" + copy.extension);
    StoreStatus status{StoreError::FileExists};
    fs::path target;
    for (int serial = 1; status.error == StoreError::FileExists && serial <= 1000; ++serial) {
        std::string name = base;
        if (serial > 1) {
            name += '-';
            name += std::to_string(serial);
        }
        name += extension;
        target = folder / name;
        status = quillon::restoreBackup(copy, target);
    }
    if (!status.ok()) {
        messages_.show({"Restore Backup",
                        "The backup " + shownFileName(copy.path.filename().string()) +
                            " could not be copied to " + shownFileName(target.string()) + ": " +
                            status.describe() + ".",
                        MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    switchTo(target.string(), Remember::yes);
}

bool PortfolioController::switchTo(const std::string& path, Remember remember) {
    // Our own write lock would refuse a second opening of the open file: it is closed
    // first, and opened again when the new opening fails.
    std::error_code error;
    const bool reopening = store_->isOpen() && fs::equivalent(path, state_.portfolioFile, error);
    if (reopening) {
        (void)store_->close(); // closing always succeeds
    }
    LoadedPortfolio loaded;
    if (const StoreStatus status = load(path, loaded); !status.ok()) {
        reportOpenFailure(path, status);
        if (reopening) {
            if (const StoreStatus again = openStoreFile(*store_, state_.portfolioFile);
                !again.ok()) {
                // Gone meanwhile (removed, its disk unmounted): none is open now.
                reportOpenFailure(state_.portfolioFile, again);
                state_.portfolioFile.clear();
                state_.pendingAdd = 0;
                state_.loans.clear();
                showPortfolio(Remember::no);
            }
        }
        return false;
    }
    state_.pendingAdd = 0; // its record stays in the old file, marked for removal
    adopt(loaded, path);
    showPortfolio(remember);
    return true;
}

void PortfolioController::adopt(LoadedPortfolio& loaded, const std::string& path) {
    (void)store_->close(); // closing always succeeds
    store_ = std::move(loaded.store);
    state_.portfolioFile = path;
    state_.loans = std::move(loaded.loans);
    work_.oldPayoff = loaded.lastPayoff;
}

bool PortfolioController::choosePortfolioAtStartup() {
    rememberStartupChoice_ = Remember::yes;
    state_.portfolioFile.clear();
    const ProfileRead lastFile = readProfileValue(kLastFileProfile, kLastFileSection, kLastFileKey);
    reportProfileProblem(lastFile.status);
    const std::string& remembered = lastFile.value;
    std::string failed;
    if (!isBlank(remembered)) {
        const std::string path = rememberedFile(std::string(trimmedRight(remembered)));
        LoadedPortfolio loaded;
        const StoreStatus status = load(path, loaded);
        if (status.ok()) {
            adopt(loaded, path);
            return false;
        }
        // A disk that is not mounted today: its portfolio stays the one remembered.
        reportOpenFailure(path, status);
        failed = path;
        rememberStartupChoice_ = Remember::no;
    }
    const std::string example = rememberedFile("Example.tvq");
    if (example != failed) {
        LoadedPortfolio loaded;
        if (load(example, loaded).ok()) {
            adopt(loaded, example);
            return false;
        }
    }
    // An existing Newfile.tvq holds the user's loans from an earlier first start: it is
    // opened, never replaced by an empty one.
    const std::string newfile = rememberedFile("Newfile.tvq");
    if (newfile == failed) {
        return false;
    }
    std::error_code error;
    bool created = false;
    if (!fs::exists(newfile, error)) {
        if (!createEmptyPortfolio(newfile)) {
            return false;
        }
        created = true;
    }
    LoadedPortfolio loaded;
    if (const StoreStatus status = load(newfile, loaded); !status.ok()) {
        reportOpenFailure(newfile, status);
        return false;
    }
    adopt(loaded, newfile);
    return created;
}

bool PortfolioController::chooseNamedPortfolio(const std::string& path) {
    rememberStartupChoice_ = Remember::yes;
    const std::string file = absolutePath(path);
    LoadedPortfolio loaded;
    if (const StoreStatus status = load(file, loaded); !status.ok()) {
        reportOpenFailure(file, status);
        return false;
    }
    adopt(loaded, file);
    return true;
}

bool PortfolioController::createEmptyPortfolio(const std::string& path) {
    // The header record goes in before the file takes its name: a failure leaves no portfolio
    // without one behind (and an earlier file of that name whole).
    StoreStatus headerAdded;
    const StoreStatus created = RecordStore::create(
        path, RecordStore::CreateMode::ReplaceExisting, [&](RecordStore& store) {
            auto header = std::make_unique<LoanRecord>();
            header->setCreatedDate(today(clock_));
            header->setCreatedTime(timeOfDay(clock_));
            header->setChanged(header->created());
            headerAdded = store.add(*header).status;
            return headerAdded;
        });
    if (!headerAdded.ok()) {
        return check(headerAdded, textId("Portfolio", "Can't Add First Record"));
    }
    return check(created, textId("Portfolio", "Can't Create File"));
}

void PortfolioController::showStartupPortfolio() {
    showPortfolio(rememberStartupChoice_);
}

void PortfolioController::showPortfolio(Remember remember) {
    // First: the commands enabled below stay disabled while nothing can be stored.
    view_.setReadOnly(store_->isReadOnly());
    view_.setCaption(caption());
    view_.setAddCopyEnabled(true);
    view_.listChanged();
    state_.choice = state_.loans.empty() ? 0 : 1;
    view_.choiceChanged(state_.choice);
    displaySelection();
    if (!store_->isOpen()) {
        return;
    }
    // Only a portfolio that opened is remembered: one that fails must not be opened into at
    // every later start.
    if (remember == Remember::yes) {
        // Losing it costs one start: the user is told once, and the portfolio stays open.
        const ProfileStatus lastFile = setProfileValue(
            kLastFileProfile, kLastFileSection, kLastFileKey, rememberedName(state_.portfolioFile));
        reportProfileProblem(lastFile);
        // A settings folder that cannot be written fails both files: the user hears of it once.
        const ProfileStatus recent = rememberRecentPortfolio(state_.portfolioFile);
        if (lastFile.ok()) {
            reportProfileProblem(recent);
        }
        if (openedListener_) {
            openedListener_(state_.portfolioFile);
        }
    }
}

std::string PortfolioController::caption() const {
    if (!store_->isOpen()) {
        return state_.titleString;
    }
    return padded(state_.titleString, 50) + " (" + shownFileName(state_.portfolioFile) + ")" +
           (store_->isReadOnly() ? userText("Portfolio", " (read-only)") : std::string());
}

void PortfolioController::reportOpenFailure(const std::string& path, const StoreStatus& status) {
    messages_.show({userText("Portfolio", "Can't Open Quillon File"),
                    fillText(userText("Portfolio", "The portfolio %1 could not be opened: %2. The "
                                                   "file was not changed."),
                             {shownFileName(path), status.describe()}),
                    MessageIcon::exclamation, button::ok, button::ok});
}

void PortfolioController::reportProfileProblem(const ProfileStatus& status) {
    if (status.ok() || !profileProblemsShown_.insert(status.file).second) {
        return;
    }
    messages_.show({userText("Portfolio", "Can't Use Quillon Settings"),
                    fillText(userText("Portfolio", "The settings file %1 could not be used: %2. "
                                                   "Quillon goes on without it and leaves the "
                                                   "file as it is."),
                             {status.file, status.reason}),
                    MessageIcon::exclamation, button::ok, button::ok});
}

void PortfolioController::closePortfolio() {
    (void)store_->close(); // closing always succeeds
}

void PortfolioController::newPortfolio(const std::string& path) {
    const std::string target = absolutePath(path);
    if (target == state_.portfolioFile && store_->isOpen()) {
        messages_.show({userText("Portfolio", "Create a New Quillon File"),
                        fillText(userText("Portfolio", "%1 is the portfolio that is open. Choose "
                                                       "another name for the new portfolio."),
                                 {shownFileName(target)}),
                        MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    if (heldByAnotherProgram(target)) {
        messages_.show(
            {userText("Portfolio", "Create a New Quillon File"),
             fillText(userText("Portfolio", "%1 is open in another program and was not replaced."),
                      {shownFileName(target)}),
             MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    if (keepBackupBeforeReplacing(target, "Create a New Quillon File") &&
        createEmptyPortfolio(target)) {
        switchTo(target, Remember::yes);
    }
}

void PortfolioController::openPortfolio(const std::string& path) {
    switchTo(absolutePath(path), Remember::yes);
}

void PortfolioController::savePortfolioAs(const std::string& path) {
    if (refusedWithoutPortfolio()) {
        return;
    }
    const std::string target = absolutePath(path);
    if (target == state_.portfolioFile) {
        messages_.show({userText("Portfolio", "Save Quillon File As ..."),
                        fillText(userText("Portfolio", "%1 is the portfolio that is open. Choose "
                                                       "another name for the copy."),
                                 {shownFileName(target)}),
                        MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    if (heldByAnotherProgram(target)) {
        messages_.show(
            {userText("Portfolio", "Save Quillon File As ..."),
             fillText(userText("Portfolio", "%1 is open in another program and was not replaced."),
                      {shownFileName(target)}),
             MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    if (!keepBackupBeforeReplacing(target, "Save Quillon File As ...")) {
        return;
    }
    // After a failed copy the portfolio that was open stays the open one.
    if (check(store_->copyTo(target), textId("Portfolio", "Can't Copy Quillon")) &&
        switchTo(target, Remember::yes)) {
        state_.changeFile = target;
    }
}

bool PortfolioController::refusedAsReadOnly() {
    if (!store_->isReadOnly()) {
        return false;
    }
    messages_.show({userText("Portfolio", "Read-Only Quillon File"),
                    userText("Portfolio", kReadOnlySentence), MessageIcon::exclamation, button::ok,
                    button::ok});
    return true;
}

bool PortfolioController::refusedWithoutPortfolio() {
    if (store_->isOpen()) {
        return false;
    }
    messages_.show({"Quillon", userText("Portfolio", "Open or create a portfolio first."),
                    MessageIcon::exclamation, button::ok, button::ok});
    return true;
}

StoreStatus PortfolioController::readStoredLoan(RecordPosition position, LoanRecord& mov,
                                                HomeValue& homeValue, RateSchedule& rateSchedule) {
    // The loan commands rewrite or delete the current record: peeking leaves it the loan shown.
    StoreStatus status = store_->peek(position, mov);
    if (status.ok()) {
        status = store_->readHomeValue(position, homeValue);
    }
    if (status.ok()) {
        status = store_->readRateSchedule(position, rateSchedule);
    }
    return status;
}

StoredLoanFigures PortfolioController::storedLoanFiguresAt(RecordPosition position) {
    auto mov = std::make_unique<LoanRecord>();
    HomeValue homeValue;
    RateSchedule rateSchedule;
    StoredLoanFigures stored;
    stored.status = readStoredLoan(position, *mov, homeValue, rateSchedule);
    if (stored.status.ok()) {
        stored.figures = storedLoanFigures(*mov, homeValue, rateSchedule, clock_);
    }
    return stored;
}

// ---------------------------------------------------------------------------------------------
// The list

void PortfolioController::insertIntoList() {
    state_.loans.insertSorted(loanListEntry(mov_, store_->currentPosition()));
}

void PortfolioController::removeFromList() {
    const RecordPosition current = store_->currentPosition();
    int n = 1;
    do {
        const LoanListEntry* entry = state_.loans.at(n);
        if (entry == nullptr) {
            lastError_ = listEntryMissing();
            checkError(textId("Portfolio", "Can't Get Element"));
            return;
        }
        if (entry->pointer == current) {
            state_.loans.remove(n);
        } else {
            ++n;
        }
    } while (n <= state_.loans.size());
}

void PortfolioController::displaySelection() {
    const bool shown = !state_.loans.empty();
    view_.setLoanCommandsEnabled(shown);
    if (!shown) {
        // Nothing of an earlier loan or portfolio may stay on screen.
        state_.recordChanged = false;
        view_.setSaveEnabled(false);
        clearShownLoan();
        return;
    }
    const LoanListEntry* entry = state_.loans.at(state_.choice);
    if (entry == nullptr) {
        lastError_ = listEntryMissing();
        checkError(textId("Portfolio", "Can't Get Element"));
        return;
    }
    const LoanListEntry chosen = *entry;
    state_.currentPointer = chosen.pointer;
    const LoanRecord before = mov_;
    if (check(store_->read(state_.currentPointer, mov_),
              textId("Portfolio", "Can't Select Quillon File"))) {
        // The values beside the record; one that cannot be read is reported, and the loan is
        // shown as one without it.
        HomeValue homeValue;
        check(store_->readHomeValue(state_.currentPointer, homeValue),
              textId("Portfolio", "Can't Select Quillon File"));
        session_.setShownHomeValue(homeValue);
        state_.shownHomeValue = homeValue;
        RateSchedule rateSchedule;
        check(store_->readRateSchedule(state_.currentPointer, rateSchedule),
              textId("Portfolio", "Can't Select Quillon File"));
        session_.setShownRateSchedule(rateSchedule);
        state_.shownRateSchedule = rateSchedule;
    } else {
        mov_ = before;
    }
    view_.redrawLoanFields();
    work_.currentRecord = mov_;
    state_.recordChanged = false;
    view_.setSaveEnabled(false);
    // The loan's own payoff period decides which edited payments the calculation keeps;
    // one carried over from another loan would silently restore some of them.
    work_.oldPayoff = mov_.payoffPeriod();
    calculateShownLoan();
    view_.redrawLoanFields();
    view_.placeControls();
}

void PortfolioController::calculateShownLoan() {
    (void)session_.calculate(); // a refusal is one of the figures the window shows
}

void PortfolioController::clearShownLoan() {
    session_.clear();
    view_.redrawLoanFields();
}

void PortfolioController::selectCurrentEntry(RecordPosition chosen) {
    // By position, not by key: of two loans with equal keys (a duplicate saved under its
    // original's name) the one just saved, or the one the user chose, is the one shown.
    const RecordPosition wanted = chosen != 0 ? chosen : state_.currentPointer;
    const int n = state_.loans.findPointer(wanted);
    if (n != 0) {
        state_.choice = n;
        view_.choiceChanged(n);
        view_.focusList();
    }
}

void PortfolioController::selectionChanged(int n) {
    const LoanListEntry* entry = state_.loans.at(n);
    if (entry == nullptr) {
        return;
    }
    const int shownChoice = state_.choice;
    const RecordPosition chosen = entry->pointer;
    state_.choice = n;
    // On a read-only portfolio the edits of the loan shown cannot be kept anywhere, which the
    // window says once for the whole portfolio: the chosen loan is shown.
    bool save = state_.recordChanged && !store_->isReadOnly();
    if (state_.pendingAdd != 0) {
        if (!isBlank(mov_.title())) {
            state_.pendingAdd = 0;
        } else {
            deletePendingAdd();
            save = false;
            // The chosen entry keeps its place: the pending entry stood last.
        }
    }
    if (save && saveRecord(chosen) == SaveOutcome::failed) {
        // The loan shown keeps its edits and stays the choice.
        state_.choice = shownChoice;
        view_.choiceChanged(shownChoice);
        return;
    }
    displaySelection();
}

// ---------------------------------------------------------------------------------------------
// Loan commands

bool PortfolioController::addRecord() {
    const LoanRecord given = mov_;
    mov_.setDeleted(1);
    mov_.setCreatedDate(today(clock_));
    mov_.setCreatedTime(timeOfDay(clock_));
    mov_.setChanged(mov_.created());
    // A duplicate takes the home value and rate schedule of the loan shown along; a new loan
    // has neither.
    const AddResult added = store_->add(mov_, session_.homeValue(), session_.rateSchedule());
    if (!check(added.status, textId("Portfolio", "Can't Add Quillon Record"))) {
        mov_ = given;
        return false;
    }
    state_.pendingAdd = added.position;
    view_.setAddCopyEnabled(false);
    LoanListEntry entry;
    entry.pointer = state_.pendingAdd;
    state_.loans.append(entry);
    view_.listChanged();
    state_.choice = state_.loans.size();
    view_.choiceChanged(state_.choice);
    displaySelection();
    view_.focusTitle();
    fieldEntered();
    return true;
}

void PortfolioController::addCommand() {
    if (refusedWithoutPortfolio() || refusedAsReadOnly()) {
        return;
    }
    const LoanRecord shown = mov_;
    const HomeValue shownHomeValue = session_.homeValue();
    const RateSchedule shownRateSchedule = session_.rateSchedule();
    mov_.clear();
    session_.setShownHomeValue({});
    session_.setShownRateSchedule({});
    if (!addRecord()) {
        // The fields still show it: the working record must hold it too.
        mov_ = shown;
        session_.setShownHomeValue(shownHomeValue);
        session_.setShownRateSchedule(shownRateSchedule);
    }
}

void PortfolioController::duplicateCommand() {
    if (refusedWithoutPortfolio() || refusedAsReadOnly()) {
        return;
    }
    // The whole group stays disabled while the copy is pending: a second add would orphan
    // it. A failed add has been reported and left the loan shown as it was.
    (void)addRecord();
}

void PortfolioController::addLoanCommand(const LoanRecord& loan, const HomeValue& homeValue) {
    if (refusedWithoutPortfolio() || refusedAsReadOnly()) {
        return;
    }
    // A second pending add would orphan the first.
    if (!deletePendingAdd()) {
        return;
    }
    const LoanRecord shown = mov_;
    const HomeValue shownHomeValue = session_.homeValue();
    const RateSchedule shownRateSchedule = session_.rateSchedule();
    mov_ = loan;
    session_.setShownHomeValue(homeValue);
    // The new loan's rate is its own: the changes of the loan shown do not come with it.
    session_.setShownRateSchedule({});
    if (!addRecord()) {
        mov_ = shown;
        session_.setShownHomeValue(shownHomeValue);
        session_.setShownRateSchedule(shownRateSchedule);
        return;
    }
    saveCommand();
}

bool PortfolioController::deletePendingAdd() {
    if (state_.pendingAdd == 0) {
        return true;
    }
    StoreStatus status = store_->begin();
    if (status.ok()) {
        status = store_->read(state_.pendingAdd, mov_);
    }
    if (status.ok()) {
        removeFromList();
        status = store_->deleteCurrent();
    }
    if (status.ok()) {
        status = store_->commit();
    }
    if (!status.ok()) {
        // The pending record is marked: it leaves the file at the next opening all the same,
        // so the discard goes on without a word. The rollback leaves it the current record,
        // which no later save may mark and store again.
        (void)store_->rollback(); // without a transaction there is nothing to roll back
        store_->rewind();
        if (const int n = state_.loans.findPointer(state_.pendingAdd); n != 0) {
            state_.loans.remove(n);
        }
    }
    view_.listChanged();
    state_.pendingAdd = 0;
    view_.setAddCopyEnabled(true);
    if (state_.loans.empty()) {
        state_.recordChanged = false;
        view_.setSaveEnabled(false);
        view_.setLoanCommandsEnabled(false);
    }
    return status.ok();
}

void PortfolioController::deleteCommand() {
    if (refusedAsReadOnly()) {
        return;
    }
    // A deleted loan cannot be brought back from the program: a stray key press must not
    // delete one without asking.
    if (standardWarning(messages_, ErrorState{}, Warning::confirmDelete, "") != button::ok) {
        return;
    }
    if (state_.pendingAdd != 0) {
        // The new loan goes as a stored one does: the loan now at the choice is shown, so that
        // no later command works on the discarded record. A discard the file refused has left
        // no current record, and reading one now would fail the same way.
        if (deletePendingAdd()) {
            showChoiceAfterDelete();
        }
        return;
    }
    const LoanList listBefore = state_.loans;
    const std::uint8_t deletedBefore = mov_.deleted();
    removeFromList();
    mov_.setDeleted(1);
    if (!check(store_->rewrite(mov_), textId("Portfolio", "Can't Delete Saved Record"))) {
        // The loan is still stored: it stays listed and shown.
        mov_.setDeleted(deletedBefore);
        state_.loans = listBefore;
        view_.listChanged();
        return;
    }
    view_.listChanged();
    showChoiceAfterDelete();
}

void PortfolioController::showChoiceAfterDelete() {
    if (state_.choice < 1 || state_.choice > state_.loans.size()) {
        state_.choice = state_.loans.size();
    }
    view_.choiceChanged(state_.choice);
    displaySelection();
    view_.focusList();
}

PortfolioController::SaveOutcome PortfolioController::saveRecord(RecordPosition chosen) {
    // Everything the save may change, so that a failure at any step gives it all back.
    const LoanList listBefore = state_.loans;
    const LoanRecord edited = mov_;
    auto restore = [&]() {
        (void)store_->rollback(); // without a transaction there is nothing to roll back
        state_.loans = listBefore;
        mov_ = edited;
        view_.listChanged();
    };

    const StoreStatus began = store_->begin();
    removeFromList();
    if (!began.ok()) {
        restore();
        check(began, textId("Portfolio", "Can't Save Quillon File"));
        return SaveOutcome::failed;
    }
    mov_ = work_.currentRecord;
    mov_.setDeleted(1);
    if (const StoreStatus marked = store_->rewrite(mov_); !marked.ok()) {
        restore();
        // Without a current record there is no stored version to supersede: the loan shown
        // was just discarded, or the portfolio is empty (and "Can't Get Element" has said
        // so). The save stops there without a message and its caller goes on.
        if (marked.error == StoreError::NoCurrentRecord) {
            return SaveOutcome::nothingStored;
        }
        check(marked, textId("Portfolio", "Can't Save Quillon File"));
        return SaveOutcome::failed;
    }
    mov_ = edited;
    buildKeys(mov_);
    mov_.setDeleted(0);
    mov_.setChangedDate(today(clock_));
    mov_.setChangedTime(timeOfDay(clock_));
    if (const StoreStatus added =
            store_->add(mov_, session_.homeValue(), session_.rateSchedule()).status;
        !added.ok()) {
        restore();
        check(added, textId("Portfolio", "Can't Add Saved Record"));
        return SaveOutcome::failed;
    }
    if (const StoreStatus committed = store_->commit(); !committed.ok()) {
        restore();
        check(committed, textId("Portfolio", "Can't Save Quillon File"));
        return SaveOutcome::failed;
    }
    insertIntoList();
    view_.listChanged();
    state_.currentPointer = store_->currentPosition();
    state_.pendingAdd = 0;
    view_.setAddCopyEnabled(true);
    selectCurrentEntry(chosen);
    return SaveOutcome::saved;
}

void PortfolioController::saveCommand() {
    if (refusedAsReadOnly()) {
        return;
    }
    if (state_.pendingAdd != 0 && isBlank(mov_.title())) {
        deletePendingAdd();
        return;
    }
    const RecordPosition pending = state_.pendingAdd;
    state_.pendingAdd = 0;
    if (saveRecord() == SaveOutcome::failed) {
        state_.pendingAdd = pending;
        return;
    }
    state_.recordChanged = false;
    state_.loans.sort();
    view_.listChanged();
    view_.choiceChanged(state_.choice);
    displaySelection();
}

bool PortfolioController::hasUnsavedChanges() const {
    if (!store_->isOpen() || store_->isReadOnly() || state_.loans.empty()) {
        return false;
    }
    if (state_.pendingAdd != 0) {
        return !isBlank(mov_.title()); // a nameless new loan is discarded in any case
    }
    if (!state_.recordChanged) {
        return false;
    }
    // Entering a field marks the loan without changing it: only a real difference counts.
    const LoanRecord& shown = work_.currentRecord;
    return mov_.title() != shown.title() ||
           calculationInputs(mov_, session_.homeValue(), session_.rateSchedule()) !=
               calculationInputs(shown, state_.shownHomeValue, state_.shownRateSchedule);
}

void PortfolioController::revertCommand() {
    if (state_.loans.empty()) {
        return;
    }
    if (state_.pendingAdd != 0) {
        deletePendingAdd();
        if (state_.loans.empty()) {
            clearShownLoan();
            return;
        }
        state_.choice = std::min(state_.choice, state_.loans.size());
        view_.choiceChanged(state_.choice);
    }
    displaySelection();
}

void PortfolioController::calculateCommand() {
    if (!store_->isReadOnly()) {
        saveCommand();
        return;
    }
    calculateShownLoan();
    view_.redrawLoanFields();
    view_.placeControls();
}

void PortfolioController::saveEditedPayments() {
    if (refusedAsReadOnly()) {
        // The edited payments stay in the working record, for the tables to show; the figures
        // are those of the schedule they make.
        calculateShownLoan();
        view_.redrawLoanFields();
        return;
    }
    state_.pendingAdd = 0;
    mov_.setPaymentChanged(1);
    if (saveRecord() == SaveOutcome::failed) {
        return;
    }
    state_.recordChanged = false;
    displaySelection();
}

// ---------------------------------------------------------------------------------------------
// Field events

void PortfolioController::markChanged() {
    if (state_.loans.empty()) {
        view_.showAddHint();
        return;
    }
    view_.setSaveEnabled(true);
    state_.recordChanged = true;
}

void PortfolioController::valueEntered() {
    markChanged();
}

void PortfolioController::fieldEntered() {
    findCompound(mov_);
    findPayCycle(mov_);
    markChanged();
    resolutionChanged();
}

void PortfolioController::compoundingTouched() {
    if (state_.loans.empty()) {
        view_.showAddHint();
        return;
    }
    findCompound(mov_);
    markChanged();
    resolutionChanged();
}

void PortfolioController::payCycleTouched() {
    if (state_.loans.empty()) {
        view_.showAddHint();
        return;
    }
    findPayCycle(mov_);
    // Left for the next field entered, the compounding would price the next Calculate with
    // the periods of the cycle chosen before: the payment would depend on where the user
    // clicked next.
    if (compoundFollowsPayCycle(mov_)) {
        findCompound(mov_);
    }
    markChanged();
    resolutionChanged();
}

void PortfolioController::resolutionChanged() {
    // The resolved periods are inputs of the calculation: the figures may be out of date now.
    view_.showResults();
}

// ---------------------------------------------------------------------------------------------

void PortfolioController::checkError(const std::string& caption) {
    quillon::checkError(messages_, lastError_, userText("Portfolio", caption.c_str()));
}

bool PortfolioController::check(const StoreStatus& status, const std::string& caption) {
    lastError_ = toErrorState(status);
    checkError(caption);
    return status.ok();
}

bool PortfolioController::heldByAnotherProgram(const std::string& path) {
    RecordStore probe;
    const StoreStatus status = probe.open(path);
    (void)probe.close(); // closing always succeeds
    return status.error == StoreError::Locked;
}

} // namespace quillon
