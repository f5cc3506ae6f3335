// The portfolio controller: file lifecycle, the loan list and record maintenance.
#include "app/portfolio_controller.hpp"

#include "app/build_keys.hpp"
#include "core/calculate.hpp"
#include "core/date_number.hpp"
#include "core/fixed_text.hpp"
#include "core/pay_cycle.hpp"
#include "platform/profile_file.hpp"
#include "support/check_error.hpp"
#include "support/standard_warning.hpp"

#include <filesystem>

namespace quillon {

namespace {

// Keeps the portfolio file, the loan list and the one working loan in step, and tells the view
// what to redraw. The path is picked first, then openOrvale reads the file into the list;
// displaySelection brings the chosen loan into mov_, keeps its stored form in work_.currentRecord
// and calculates it. Saving and deleting act on the store's current record, so the loan has to be
// read before either. Touching a field sets recordChanged, and choosing another loan then saves
// the edited one first. pendingAdd holds the position of an added loan until it is saved or
// discarded.
const char* const kLastFileProfile = "mortgage.ini";
const char* const kLastFileSection = "CurrentFile";
const char* const kLastFileKey = "OrvaleFile";

// The four controls of the ADD and COPY group, and the SAVE pair.
const char* const kAddCopyButtons[] = {"?NEW", "?DUPLICATE"};
const char* const kAddCopyMenuItems[] = {"?FILMNEW", "?FILMDUPLICATE"};
const char* const kSaveControls[] = {"?SAVE", "?FILMSAVE"};

// The error of a list operation that found no entry.
ErrorState listEntryMissing() {
    return {30, "Entry Not Found", 0, {}};
}

} // namespace

PortfolioController::PortfolioController(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                                         MessageBox& messages, PortfolioView& view)
    : mov_(mov), work_(work), clock_(clock), messages_(messages), view_(view) {}

// ---------------------------------------------------------------------------------------------
// Portfolio files

std::string PortfolioController::absolutePath(const std::string& path) const {
    // Dots in the path are folded as well, so "a/../b.tvq" and "b.tvq" give the same text;
    // newPortfolio and savePortfolioAs rely on that when they compare names.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool PortfolioController::choosePortfolioAtStartup() {
    const std::string remembered = profileValue(kLastFileProfile, kLastFileSection, kLastFileKey);
    // A remembered path is taken without trying it, so one that no longer opens is reported by
    // openOrvale instead of giving way to Example.tvq.
    if (!isBlank(remembered)) {
        state_.orvaleFile = absolutePath(std::string(trimmedRight(remembered)));
        return false;
    }
    state_.orvaleFile = absolutePath("Example.tvq");
    // A successful trial leaves the store open, and openOrvale goes on with it rather than opening
    // the file again.
    if (store_.open(state_.orvaleFile).ok()) {
        return false;
    }
    // An existing Newfile.tvq holds the user's loans from an earlier first start: it is
    // opened, never replaced by an empty one.
    state_.orvaleFile = absolutePath("Newfile.tvq");
    if (std::filesystem::exists(state_.orvaleFile)) {
        return false;
    }
    return createEmptyPortfolio(state_.orvaleFile);
}

bool PortfolioController::chooseNamedPortfolio(const std::string& path) {
    state_.orvaleFile = absolutePath(path);
    if (store_.open(state_.orvaleFile).ok()) {
        return true;
    }
    reportOpenFailure(state_.orvaleFile);
    return false;
}

// The store steps before the close run only if the one before succeeded, so a failure shows one
// message and not a chain of them. mov_ is cleared even then, and the store ends closed:
// openOrvale has to open the file afresh.
bool PortfolioController::createEmptyPortfolio(const std::string& path) {
    StoreStatus status = RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting);
    bool created = check(status, "Can't Create File");
    if (created) {
        created = check(store_.open(path), "Can't Open New File");
    }
    mov_.clear();
    mov_.setCreatedDate(today(clock_));
    mov_.setCreatedTime(timeOfDay(clock_));
    mov_.setChanged(mov_.created());
    if (created) {
        created = check(store_.add(mov_).status, "Can't Add First Record");
    }
    store_.close();
    setAddCopyEnabled(true);
    return created;
}

