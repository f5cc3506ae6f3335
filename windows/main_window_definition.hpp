// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as data: its menu bar and the controls of its client area, in the order of
// the window's control table (also the Tab order). Positions are the design placement in
// dialog units; once a loan is shown the window takes the scaled placement of resolution().
#pragma once

#include "ui/window_definition.hpp"

#include <QKeySequence>
#include <QString>
#include <vector>

namespace quillon {

// One item of a menu; an item without text is a separator.
struct MenuItemDef {
    QString text{};
    QString useName{}; // the QAction's objectName
    QKeySequence shortcut{};
};

struct MenuDef {
    QString text;
    QString useName;
    std::vector<MenuItemDef> items;
};

// The File menu's Open Recent item: a submenu of the portfolios opened last, which the window
// fills each time the File menu opens.
inline constexpr const char* kRecentMenu = "?FILERECENT";

// Names of the two help items, which the window definition leaves without use names.
inline constexpr const char* kHelpContentsItem = "helpContents";
inline constexpr const char* kHelpSearchItem = "helpSearch";

// The use name of the line under the results that says why figures are missing or out of
// date. The window places it in both layouts: at the definition's placement and, scaled as the
// placement table's controls are, in the placement of a shown loan.
inline constexpr const char* kCalculationMessage = "?CALCULATIONMESSAGE";

// The use name of the line under the command buttons that says what the loan's extra payments
// save against its plain schedule; placed in both layouts as the line under the results is.
inline constexpr const char* kSavingsLine = "?SAVINGSLINE";

// The use name of the check box beside "Show only Yearly" that chooses the table by calendar
// year; the two exclude each other.
inline constexpr const char* kCalendarYearsBox = "?CALENDARYEARS";

// The use name of the line under the totals that says the interest paid in this calendar year.
inline constexpr const char* kInterestThisYear = "?INTERESTTHISYEAR";

// The use name of the home's value, which the portfolio keeps beside the loan's record: an
// amount like the loan amount, blank or 0 when not given.
inline constexpr const char* kHomeValue = "?HOMEVALUE";
inline constexpr const char* kHomeValuePrompt = "?HOMEVALUESTRING";

// The use name of the line that says when the loan's PMI ends, for a loan with a home value
// and a PMI. It stands across the panel under the line under the results, where its sentence
// has the width of one line and the PMI's total fits under it; placed in both layouts as the
// line under the results is.
inline constexpr const char* kPmiEndLine = "?PMIENDLINE";

// The button beside the rate that opens the Rate Changes window, as the Mortgage menu's item
// does.
inline constexpr const char* kRateChangesButton = "?RATECHANGES";
inline constexpr const char* kRateChangesItem = "?FILMRATECHANGES";

// The use name of the line under the payment of a loan whose rate changes: the payment after its
// next change and its highest payment. It stands where the line under the results does, which
// says something only while the figures are missing or out of date, when this line is empty.
inline constexpr const char* kRateChangeLine = "?RATECHANGELINE";

std::vector<MenuDef> mainMenuDefinition();

// The client area. Its size is the window's initial size: wide and high enough for the
// scaled placement (the sheet is then 651 units wide and 386 high).
WindowDef mainWindowDefinition();

} // namespace quillon
