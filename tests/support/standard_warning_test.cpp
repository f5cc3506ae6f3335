// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of standard warnings, entry by entry: what the user reads, which buttons and
// icon the box has, what Enter presses, what the caller gets back and which entries end the
// program.
#include "doubles/recording_message_box.hpp"
#include "support/standard_warning.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace quillon {
namespace {

using testing::RecordingMessageBox;

// Short names keep each table row to a few lines; the tests below compare them with the icon the
// box recorded.
constexpr MessageIcon ex = MessageIcon::exclamation;
constexpr MessageIcon qu = MessageIcon::question;
// Not a button value but a mark that no answer is queued. The box then answers with the default
// button, so invalidKey with default 2 returns 2. A row cannot use 0 to mean a real answer.
constexpr int enter = 0; // the user presses Enter

// One call of standardWarning and what must come of it. The fields warning, text1, text2,
// errorCode and answer are input; the others are expectations. Rows are filled by position, so a
// field added or moved here shifts the meaning of every row.
struct CatalogueCase {
    Warning warning;
    const char* text1;
    const char* text2;
    // Passed through notFound, which gives 0 an empty description and any other code the same
    // text.
    int errorCode;
    const char* title;
    const char* text;
    MessageIcon icon;
    // The sum of the values of the buttons offered: 6 is Yes (2) plus No (4), 65 is OK (1) plus
    // Cancel (64), 70 is Yes, No and Cancel, and 80 is Retry (16) plus Cancel.
    int buttons;
    // Normally the value of one button out of the sum. It is 0 for keyedRecordReadError, where
    // Enter still has to come back as 1, the box's only button.
    int defaultButton;
    int answer;
    // Usually the button pressed, but not for every entry: transactionFramingError,
    // recordAccessError and viewOpenError return 0 although OK was pressed, so the two must be
    // stated separately.
    int result;
    // When set, a second box with this text and one call of the exit callback are expected. It
    // depends on the answer as well as the warning: invalidKey ends the program after No but not
    // after Yes.
    const char* haltText; // nullptr: the program goes on
};

// Texts are passed padded as fixed-width fields are; the error is the file layer's "not found"
// with trailing blanks in its description, so E reads "File Not Found (2)".
constexpr const char* file = "FILEA      ";
// Padded too, so that an expected text such as "lower than LIMIT." shows the blanks of the second
// text are dropped before the full stop.
constexpr const char* limit = "LIMIT   ";

// A warning has several rows where its outcome depends on more than its number. The error code
// decides for updateOperationError: 89 and 0 give the text about another station, 2 gives the
// general one. The first text decides for endOfViewedFile and processError, where trailing blanks
// are ignored but case and leading blanks count: "Down    " is the end of the file and "down" the
// beginning, "Put   " is a PUT and " Put" falls to DELETE.
const CatalogueCase catalogue[] = {
    {Warning::invalidFile, file, "", 2, "Invalid File",
     "Error: (File Not Found (2)) accessing FILEA.  Press OK to end this application.", ex, 1, 1,
     enter, 1, "Invalid File!"},
    {Warning::invalidKey, file, "", 2, "Invalid Key",
     "FILEA key file is invalid.  Do you want to rebuild the key?", qu, 6, 2, enter, 2, nullptr},
    {Warning::invalidKey, file, "", 2, "Invalid Key",
     "FILEA key file is invalid.  Do you want to rebuild the key?", qu, 6, 2, button::no, 4,
     "Invalid Key!"},
    {Warning::keyRebuildError, file, "", 2, "Key Rebuild Error",
     "Error: (File Not Found (2)) repairing key for FILEA.  Press OK to end this application.", ex,
     1, 1, enter, 1, "Error Rebuilding Key!"},
    {Warning::fileCreationError, file, "", 2, "File Creation Error",
     "Error: (File Not Found (2)) creating FILEA.  Press OK to end this application.", ex, 1, 1,
     enter, 1, "File Creation Error!"},
    {Warning::createdFileOpenError, file, "", 2, "File Creation Error",
     "Error: (File Not Found (2)) opening created file:FILEA.  Press OK to end this application.",
     ex, 1, 1, enter, 1, "File Creation Error!"},
    {Warning::procedureNotDefined, file, "", 2, "Procedure not defined",
     "The Procedure FILEA has not been defined.", ex, 1, 1, enter, 1, nullptr},
    {Warning::keyedRecordReadError, file, "", 2, "Record Retrieval Error",
     "Unable to read keyed record.  Error: File Not Found (2).  Insert Aborted", ex, 1, 0, enter, 1,
     nullptr},
    {Warning::valueNotLowerThan, file, limit, 2, "Range Error",
     "The value of FILEA must be lower than LIMIT.", ex, 1, 1, enter, 1, nullptr},
    {Warning::valueNotHigherThan, file, limit, 2, "Range Error",
     "The value of FILEA must be higher than LIMIT.", ex, 1, 1, enter, 1, nullptr},
    {Warning::valueNotBetween, file, limit, 2, "Range Error",
     "The value of FILEA must be between LIMIT.", ex, 1, 1, enter, 1, nullptr},
    {Warning::valueNotInFile, file, limit, 2, "Field Contents Error",
     "The value for FILEA must be found in the LIMIT file.", ex, 1, 1, enter, 1, nullptr},
    {Warning::referencedOnUpdate, file, "", 2, "Referential Integrity Update Error",
     "This record is referenced from the file FILEA.  Linking field(s) have been restricted from "
     "change and have been reset to original values.",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::referencedOnDelete, file, "", 2, "Referential Integrity Delete Error",
     "This record is referenced from the file FILEA.  This record cannot be deleted while these "
     "references exist.",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::recordInsertError, file, "", 2, "Record Insert Error",
     "An error was experienced during the update of record.  Error: File Not Found (2).", ex, 1, 1,
     enter, 1, nullptr},
    {Warning::updateOperationError, file, "", 2, "Update Operation Error",
     "An error (File Not Found (2)) was experienced when attempting to update a record from the "
     "file.  Probable Cause: FILEA.",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::updateOperationError, file, "", 89, "Update Operation Error",
     "This record was changed by another station.", ex, 1, 1, enter, 1, nullptr},
    {Warning::updateOperationError, file, "", 0, "Update Operation Error",
     "This record was changed by another station.", ex, 1, 1, enter, 1, nullptr},
    {Warning::saveChangeAgain, file, "", 2, "Record Update Error",
     "An error was experienced changing this record.  Do you want to try to save again?", ex, 70,
     64, button::yes, 2, nullptr},
    {Warning::deleteOperationError, file, "", 2, "Delete Operation Error",
     "An error (File Not Found (2)) was experienced when attempting to delete a record from the "
     "file FILEA.",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::saveDeletionAgain, file, "", 2, "Record Update Error",
     "An error was experienced deleting this record.  Do you want to try to save again?", ex, 70,
     64, enter, 64, nullptr},
    {Warning::insertNotAllowed, file, "", 2, "Invalid Request",
     "This procedure was called to insert a record, however inserts are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::changeNotAllowed, file, "", 2, "Invalid Request",
     "This procedure was called to change a record, however changes are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::deleteNotAllowed, file, "", 2, "Invalid Request",
     "This procedure was called to delete a record, however deletions are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::fileCreationNotAllowed, file, "", 2, "File Creation Not Allowed",
     "The File FILEAwas not found, and creation of the file is not allowed.  Press OK to end this "
     "application.",
     ex, 1, 1, enter, 1, "File Creation Error!"},
    {Warning::confirmCancel, file, "", 2, "Update Cancelled", "Are you sure you want to cancel?",
     qu, 6, 4, button::yes, 2, nullptr},
    {Warning::duplicateKey, file, "", 2, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key:FILEA", ex, 1, 1, enter, 1, nullptr},
    {Warning::autoNumberingFailed, file, "", 2, "Auto Increment Error",
     "Attempts to automatically number this record have failed.  Error: File Not Found (2).", ex,
     80, 64, button::retry, 16, nullptr},
    {Warning::fileLoadError, file, "", 2, "File Load Error",
     "FILEA File Load Error.  Error: File Not Found (2).", ex, 1, 1, enter, 1, nullptr},
    {Warning::confirmStopLoading, file, "", 2, "Cancel Request",
     "Are you certain you want to stop loading FILEA?", qu, 65, 64, enter, 64, nullptr},
    {Warning::fileHoldsNoText, file, "", 2, "File Load Error",
     "FILEA File Load Error.  The file you've requested contains no text.", ex, 1, 1, enter, 1,
     nullptr},
    {Warning::endOfViewedFile, "Down    ", "", 2, "End of File Error",
     "The end of the viewed file was encountered.  Do you want to start again from the "
     "beginning?",
     qu, 6, 2, button::no, 4, nullptr},
    {Warning::endOfViewedFile, "Up", "", 2, "Beginning of File Error",
     "The beginning of the viewed file was encountered.  Do you want to start again from the end "
     "of the file?",
     qu, 6, 2, enter, 2, nullptr},
    {Warning::endOfViewedFile, "down", "", 2, "Beginning of File Error",
     "The beginning of the viewed file was encountered.  Do you want to start again from the end "
     "of the file?",
     qu, 6, 2, enter, 2, nullptr},
    {Warning::fileAccessError, file, "", 2, "File Access Error",
     "File (FILEA) could not be opened.  Error: File Not Found (2).", ex, 1, 1, enter, 1, nullptr},
    {Warning::processError, "Put   ", limit, 2, "Process PUT Error",
     "An error was experienced when making changes to the LIMIT file.  Error: File Not Found (2)",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::processError, "Delete", limit, 2, "Process DELETE Error",
     "An error was experienced when deleting a record from the LIMIT file.  Error: File Not Found "
     "(2)",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::processError, " Put", limit, 2, "Process DELETE Error",
     "An error was experienced when deleting a record from the LIMIT file.  Error: File Not Found "
     "(2)",
     ex, 1, 1, enter, 1, nullptr},
    {Warning::confirmDelete, file, "", 2, "Confirm Delete",
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record.",
     qu, 65, 64, button::ok, 1, nullptr},
    {Warning::saveChangesToRecord, file, "", 2, "Update Cancelled",
     "Do you want to save the changes to this record?", qu, 70, 4, button::cancel, 64, nullptr},
    {Warning::transactionFramingError, "Begin  ", "Loans  ", 2, "Transaction Framing Error",
     "Error: (File Not Found (2)) attempting to frame the BEGIN transaction on Loans.  Begin "
     "transaction cancelled.",
     ex, 1, 1, enter, 0, nullptr},
    {Warning::recordAccessError, file, "", 2, "Record Retrieval Error",
     "Error: (File Not Found (2)) attempting to access a record from the FILEA file.  Returning to "
     "previous window.",
     ex, 1, 1, enter, 0, nullptr},
    {Warning::viewOpenError, file, "", 2, "View Open Error",
     "Error: (File Not Found (2)) attempting to open the current VIEW. Filter and Range Limits "
     "ignored.",
     ex, 1, 1, enter, 0, nullptr},
    {Warning::recordAdded, file, "", 2, "Record Added",
     "This record has been added to the file. Do you want to add another record?", qu, 6, 2, enter,
     2, nullptr},
    {Warning::recordChangedElsewhere, file, "", 2, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the "
     "Ditto Button or Ctrl+' to recall your changes.",
     ex, 1, 1, enter, 1, nullptr},
};

// The trailing blanks are deliberate: expected texts contain "File Not Found (2)", which only
// comes out if the description is trimmed before the code is added. The system code and text stay
// empty, so these rows exercise the file layer's description alone.
ErrorState notFound(int code) {
    return ErrorState{code, code == 0 ? "" : "File Not Found   ", 0, ""};
}

// Each row is run on its own, and the first box shown is compared field by field before the second
// box and the exit are looked at.
TEST(StandardWarning, EveryCatalogueEntryShowsItsMessageAndReturnsItsResult) {
    for (const CatalogueCase& row : catalogue) {
        // Rows that share a warning differ in the first text, so the trace carries both. The
        // quotes make padding visible, as in "Put   " against " Put".
        SCOPED_TRACE("warning " + std::to_string(static_cast<int>(row.warning)) + " \"" +
                     row.text1 + "\"");
        // A new box for every row, because shown() gathers messages and the checks on front() and
        // on the count would otherwise see those of earlier rows.
        RecordingMessageBox box;
        // One answer is queued, for the warning itself. A Halt box that follows finds none left
        // and gets its default button.
        if (row.answer != enter) {
            box.answer({row.answer});
        }
        // A list rather than a flag, so that both the number of calls and the code passed can be
        // checked.
        std::vector<int> exitCodes;
        // The callback only records and returns, which keeps the test process alive on the rows
        // that end the program. It also lets standardWarning return, so the result is checked on
        // those rows too, such as 1 for invalidFile.
        const int result = standardWarning(box, notFound(row.errorCode), row.warning, row.text1,
                                           row.text2, [&](int code) { exitCodes.push_back(code); });

        // Must be an ASSERT, since front() on an empty list is undefined. It leaves the whole
        // test, so later rows are not run after it fails.
        ASSERT_FALSE(box.shown().empty());
        const Message& shown = box.shown().front();
        EXPECT_EQ(shown.title, row.title);
        EXPECT_EQ(shown.text, row.text);
        EXPECT_EQ(shown.icon, row.icon);
        EXPECT_EQ(shown.buttons, row.buttons);
        EXPECT_EQ(shown.defaultButton, row.defaultButton);
        EXPECT_EQ(result, row.result);

        if (row.haltText == nullptr) {
            EXPECT_EQ(box.shown().size(), 1u);
            EXPECT_TRUE(exitCodes.empty());
        } else {
            // Guards the index 1 below in the same way.
            ASSERT_EQ(box.shown().size(), 2u);
            // The Halt box comes second, after the user has answered the warning, and offers OK
            // alone.
            EXPECT_EQ(box.shown()[1], (Message{"Halt", row.haltText, ex, button::ok, button::ok}));
            // Exactly one call, with code 0: an exit asked for twice would fail here as well.
            EXPECT_EQ(exitCodes, std::vector<int>{0});
        }
    }
}

// Keeps the table in step with the enumeration. It relies on the values running without gaps from
// invalidFile to recordChangedElsewhere; a warning added after the latter is not noticed until the
// upper bound is moved.
TEST(StandardWarning, TheTableAboveCoversEveryWarningOfTheCatalogue) {
    std::set<Warning> covered;
    for (const CatalogueCase& row : catalogue) {
        // The set folds repeated rows, such as the three for updateOperationError, into one entry.
        covered.insert(row.warning);
    }
    // Counts in int because a scoped or plain enumeration has no increment of its own.
    for (int id = static_cast<int>(Warning::invalidFile);
         id <= static_cast<int>(Warning::recordChangedElsewhere); ++id) {
        // EXPECT rather than ASSERT, so one run names every warning without a row.
        EXPECT_TRUE(covered.count(static_cast<Warning>(id))) << "warning " << id << " has no case";
    }
}

TEST(StandardWarning, ValuesThatNameNoWarningShowNothingAndReturnZero) {
    // The table holds 38 different warnings, so with numbering from 1 the values 0 and 39 lie just
    // outside it. A new warning numbered 39 has to be taken off this list. The last value is one
    // above the lowest 32-bit int.
    for (int id : {0, -1, 39, 100, -2147483647}) {
        SCOPED_TRACE(id);
        RecordingMessageBox box;
        bool ended = false;
        // A result of 0 is not enough by itself, since viewOpenError returns it after showing a
        // box; the two checks below tell the cases apart.
        EXPECT_EQ(standardWarning(box, notFound(2), static_cast<Warning>(id), "amort.txt", "",
                                  [&](int) { ended = true; }),
                  0);
        EXPECT_TRUE(box.shown().empty());
        EXPECT_FALSE(ended);
    }
}

// The name is 9 characters plus 71 blanks, 80 in all, and the message must read as if the blanks
// were not there.
TEST(StandardWarning, FileLoadErrorForTheReportFile) {
    // The viewer's file name sits in an 80-character field.
    const std::string fileName = std::string("amort.txt") + std::string(71, ' ');
    RecordingMessageBox box;
    // The second text and the exit callback are left to their defaults, which this entry does not
    // need as it never ends the program.
    EXPECT_EQ(standardWarning(box, ErrorState{2, "File Not Found", 0, ""}, Warning::fileLoadError,
                              fileName),
              1);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.last().title, "File Load Error");
    EXPECT_EQ(box.last().text, "amort.txt File Load Error.  Error: File Not Found (2).");

    // Dismissed with Escape the only button still answers.
    box.answer({RecordingMessageBox::escape});
    // The same box is used again, so it now holds two messages; only the returned value, that of
    // OK, is checked.
    EXPECT_EQ(standardWarning(box, ErrorState{2, "File Not Found", 0, ""}, Warning::fileLoadError,
                              fileName),
              1);
}

// Cancel is the default, so Enter and Escape both decline to stop the loading and only an explicit
// OK agrees to it. The error is left empty because this question does not mention one.
TEST(StandardWarning, CancelRequestAnswers) {
    struct Case {
        int answer;
        int expected;
    } cases[] = {{enter, button::cancel},
                 {button::ok, button::ok},
                 {button::cancel, button::cancel},
                 {RecordingMessageBox::escape, button::cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        RecordingMessageBox box;
        // Escape is queued like a button, unlike Enter, which is expressed by queuing nothing.
        if (c.answer != enter) {
            box.answer({c.answer});
        }
        EXPECT_EQ(standardWarning(box, ErrorState{}, Warning::confirmStopLoading, "amort.txt"),
                  c.expected);
    }
}

TEST(StandardWarning, AFileSystemErrorIsReportedWithTheFileSystemsOwnTextAndCode) {
    // The two pairs of code and text differ, so the result shows which pair was used: "Permission
    // denied (13)" comes from the system fields, with their trailing blanks removed.
    const ErrorState denied{fileSystemErrorCode, "File System Error", 13, "Permission denied  "};
    EXPECT_EQ(errorDescription(denied), "Permission denied (13)");
    RecordingMessageBox box;
    standardWarning(box, denied, Warning::fileAccessError, "Loans.tvq");
    EXPECT_EQ(box.last().text, "File (Loans.tvq) could not be opened.  Error: Permission denied "
                               "(13).");
    // Any other code gives the file layer's own description, trailing blanks removed.
    EXPECT_EQ(errorDescription(ErrorState{5, "Access Denied   ", 13, "Permission denied"}),
              "Access Denied (5)");
}

// No callback is passed here, so the default end of the program runs. EXPECT_EXIT executes the
// block in a child process, which keeps the test runner alive, and the code 3 after the call tells
// a warning that returned from one that ended with 0.
TEST(StandardWarning, TheProgramsOwnEndStopsTheProcessWithExitCodeZero) {
    EXPECT_EXIT(
        {
            RecordingMessageBox box;
            standardWarning(box, notFound(2), Warning::fileCreationError, "Newfile.tvq");
            std::_Exit(3); // not reached when the warning ends the program
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quillon