// The store may already be open from the start-up choice, in which case it is used as it is. A
// caller that switches to another file must therefore close the store first, or the list would be
// filled from the old one.
void PortfolioController::openOrvale() {
    view_.setCaption(padded(state_.titleString, 50) + " (" +
                     std::string(trimmedRight(state_.orvaleFile)) + ")");
    setAddCopyEnabled(true);
    const bool opened = store_.isOpen() || store_.open(state_.orvaleFile).ok();
    setProfileValue(kLastFileProfile, kLastFileSection, kLastFileKey, state_.orvaleFile);
    state_.allQueue.clear();
    if (!opened) {
        reportOpenFailure(state_.orvaleFile);
    } else {
        store_.begin();
        store_.rewind();
        // Taken as a loan, the header would be listed or, having the blank title of the cleared
        // record it is made from, purged.
        bool more = store_.readNext(mov_).ok(); // the header: passed over
        while (more && (more = store_.readNext(mov_).ok())) {
            if (mov_.deleted() != 0 || isBlank(mov_.title())) {
                store_.deleteCurrent();
            } else {
                state_.allQueue.append(loanListEntry(mov_, store_.currentPosition()));
            }
        }
        state_.allQueue.sort();
        store_.commit();
    }
    view_.listChanged();
    state_.choice = state_.allQueue.empty() ? 0 : 1;
    view_.choiceChanged(state_.choice);
    work_.oldPayoff = mov_.payoff();
    displaySelection();
}

void PortfolioController::reportOpenFailure(const std::string& path) {
    messages_.show({"Can't Open Quillon File",
                    "The portfolio " + path + " could not be opened: " +
                        store_.lastStatus().describe() + ". The file was not changed.",
                    MessageIcon::exclamation, button::ok, button::ok});
}

void PortfolioController::closePortfolio() {
    store_.close();
}

