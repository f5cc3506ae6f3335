// SPDX-License-Identifier: GPL-3.0-or-later
// What the window layer asks of its bound controls: to show their variable again, and, for
// controls the user types into, to hand over the text being typed.
#pragma once

#include "ui/bindings.hpp"

#include <QString>
#include <Qt>
#include <memory>

class QWidget;

namespace quillon {

class BoundControl {
public:
    virtual ~BoundControl() = default;

    // Gives the control its variable, shown through the control's picture.
    virtual void bind(std::unique_ptr<Binding> binding) = 0;

    // Shows the variable again through the picture, unless the user is typing into the
    // control (it holds the window's focus and its text was changed): that text stays.
    virtual void refresh() = 0;
};

class PendingEdit {
public:
    virtual ~PendingEdit() = default;

    // Takes the text the user changed into the variable. True when there was nothing to take
    // or the variable took it; false when it was refused (the user has been told why and the
    // control shows the variable again).
    virtual bool acceptEdit() = 0;

    // Takes the changed text when the variable takes it, as acceptEdit() does; a text the
    // variable refuses stays as typed and nothing is said. For leaving, which goes on whatever
    // is typed.
    virtual bool acceptEditIfValid() = 0;
};

// The text a control shows for a picture's output: numbers and dates without their outer
// blanks (a date without digits as an empty field), texts without trailing blanks.
QString shownText(const std::string& formatted, const QString& picture);

// True for the focus reasons of a user moving into a control: Tab, Backtab, a click, a
// shortcut. The focus coming back to a window that is activated again, or after a popup,
// is not one.
bool isUserFocusReason(Qt::FocusReason reason);

// Accepts the edit pending in the control that holds the focus of `window`, if any. Commands
// call it first, so that a command started from a menu shortcut sees what the user typed.
// False when the pending text was refused.
bool acceptPendingEdit(QWidget* window);

// Takes the edit pending in the control that holds the focus of `window` when its variable
// takes it, without a word when it does not. False when the pending text was refused.
bool acceptPendingEditIfValid(QWidget* window);

} // namespace quillon
