// SPDX-License-Identifier: GPL-3.0-or-later
// The check after a file or list operation: silent after success, the file layer's text under
// the caller's caption after a failure.
#include "doubles/recording_message_box.hpp"
#include "support/check_error.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing::RecordingMessageBox;

TEST(CheckError, ASuccessfulOperationShowsNothing) {
    RecordingMessageBox box;
    checkError(box, ErrorState{}, "Can't Get Element");
    // A description left over from an earlier failure does not count: only the code does.
    checkError(box, ErrorState{0, "File Not Found", 0, ""}, "Can't Get Element");
    EXPECT_TRUE(box.shown().empty());
}

TEST(CheckError, AFailureShowsTheErrorTextUnderTheCallersCaption) {
    const struct {
        const char* caption;
        ErrorState error;
        const char* text;
    } cases[] = {
        {"Can't Create File", {5, "Access Denied", 0, ""}, "          Access Denied"},
        {"Can't Copy Quillon",
         {90, "File System Error", 28, "No space left on device"},
         "          File System Error"},
        {"Can't Delete Element", {30, "Entry Not Found", 0, ""}, "          Entry Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        RecordingMessageBox box;
        checkError(box, c.error, c.caption);
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.last(),
                  (Message{c.caption, c.text, MessageIcon::exclamation, button::ok, button::ok}));
    }
}

} // namespace
} // namespace quillon
