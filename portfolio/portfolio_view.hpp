// SPDX-License-Identifier: GPL-3.0-or-later
// What the portfolio controller tells its window. The controller knows no widgets: the main
// window implements this interface, and tests use a recorder of the calls.
#pragma once

#include <string>

namespace quillon {

class PortfolioView {
public:
    virtual ~PortfolioView() = default;

    // The loan list's entries changed; the list shows them again.
    virtual void listChanged() = 0;
    // The program chose list entry `choice` (from 1; 0 for none). This is not a selection by
    // the user and must not be reported back as one.
    virtual void choiceChanged(int choice) = 0;
    // The portfolio shown is read-only (true), or one that stores what is done to it. While it
    // is read-only the commands that store (ADD, COPY, DELETE, SAVE, the payment editors' Save)
    // stay disabled whatever the calls below enable, and the window says so once, with the way
    // to a copy of one's own.
    virtual void setReadOnly(bool readOnly) = 0;
    // ADD and COPY, as buttons and as menu items.
    virtual void setAddCopyEnabled(bool enabled) = 0;
    // SAVE, as button and as menu item.
    virtual void setSaveEnabled(bool enabled) = 0;
    // The commands that work on the loan shown: Calculate, the payment editor, the
    // amortization table and DELETE, as buttons and as menu items.
    virtual void setLoanCommandsEnabled(bool enabled) = 0;
    // The program puts the focus on the loan list, or on the loan's name. The controller itself
    // runs what entering the field means, so the window does not report this focus as the
    // user's.
    virtual void focusList() = 0;
    virtual void focusTitle() = 0;
    // The loan's fields and results must be shown again from the working record and storage.
    virtual void redrawLoanFields() = 0;
    // The outcome of the latest calculation changed: the results (or why there are none, or
    // that they are out of date) are shown again; the entries are left alone.
    virtual void showResults() = 0;
    // The caption of the main window.
    virtual void setCaption(const std::string& caption) = 0;
    // The controls take the placement of a shown loan.
    virtual void placeControls() = 0;
    // The add hint for an empty portfolio ("How to Add Book Entries").
    virtual void showAddHint() = 0;
};

} // namespace quillon
