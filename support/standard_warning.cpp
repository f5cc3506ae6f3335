// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of standard warnings: each entry's title, text pieces, icon, buttons, default
// button and result, and the entries that end the program.
#include "support/standard_warning.hpp"

#include "core/fixed_text.hpp"
#include "core/user_text.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace quillon {
namespace {

// A set of buttons can be a plain sum because each button value is a different power of two: yesNo
// is 2 + 4 = 6, yesNoCancel 70, okCancel 65 and retryCancel 80. Adding the same button twice would
// carry into another bit and offer the wrong button.
constexpr int yesNo = button::yes + button::no;
constexpr int yesNoCancel = button::yes + button::no + button::cancel;
constexpr int okCancel = button::ok + button::cancel;
constexpr int retryCancel = button::retry + button::cancel;

// The answer that, for a warning with only an OK button, is all the user can give.
constexpr int anyAnswer = button::ok + button::yes + button::no + button::retry + button::cancel;

// The code the file layer uses when a record was changed by another station.
constexpr int changedByAnotherStation = 89;

constexpr MessageIcon ex = MessageIcon::exclamation;
constexpr MessageIcon qu = MessageIcon::question;

// Leaves `result`, `endsOn` and `haltText` at the initialisers of WarningEntry, so an entry built
// here alone returns the pressed button and never ends the program. An entry that passes its own
// `buttons` should pass a matching `defaultButton` too, as the default of OK may not be in its
// set.
WarningEntry entry(std::string title, std::string text, MessageIcon icon = ex,
                   int buttons = button::ok, int defaultButton = button::ok) {
    WarningEntry warning;
    warning.message = Message{std::move(title), std::move(text), icon, buttons, defaultButton};
    return warning;
}

// Relies on the defaults of `entry` for the OK button, then marks the warning as fatal. `haltText`
// is not part of the first message; standardWarning shows it in a second box.
WarningEntry endingOnOk(std::string title, std::string text, std::string haltText) {
    WarningEntry warning = entry(std::move(title), std::move(text));
    // Every button value is in this set, so the answer to the OK button matches: 87 & 1 = 1. A
    // dismissed box matches as well, since dismissalButton gives OK when only OK is offered.
    warning.endsOn = anyAnswer;
    warning.haltText = std::move(haltText);
    return warning;
}

// For warnings after which the caller gets 0 instead of the OK value of 1. No button has the value
// 0, so the caller can tell this result from an answer.
WarningEntry returningZero(std::string title, std::string text) {
    WarningEntry warning = entry(std::move(title), std::move(text));
    warning.result = WarningResult::zero;
    return warning;
}

// Works on its own copy and changes ASCII letters only, whatever the locale. The bytes of a
// multi-byte UTF-8 character are all 0x80 or above, so they pass through whole. "Begin" becomes
// "BEGIN".
std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

void endProgramNow(int exitCode) {
    // No unwinding: the windows whose nested event loops are on the stack must not be torn down
    // around them. What the portfolio file committed is on disk; an open transaction is rolled
    // back when the file is next opened.
    std::fflush(nullptr);
    // _Exit runs no atexit handlers and no destructors of static objects, and need not write out
    // buffered C streams, which is why the flush has to come before it.
    std::_Exit(exitCode);
}

// One flag selects both the text and the number, so the two always come from the same source. With
// code 5 and text "Access Denied  " the result is "Access Denied (5)"; with the file-system code,
// systemText "No such file" and systemCode 2 it is "No such file (2)". An error with code 0 is
// described in the same way, ending in "(0)".
std::string errorDescription(const ErrorState& error) {
    const bool fromFileSystem = error.code == fileSystemErrorCode;
    const std::string& text = fromFileSystem ? error.systemText : error.text;
    const int code = fromFileSystem ? error.systemCode : error.code;
    return std::string(trimmedRight(text)) + " (" + std::to_string(code) + ")";
}

// Only builds the entry; showing it and acting on the answer are left to standardWarning. The
// values in the braces of each fillText follow the numbers of the gaps, so %1 is the error in some
// sentences and the caller's text in others. When a sentence changes, its list must be checked
// with it.
std::optional<WarningEntry> catalogueWarning(Warning warning, std::string_view text1,
                                             std::string_view text2, const ErrorState& error) {
    // Trimmed before the switch, so the comparisons with "Down" and "Put" below also accept those
    // words padded with trailing blanks. Leading blanks stay and would make them fail.
    const std::string t1(trimmedRight(text1));
    const std::string t2(trimmedRight(text2));
    const std::string e = errorDescription(error);

    // Each text is one sentence with its gaps, so that a translation can order them.

    switch (warning) {
    // The description brings its own brackets, so they nest: for "File Not Found" with code 2 and
    // the file Loans the sentence starts "Error: (File Not Found (2)) accessing Loans."
    case Warning::invalidFile:
        return endingOnOk(
            userText("Warnings", "Invalid File"),
            fillText(userText("Warnings",
                              "Error: (%1) accessing %2.  Press OK to end this application."),
                     {e, t1}),
            userText("Warnings", "Invalid File!"));
    // Not built with endingOnOk, because that would end the program on Yes as well. Here 4 & 2 = 0
    // lets Yes through to the caller, who has to do the rebuild, while No gives 4 & 4 = 4 and
    // halts. Without a Cancel button, dismissing the box counts as the default, Yes.
    case Warning::invalidKey: {
        WarningEntry rebuildOrEnd =
            entry(userText("Warnings", "Invalid Key"),
                  fillText(userText("Warnings",
                                    "%1 key file is invalid.  Do you want to rebuild the key?"),
                           {t1}),
                  qu, yesNo, button::yes);
        rebuildOrEnd.endsOn = button::no;
        rebuildOrEnd.haltText = userText("Warnings", "Invalid Key!");
        return rebuildOrEnd;
    }
    case Warning::keyRebuildError:
        return endingOnOk(
            userText("Warnings", "Key Rebuild Error"),
            fillText(
                userText("Warnings",
                         "Error: (%1) repairing key for %2.  Press OK to end this application."),
                {e, t1}),
            userText("Warnings", "Error Rebuilding Key!"));
    case Warning::fileCreationError:
        return endingOnOk(
            userText("Warnings", "File Creation Error"),
            fillText(
                userText("Warnings", "Error: (%1) creating %2.  Press OK to end this application."),
                {e, t1}),
            userText("Warnings", "File Creation Error!"));
    // Shares its title and halt text with fileCreationError; only the sentence tells the user that
    // the file was created but could not be opened.
    case Warning::createdFileOpenError:
        return endingOnOk(
            userText("Warnings", "File Creation Error"),
            fillText(
                userText("Warnings",
                         "Error: (%1) opening created file:%2.  Press OK to end this application."),
                {e, t1}),
            userText("Warnings", "File Creation Error!"));
    case Warning::procedureNotDefined:
        return entry(
            userText("Warnings", "Procedure not defined"),
            fillText(userText("Warnings", "The Procedure %1 has not been defined."), {t1}));
    // The final 0 leaves the default button to the box. A dismissal still answers OK: 1 & 0 is 0,
    // so dismissalButton passes over the default and finds OK first in its list.
    case Warning::keyedRecordReadError:
        // The title and icon are ours: the entry reports a failed read of a keyed record.
        return entry(userText("Warnings", "Record Retrieval Error"),
                     fillText(userText("Warnings",
                                       "Unable to read keyed record.  Error: %1.  Insert Aborted"),
                              {e}),
                     ex, button::ok, 0);
    case Warning::valueNotLowerThan:
        return entry(
            userText("Warnings", "Range Error"),
            fillText(userText("Warnings", "The value of %1 must be lower than %2."), {t1, t2}));
    case Warning::valueNotHigherThan:
        return entry(
            userText("Warnings", "Range Error"),
            fillText(userText("Warnings", "The value of %1 must be higher than %2."), {t1, t2}));
    // Both limits arrive in the single second text, joined by the caller: "1 and 40" gives "must
    // be between 1 and 40."
    case Warning::valueNotBetween:
        return entry(
            userText("Warnings", "Range Error"),
            fillText(userText("Warnings", "The value of %1 must be between %2."), {t1, t2}));
    case Warning::valueNotInFile:
        return entry(
            userText("Warnings", "Field Contents Error"),
            fillText(userText("Warnings", "The value for %1 must be found in the %2 file."),
                     {t1, t2}));
    // Only words the message. Nothing here resets a field, so the caller must restore the original
    // values for the sentence to be true.
    case Warning::referencedOnUpdate:
        return entry(
            userText("Warnings", "Referential Integrity Update Error"),
            fillText(
                userText("Warnings",
                         "This record is referenced from the file %1.  Linking field(s) have "
                         "been restricted from change and have been reset to original values."),
                {t1}));
    case Warning::referencedOnDelete:
        return entry(
            userText("Warnings", "Referential Integrity Delete Error"),
            fillText(userText("Warnings",
                              "This record is referenced from the file %1.  This record cannot be "
                              "deleted while these references exist."),
                     {t1}));
    case Warning::recordInsertError:
        return entry(
            userText("Warnings", "Record Insert Error"),
            fillText(userText("Warnings",
                              "An error was experienced during the update of record.  Error: %1."),
                     {e}));
    // Codes 0 and 89 give the fixed sentence, and the probable cause in the first text is then
    // ignored. Any other code shows both the error and that cause.
    case Warning::updateOperationError:
        if (error.code == 0 || error.code == changedByAnotherStation) {
            return entry(userText("Warnings", "Update Operation Error"),
                         userText("Warnings", "This record was changed by another station."));
        }
        return entry(
            userText("Warnings", "Update Operation Error"),
            fillText(userText("Warnings",
                              "An error (%1) was experienced when attempting to update a record "
                              "from the file.  Probable Cause: %2."),
                     {e, t1}));
    // Nothing is retried here: the caller receives Yes (2), No (4) or Cancel (64) and acts on it.
    // Enter and a dismissal both give Cancel.
    case Warning::saveChangeAgain:
        return entry(userText("Warnings", "Record Update Error"),
                     userText("Warnings",
                              "An error was experienced changing this record.  Do you want to try "
                              "to save again?"),
                     ex, yesNoCancel, button::cancel);
    case Warning::deleteOperationError:
        return entry(
            userText("Warnings", "Delete Operation Error"),
            fillText(
                userText("Warnings",
                         "An error (%1) was experienced when attempting to delete a record from "
                         "the file %2."),
                {e, t1}));
    case Warning::saveDeletionAgain:
        return entry(userText("Warnings", "Record Update Error"),
                     userText("Warnings",
                              "An error was experienced deleting this record.  Do you want to try "
                              "to save again?"),
                     ex, yesNoCancel, button::cancel);
    // This refusal and the two after it have no gaps, so the texts and the error passed in have no
    // effect on them.
    case Warning::insertNotAllowed:
        return entry(userText("Warnings", "Invalid Request"),
                     userText("Warnings",
                              "This procedure was called to insert a record, however inserts are "
                              "not allowed for this procedure.  Press OK to return to the calling "
                              "procedure"));
    case Warning::changeNotAllowed:
        return entry(userText("Warnings", "Invalid Request"),
                     userText("Warnings",
                              "This procedure was called to change a record, however changes are "
                              "not allowed for this procedure.  Press OK to return to the calling "
                              "procedure"));
    case Warning::deleteNotAllowed:
        return entry(userText("Warnings", "Invalid Request"),
                     userText("Warnings",
                              "This procedure was called to delete a record, however deletions are "
                              "not allowed for this procedure.  Press OK to return to the calling "
                              "procedure"));
    case Warning::fileCreationNotAllowed:
        return endingOnOk(
            userText("Warnings", "File Creation Not Allowed"),
            fillText(userText("Warnings",
                              "The File %1was not found, and creation of the file is not "
                              "allowed.  Press OK to end this application."),
                     {t1}),
            userText("Warnings", "File Creation Error!"));
    // Neither answer is 0, so the caller must compare with button::yes and not test for truth.
    // Enter and a dismissal both give No: 6 & 64 is 0, then 6 & 4 is 4.
    case Warning::confirmCancel:
        return entry(userText("Warnings", "Update Cancelled"),
                     userText("Warnings", "Are you sure you want to cancel?"), qu, yesNo,
                     button::no);
    case Warning::duplicateKey:
        return entry(
            userText("Warnings", "Duplicate Key Error"),
            fillText(
                userText("Warnings", "Adding this record creates a duplicate entry for the key:%1"),
                {t1}));
    // The one entry that offers Retry. The caller makes the new attempt when it gets 16; a
    // dismissal gives Cancel, 64.
    case Warning::autoNumberingFailed:
        return entry(
            userText("Warnings", "Auto Increment Error"),
            fillText(
                userText("Warnings",
                         "Attempts to automatically number this record have failed.  Error: %1."),
                {e}),
            ex, retryCancel, button::cancel);
    case Warning::fileLoadError:
        return entry(userText("Warnings", "File Load Error"),
                     fillText(userText("Warnings", "%1 File Load Error.  Error: %2."), {t1, e}));
    // OK means stop and Cancel means go on loading. Both are non-zero, so the caller has to
    // compare values.
    case Warning::confirmStopLoading:
        return entry(
            userText("Warnings", "Cancel Request"),
            fillText(userText("Warnings", "Are you certain you want to stop loading %1?"), {t1}),
            qu, okCancel, button::cancel);
    case Warning::fileHoldsNoText:
        return entry(
            userText("Warnings", "File Load Error"),
            fillText(userText("Warnings",
                              "%1 File Load Error.  The file you've requested contains no text."),
                     {t1}));
    // The first text is a direction that selects the wording and is never shown. The match is
    // exact and not translated: "down" or an empty text gives the message for the beginning.
    case Warning::endOfViewedFile:
        if (t1 == "Down") {
            return entry(userText("Warnings", "End of File Error"),
                         userText("Warnings",
                                  "The end of the viewed file was encountered.  Do you want to "
                                  "start again from the beginning?"),
                         qu, yesNo, button::yes);
        }
        return entry(userText("Warnings", "Beginning of File Error"),
                     userText("Warnings",
                              "The beginning of the viewed file was encountered.  Do you want to "
                              "start again from the end of the file?"),
                     qu, yesNo, button::yes);
    case Warning::fileAccessError:
        return entry(
            userText("Warnings", "File Access Error"),
            fillText(userText("Warnings", "File (%1) could not be opened.  Error: %2."), {t1, e}));
    // As above, the first text only selects the wording; the file name shown is the second text.
    case Warning::processError:
        if (t1 == "Put") {
            return entry(
                userText("Warnings", "Process PUT Error"),
                fillText(
                    userText(
                        "Warnings",
                        "An error was experienced when making changes to the %1 file.  Error: %2"),
                    {t2, e}));
        }
        return entry(
            userText("Warnings", "Process DELETE Error"),
            fillText(
                userText(
                    "Warnings",
                    "An error was experienced when deleting a record from the %1 file.  Error: %2"),
                {t2, e}));
    // Cancel is the default, so pressing Enter without reading does not confirm the deletion.
    case Warning::confirmDelete:
        return entry(userText("Warnings", "Confirm Delete"),
                     userText("Warnings",
                              "You've selected to delete the highlighted record.  Press OK to "
                              "confirm deletion of this record."),
                     qu, okCancel, button::cancel);
    // Enter and Escape differ here: Enter presses the default, No (4), while a dismissal gives
    // Cancel (64), because dismissalButton looks for Cancel before the default.
    case Warning::saveChangesToRecord:
        return entry(userText("Warnings", "Update Cancelled"),
                     userText("Warnings", "Do you want to save the changes to this record?"), qu,
                     yesNoCancel, button::no);
    // The operation fills two gaps, first in capitals and then as passed: "Begin" on Loans reads
    // "frame the BEGIN transaction on Loans.  Begin transaction cancelled."
    case Warning::transactionFramingError:
        return returningZero(
            userText("Warnings", "Transaction Framing Error"),
            fillText(userText("Warnings",
                              "Error: (%1) attempting to frame the %2 transaction on %3.  "
                              "%4 transaction cancelled."),
                     {e, upperCase(t1), t2, t1}));
    case Warning::recordAccessError:
        return returningZero(
            userText("Warnings", "Record Retrieval Error"),
            fillText(userText("Warnings",
                              "Error: (%1) attempting to access a record from the %2 file.  "
                              "Returning to previous window."),
                     {e, t1}));
    case Warning::viewOpenError:
        return returningZero(
            userText("Warnings", "View Open Error"),
            fillText(userText("Warnings",
                              "Error: (%1) attempting to open the current VIEW. Filter and "
                              "Range Limits ignored."),
                     {e}));
    // Without a Cancel button a dismissal counts as the default, so Escape answers Yes, as Enter
    // does.
    case Warning::recordAdded:
        return entry(userText("Warnings", "Record Added"),
                     userText("Warnings",
                              "This record has been added to the file. Do you want to add another "
                              "record?"),
                     qu, yesNo, button::yes);
    case Warning::recordChangedElsewhere:
        return entry(
            userText("Warnings", "Record Was Not Updated"),
            userText("Warnings",
                     "This record was changed by another station. Those changes will now "
                     "be displayed. Use the Ditto Button or Ctrl+' to recall your changes."));
    // Reached by a number cast to Warning that has no case, such as 0 or 39. A new enumerator also
    // lands here, and shows nothing, until it is given a case.
    default:
        return std::nullopt;
    }
}

// Order matters: the first message is answered, a fatal answer then brings the "Halt" box, and
// only after that does the program end. `endProgram` must hold a callable, since calling an empty
// std::function throws.
int standardWarning(MessageBox& box, const ErrorState& error, Warning warning,
                    std::string_view text1, std::string_view text2, const ProgramEnd& endProgram) {
    // The text is complete before the box opens, so changes to `error` while the box waits do not
    // alter what is shown.
    const std::optional<WarningEntry> filled = catalogueWarning(warning, text1, text2, error);
    if (!filled) {
        return 0;
    }
    const int pressed = box.show(filled->message);
    // For an ordinary entry `endsOn` is 0 and no answer can match.
    if ((filled->endsOn & pressed) != 0) {
        box.show(Message{userText("Warnings", "Halt"), filled->haltText, MessageIcon::exclamation,
                         button::ok, button::ok});
        // The exit code is 0 although the program ends on a failure. If the callback returns,
        // control falls through to the normal result.
        endProgram(0);
    }
    return filled->result == WarningResult::zero ? 0 : pressed;
}

} // namespace quillon
