// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of standard warnings: each entry's title, text pieces, icon, buttons, default
// button and result, and the entries that end the program.
#include "support/standard_warning.hpp"

#include "core/fixed_text.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace quillon {
namespace {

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

WarningEntry entry(std::string title, std::string text, MessageIcon icon = ex,
                   int buttons = button::ok, int defaultButton = button::ok) {
    WarningEntry warning;
    warning.message = Message{std::move(title), std::move(text), icon, buttons, defaultButton};
    return warning;
}

WarningEntry endingOnOk(std::string title, std::string text, std::string haltText) {
    WarningEntry warning = entry(std::move(title), std::move(text));
    warning.endsOn = anyAnswer;
    warning.haltText = std::move(haltText);
    return warning;
}

WarningEntry returningZero(std::string title, std::string text) {
    WarningEntry warning = entry(std::move(title), std::move(text));
    warning.result = WarningResult::zero;
    return warning;
}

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
    std::_Exit(exitCode);
}

std::string errorDescription(const ErrorState& error) {
    const bool fromFileSystem = error.code == fileSystemErrorCode;
    const std::string& text = fromFileSystem ? error.systemText : error.text;
    const int code = fromFileSystem ? error.systemCode : error.code;
    return std::string(trimmedRight(text)) + " (" + std::to_string(code) + ")";
}

