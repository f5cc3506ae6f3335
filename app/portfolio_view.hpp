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
    // A control (by use name: "?NEW", "?FILMSAVE", ...) is enabled or disabled.
    virtual void setControlEnabled(const std::string& useName, bool enabled) = 0;
    // The program puts the focus on a control. The controller itself runs what entering the
    // field means, so the window does not report this focus as the user's.
    virtual void focusControl(const std::string& useName) = 0;
    // The loan's fields and results must be shown again from the working record and storage.
    virtual void redrawLoanFields() = 0;
    // The caption of the main window.
    virtual void setCaption(const std::string& caption) = 0;
    // The controls take the placement of a shown loan.
    virtual void placeControls() = 0;
    // The add hint for an empty portfolio ("How to Add Book Entries").
    virtual void showAddHint() = 0;
};

} // namespace quillon