void PortfolioController::newPortfolio(const std::string& path) {
    const std::string target = absolutePath(path);
    if (target == state_.orvaleFile && store_.isOpen()) {
        messages_.show({"Create a New Quillon File",
                        target + " is the portfolio that is open. Choose another name for the "
                                 "new portfolio.",
                        MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    if (heldByAnotherProgram(target)) {
        messages_.show({"Create a New Quillon File",
                        target + " is open in another program and was not replaced.",
                        MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    // The position belongs to the file being left. The record there is still marked, so that
    // file's next opening removes it.
    state_.pendingAdd = 0;
    store_.close();
    state_.orvaleFile = target;
    createEmptyPortfolio(target);
    openOrvale();
}

void PortfolioController::openPortfolio(const std::string& path) {
    state_.pendingAdd = 0;
    store_.close();
    state_.orvaleFile = absolutePath(path);
    openOrvale();
}

void PortfolioController::savePortfolioAs(const std::string& path) {
    const std::string target = absolutePath(path);
    if (target == state_.orvaleFile) {
        messages_.show({"Save Quillon File As ...",
                        target + " is the portfolio that is open. Choose another name for the "
                                 "copy.",
                        MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    if (heldByAnotherProgram(target)) {
        messages_.show({"Save Quillon File As ...",
                        target + " is open in another program and was not replaced.",
                        MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    state_.pendingAdd = 0;
    // The store lets go of the file before it is copied. A failed close is reported but does not
    // stop the copy.
    check(store_.close(), "Can't Close Quillon");
    const bool copied =
        check(RecordStore::copyFile(state_.orvaleFile, target), "Can't Copy Quillon");
    if (copied) {
        state_.changeFile = target;
        state_.orvaleFile = target;
    }
    // After a failed copy the portfolio that was open stays the open one.
    openOrvale();
}

// ---------------------------------------------------------------------------------------------
// The list

void PortfolioController::insertQueue() {
    state_.allQueue.insertSorted(loanListEntry(mov_, store_.currentPosition()));
}

// Removes every entry that points at the store's current record, so that record must be the
// intended one when this is called. An empty list is reported as a missing element.
void PortfolioController::deleteQueue() {
    const RecordPosition current = store_.currentPosition();
    int n = 1;
    do {
        const LoanListEntry* entry = state_.allQueue.at(n);
        if (entry == nullptr) {
            lastError_ = listEntryMissing();
            checkError("Can't Get Element");
            return;
        }
        // After a removal n stays, because the next entry has moved into its place. With pointers
        // 5, 9, 9, 7 and current 9, n goes 1, 2, 2, 2, 3 and both nines are gone.
        if (entry->pointer == current) {
            state_.allQueue.remove(n);
        } else {
            ++n;
        }
    } while (n <= state_.allQueue.size());
}

void PortfolioController::displaySelection() {
    if (state_.allQueue.empty()) {
        // Nothing of an earlier loan or portfolio may stay on screen.
        clearShownLoan();
        return;
    }
    const LoanListEntry* entry = state_.allQueue.at(state_.choice);
    if (entry == nullptr) {
        lastError_ = listEntryMissing();
        checkError("Can't Get Element");
        return;
    }
    const LoanListEntry chosen = *entry;
    state_.currentPointer = chosen.pointer;
    const LoanRecord before = mov_;
    if (!check(store_.read(state_.currentPointer, mov_), "Can't Select Quillon File")) {
        mov_ = before;
    }
    view_.redrawLoanFields();
    // saveRecord writes this copy back with the deletion mark, so it must be the loan as stored,
    // taken before the calculation is handed mov_.
    work_.currentRecord = mov_;
    state_.currentSortKey = chosen.titleKey;
    state_.recordChanged = 0;
    setSaveEnabled(false);
    // The loan's own payoff period decides which edited payments the calculation keeps;
    // one carried over from another loan would silently restore some of them.
    work_.oldPayoff = mov_.payoff();
    calculateShownLoan();
    view_.redrawLoanFields();
    view_.placeControls();
}

void PortfolioController::calculateShownLoan() {
    const CalcOutcome outcome = calculate(mov_, work_, clock_);
    state_.calculationRefusal = outcome.reason();
    state_.calculatedInputs = calculationInputs(mov_);
}

void PortfolioController::clearShownLoan() {
    mov_.clear();
    (void)work_.payment.store(Decimal());
    (void)work_.totalPayment.store(Decimal());
    (void)work_.remainingPrincipal.store(Decimal());
    work_.payoffDate = 0;
    state_.calculationRefusal.clear();
    state_.calculatedInputs.reset();
    view_.redrawLoanFields();
}

void PortfolioController::selectCurrentEntry() {
    // A key left by selectionChanged wins over the saved loan's own, so a save made on the way to
    // another loan ends on that other loan. Without a match the choice is left alone.
    if (!isBlank(state_.newSortKey)) {
        state_.currentSortKey = state_.newSortKey;
    }
    const int n = state_.allQueue.find(state_.currentSortKey);
    if (n != 0) {
        state_.choice = n;
        view_.choiceChanged(n);
        view_.focusControl("?FILMLIST");
    }
}

// Example: entry 2 is edited and the user picks entry 4. If the edited title now sorts last,
// saving moves the picked loan up to 3; newSortKey lets selectCurrentEntry find it there, and
// displaySelection shows it.
void PortfolioController::selectionChanged(int n) {
    const LoanListEntry* entry = state_.allQueue.at(n);
    if (entry == nullptr) {
        return;
    }
    const int shownChoice = state_.choice;
    state_.choice = n;
    state_.newSortKey = entry->titleKey;
    bool save = state_.recordChanged == 1;
    // With a title, a pending loan goes the way of any edited one; without a title it is discarded
    // and nothing is saved, even though recordChanged is set.
    if (state_.pendingAdd != 0) {
        if (!isBlank(mov_.title())) {
            state_.pendingAdd = 0;
        } else {
            deletePendingAdd();
            save = false;
            // The chosen entry keeps its place: the pending entry stood last.
        }
    }
    if (save && saveRecord() == SaveOutcome::failed) {
        // The loan shown keeps its edits and stays the choice.
        state_.choice = shownChoice;
        view_.choiceChanged(shownChoice);
        state_.newSortKey.clear();
        return;
    }
    displaySelection();
    state_.newSortKey.clear();
}

// ---------------------------------------------------------------------------------------------
// Loan commands

bool PortfolioController::addRecord() {
    // Stored already marked: if the loan is never saved, the next opening purges its record.
    mov_.setDeleted(1);
    mov_.setCreatedDate(today(clock_));
    mov_.setCreatedTime(timeOfDay(clock_));
    mov_.setChanged(mov_.created());
    const AddResult added = store_.add(mov_);
    if (!added.status.ok()) {
        // The add reports nothing itself; without a record there is nothing to show.
        return false;
    }
    state_.pendingAdd = added.position;
    setAddCopyEnabled(false);
    // The entry gets only a position and stands last, outside the sort order; saveRecord later
    // swaps it for a sorted one.
    LoanListEntry entry;
    entry.pointer = state_.pendingAdd;
    state_.allQueue.append(entry);
    view_.listChanged();
    state_.choice = state_.allQueue.size();
    view_.choiceChanged(state_.choice);
    displaySelection();
    view_.focusControl("?MOV:TITLE");
    // Must follow displaySelection, which resets recordChanged; this sets it again, so that
    // leaving the new loan for another one saves it.
    fieldEntered();
    return true;
}

void PortfolioController::addCommand() {
    mov_.clear();
    addRecord();
}

void PortfolioController::duplicateCommand() {
    // mov_ is not cleared first, so the new record starts with whatever the working loan holds,
    // unsaved edits included.
    if (addRecord()) {
        for (const char* item : kAddCopyMenuItems) {
            view_.setControlEnabled(item, true);
        }
    }
}

void PortfolioController::deletePendingAdd() {
    if (state_.pendingAdd == 0) {
        return;
    }
    store_.begin();
    // Makes the pending record current, which deleteQueue and deleteCurrent both act on. It also
    // overwrites mov_ with the record as it was first stored.
    store_.read(state_.pendingAdd, mov_);
    deleteQueue();
    store_.deleteCurrent();
    store_.commit();
    view_.listChanged();
    state_.pendingAdd = 0;
    setAddCopyEnabled(true);
}

void PortfolioController::deleteCommand() {
    // A deleted loan cannot be brought back from the program: a stray key press must not
    // delete one without asking.
    if (standardWarning(messages_, ErrorState{}, 32, "") != button::ok) {
        return;
    }
    if (state_.pendingAdd != 0) {
        deletePendingAdd();
        return;
    }
    deleteQueue();
    view_.listChanged();
    mov_.setDeleted(1);
    store_.rewrite(mov_);
    // If entry 5 of 5 was deleted the choice falls to 4; if 2 of 5 was, it stays 2 and now means
    // the loan that followed. Deleting the only loan gives 0, and displaySelection clears the
    // fields.
    if (state_.choice < 1 || state_.choice > state_.allQueue.size()) {
        state_.choice = state_.allQueue.size();
    }
    view_.choiceChanged(state_.choice);
    displaySelection();
    view_.focusControl("?FILMLIST");
}

// Takes the loan out of the list, marks its stored version, adds the edited loan as a new record
// and commits, and only then lists the new one. The store's current record must be the loan being
// saved, as displaySelection leaves it.
PortfolioController::SaveOutcome PortfolioController::saveRecord() {
    // Everything the save may change, so that a failure at any step gives it all back.
    const LoanList listBefore = state_.allQueue;
    const LoanRecord edited = mov_;
    auto restore = [&]() {
        store_.rollback();
        state_.allQueue = listBefore;
        mov_ = edited;
        view_.listChanged();
    };

    const StoreStatus began = store_.begin();
    deleteQueue();
    if (!began.ok()) {
        // The message comes after the restore, so the list is whole again while it is shown; the
        // status was kept beforehand, so the rollback cannot change what is reported.
        restore();
        check(began, "Can't Save Quillon File");
        return SaveOutcome::failed;
    }
    // The mark goes on the loan as it was read, not on the edited one, so the superseded record
    // keeps its old contents.
    mov_ = work_.currentRecord;
    mov_.setDeleted(1);
    if (const StoreStatus marked = store_.rewrite(mov_); !marked.ok()) {
        restore();
        // Without a current record there is no stored version to supersede: the loan shown
        // was just discarded, or the portfolio is empty (and "Can't Get Element" has said
        // so). The save stops there without a message and its caller goes on.
        if (marked.error == StoreError::NoCurrentRecord) {
            return SaveOutcome::nothingStored;
        }
        check(marked, "Can't Save Quillon File");
        return SaveOutcome::failed;
    }
    mov_ = edited;
    buildKeys(mov_);
    mov_.setDeleted(0);
    mov_.setChangedDate(today(clock_));
    mov_.setChangedTime(timeOfDay(clock_));
    if (const StoreStatus added = store_.add(mov_).status; !added.ok()) {
        restore();
        check(added, "Can't Add Saved Record");
        return SaveOutcome::failed;
    }
    if (const StoreStatus committed = store_.commit(); !committed.ok()) {
        restore();
        check(committed, "Can't Save Quillon File");
        return SaveOutcome::failed;
    }
    // The store's current record is now the added one, and its position goes into both the list
    // entry and currentPointer.
    insertQueue();
    view_.listChanged();
    state_.currentPointer = store_.currentPosition();
    state_.currentSortKey = mov_.titleKey();
    state_.pendingAdd = 0;
    setAddCopyEnabled(true);
    selectCurrentEntry();
    return SaveOutcome::saved;
}

void PortfolioController::saveCommand() {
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
    state_.recordChanged = 0;
    state_.allQueue.sort();
    view_.listChanged();
    view_.choiceChanged(state_.choice);
    displaySelection();
}

void PortfolioController::saveEditedPayments() {
    state_.pendingAdd = 0;
    // Set before saveRecord takes its copy of mov_, so the flag is part of the record that is
    // added.
    mov_.setPaymentChanged(1);
    if (saveRecord() == SaveOutcome::failed) {
        return;
    }
    state_.recordChanged = 0;
    displaySelection();
}

// ---------------------------------------------------------------------------------------------
// Field events

void PortfolioController::markChanged() {
    if (state_.allQueue.empty()) {
        view_.showAddHint();
        return;
    }
    setSaveEnabled(true);
    state_.recordChanged = 1;
}

// Entering a field is enough to mark the loan changed, whether or not a value is altered.
void PortfolioController::fieldEntered() {
    findCompound(mov_);
    findPayCycle(mov_);
    markChanged();
}

void PortfolioController::compoundingTouched() {
    if (state_.allQueue.empty()) {
        view_.showAddHint();
        return;
    }
    findCompound(mov_);
    markChanged();
}

void PortfolioController::payCycleTouched() {
    if (state_.allQueue.empty()) {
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
}

// ---------------------------------------------------------------------------------------------

void PortfolioController::setAddCopyEnabled(bool enabled) {
    for (const char* button : kAddCopyButtons) {
        view_.setControlEnabled(button, enabled);
    }
    for (const char* item : kAddCopyMenuItems) {
        view_.setControlEnabled(item, enabled);
    }
}

void PortfolioController::setSaveEnabled(bool enabled) {
    for (const char* control : kSaveControls) {
        view_.setControlEnabled(control, enabled);
    }
}

void PortfolioController::checkError(const std::string& caption) {
    // The qualified name is needed: unqualified, it would find this member function and not the
    // free one.
    quillon::checkError(messages_, lastError_, caption);
}

bool PortfolioController::check(const StoreStatus& status, const std::string& caption) {
    lastError_ = toErrorState(status);
    checkError(caption);
    return status.ok();
}

bool PortfolioController::heldByAnotherProgram(const std::string& path) {
    RecordStore probe;
    // Only Locked counts as held. A missing file, or one that fails to open for another reason,
    // gives false, and the caller goes on. The probe is closed before the answer, so it does not
    // keep the file itself.
    const StoreStatus status = probe.open(path);
    probe.close();
    return status.error == StoreError::Locked;
}

} // namespace quillon