std::optional<WarningEntry> catalogueWarning(Warning warning, std::string_view text1,
                                             std::string_view text2, const ErrorState& error) {
    const std::string t1(trimmedRight(text1));
    const std::string t2(trimmedRight(text2));
    const std::string e = errorDescription(error);

    switch (warning) {
    case Warning::invalidFile:
        return endingOnOk("Invalid File",
                          "Error: (" + e + ") accessing " + t1 +
                              ".  Press OK to end this application.",
                          "Invalid File!");
    case Warning::invalidKey: {
        WarningEntry rebuildOrEnd =
            entry("Invalid Key", t1 + " key file is invalid.  Do you " + "want to rebuild the key?",
                  qu, yesNo, button::yes);
        rebuildOrEnd.endsOn = button::no;
        rebuildOrEnd.haltText = "Invalid Key!";
        return rebuildOrEnd;
    }
    case Warning::keyRebuildError:
        return endingOnOk("Key Rebuild Error",
                          "Error: (" + e + ") repairing key for " + t1 +
                              ".  Press OK to end this application.",
                          "Error Rebuilding Key!");
    case Warning::fileCreationError:
        return endingOnOk("File Creation Error",
                          "Error: (" + e + ") creating " + t1 +
                              ".  Press OK to end this application.",
                          "File Creation Error!");
    case Warning::createdFileOpenError:
        return endingOnOk("File Creation Error",
                          "Error: (" + e + ") opening created " + "file:" + t1 +
                              ".  Press OK to end this application.",
                          "File Creation Error!");
    case Warning::procedureNotDefined:
        return entry("Procedure not defined",
                     "The Procedure " + t1 + " has not " + "been defined.");
    case Warning::keyedRecordReadError:
        // The title and icon are ours: the entry reports a failed read of a keyed record.
        return entry("Record Retrieval Error",
                     "Unable to read keyed record.  Error: " + e + ".  Insert Aborted", ex,
                     button::ok, 0);
    case Warning::valueNotLowerThan:
        return entry("Range Error", "The value of " + t1 + " must" + " be lower than " + t2 + ".");
    case Warning::valueNotHigherThan:
        return entry("Range Error", "The value of " + t1 + " must be" + " higher than " + t2 + ".");
    case Warning::valueNotBetween:
        return entry("Range Error", "The value of " + t1 + " must be " + "between " + t2 + ".");
    case Warning::valueNotInFile:
        return entry("Field Contents Error",
                     "The value for " + t1 + " must be " + "found in the " + t2 + " file.");
    case Warning::referencedOnUpdate:
        return entry("Referential Integrity Update Error",
                     "This record is referenced from the file " + t1 +
                         ".  Linking field(s) have been restricted" +
                         " from change and have been reset to original values.");
    case Warning::referencedOnDelete:
        return entry("Referential Integrity Delete Error",
                     "This record is referenced from the file " + t1 +
                         ".  This record cannot be deleted while" + " these references exist.");
    case Warning::recordInsertError:
        return entry("Record Insert Error",
                     "An error was experienced during the update of record.  Error: " + e + ".");
    case Warning::updateOperationError:
        if (error.code == 0 || error.code == changedByAnotherStation) {
            return entry("Update Operation Error", "This record was changed by another station.");
        }
        return entry(
            "Update Operation Error",
            "An error (" + e + ") was experienced" +
                " when attempting to update a record from the file.  Probable Cause: " + t1 + ".");
    case Warning::saveChangeAgain:
        return entry("Record Update Error",
                     "An error was experienced changing this record.  Do you want to try to "
                     "save again?",
                     ex, yesNoCancel, button::cancel);
    case Warning::deleteOperationError:
        return entry("Delete Operation Error",
                     "An error (" + e + ") was experienced" +
                         " when attempting to delete a record from the file " + t1 + ".");
    case Warning::saveDeletionAgain:
        return entry("Record Update Error",
                     "An error was experienced deleting this record.  Do you want to try to "
                     "save again?",
                     ex, yesNoCancel, button::cancel);
    case Warning::insertNotAllowed:
        return entry("Invalid Request",
                     "This procedure was called to insert a record, however inserts are not "
                     "allowed for this procedure.  Press OK to return to the calling procedure");
    case Warning::changeNotAllowed:
        return entry("Invalid Request",
                     "This procedure was called to change a record, however changes are not "
                     "allowed for this procedure.  Press OK to return to the calling procedure");
    case Warning::deleteNotAllowed:
        return entry("Invalid Request",
                     "This procedure was called to delete a record, however deletions are not "
                     "allowed for this procedure.  Press OK to return to the calling procedure");
    case Warning::fileCreationNotAllowed:
        return endingOnOk("File Creation Not Allowed",
                          "The File " + t1 + "was not found, " +
                              "and creation of the file is not allowed.  Press OK to end " +
                              "this application.",
                          "File Creation Error!");
    case Warning::confirmCancel:
        return entry("Update Cancelled", "Are you sure you want to cancel?", qu, yesNo, button::no);
    case Warning::duplicateKey:
        return entry("Duplicate Key Error",
                     "Adding this record creates a duplicate entry for the key:" + t1);
    case Warning::autoNumberingFailed:
        return entry("Auto Increment Error",
                     "Attempts to automatically number this record have failed.  Error: " + e + ".",
                     ex, retryCancel, button::cancel);
    case Warning::fileLoadError:
        return entry("File Load Error", t1 + " File Load Error.  " + "Error: " + e + ".");
    case Warning::confirmStopLoading:
        return entry("Cancel Request", "Are you certain you want to stop loading " + t1 + "?", qu,
                     okCancel, button::cancel);
    case Warning::fileHoldsNoText:
        return entry("File Load Error",
                     t1 + " File Load Error.  " + "The file you've requested contains no text.");
    case Warning::endOfViewedFile:
        if (t1 == "Down") {
            return entry("End of File Error",
                         "The end of the viewed file was encountered.  Do you want to start "
                         "again from the beginning?",
                         qu, yesNo, button::yes);
        }
        return entry("Beginning of File Error",
                     "The beginning of the viewed file was encountered.  Do you want to start "
                     "again from the end of the file?",
                     qu, yesNo, button::yes);
    case Warning::fileAccessError:
        return entry("File Access Error",
                     "File (" + t1 + ") could not be " + "opened.  Error: " + e + ".");
    case Warning::processError:
        if (t1 == "Put") {
            return entry("Process PUT Error",
                         "An error was experienced when making changes to the " + t2 +
                             " file.  Error: " + e);
        }
        return entry("Process DELETE Error",
                     "An error was experienced when deleting a record from the " + t2 +
                         " file.  Error: " + e);
    case Warning::confirmDelete:
        return entry("Confirm Delete",
                     "You've selected to delete the highlighted record.  Press OK to confirm "
                     "deletion of this record.",
                     qu, okCancel, button::cancel);
    case Warning::saveChangesToRecord:
        return entry("Update Cancelled", "Do you want to save the changes to this record?", qu,
                     yesNoCancel, button::no);
    case Warning::transactionFramingError:
        return returningZero("Transaction Framing Error",
                             "Error: (" + e + ") attempting to frame the " + upperCase(t1) +
                                 " transaction on " + t2 + ".  " + t1 + " transaction cancelled.");
    case Warning::recordAccessError:
        return returningZero("Record Retrieval Error",
                             "Error: (" + e + ") attempting to access a " + "record from the " +
                                 t1 + " file.  Returning to " + "previous window.");
    case Warning::viewOpenError:
        return returningZero("View Open Error",
                             "Error: (" + e + ") attempting to open the " +
                                 "current VIEW. Filter and Range Limits ignored.");
    case Warning::recordAdded:
        return entry("Record Added",
                     "This record has been added to the file. Do you want to add another "
                     "record?",
                     qu, yesNo, button::yes);
    case Warning::recordChangedElsewhere:
        return entry("Record Was Not Updated",
                     "This record was changed by another station. Those changes will now be "
                     "displayed. Use the Ditto Button or Ctrl+' to recall your changes.");
    default:
        return std::nullopt;
    }
}

int standardWarning(MessageBox& box, const ErrorState& error, Warning warning,
                    std::string_view text1, std::string_view text2, const ProgramEnd& endProgram) {
    const std::optional<WarningEntry> filled = catalogueWarning(warning, text1, text2, error);
    if (!filled) {
        return 0;
    }
    const int pressed = box.show(filled->message);
    if ((filled->endsOn & pressed) != 0) {
        box.show(
            Message{"Halt", filled->haltText, MessageIcon::exclamation, button::ok, button::ok});
        endProgram(0);
    }
    return filled->result == WarningResult::zero ? 0 : pressed;
}

} // namespace quillon
