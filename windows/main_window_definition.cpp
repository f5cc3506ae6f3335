// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's definition: menu bar and client-area controls.
#include "windows/main_window_definition.hpp"

namespace quillon {
namespace {

// Describes the main window as plain data: one function returns the menu bar, the other the client
// area, and neither creates a widget or keeps state between calls. The small builders before them
// fill in what controls of one kind have in common, so the table in mainWindowDefinition states
// mainly names, texts and positions. Controls outside these patterns are written out in full
// there. The use name identifies a control, and a menu item and a button for the same kind of
// command have separate ones, such as ?FILMSAVE and ?SAVE.
const QColor kNavy(0, 0, 128);
// kNavy has to stay above the two fonts: constants at namespace scope in one source file are
// initialised in the order they are written, and both fonts copy the colour.
const FontChoice kPromptFont{.family = "Ariel", .points = 9, .colour = kNavy};
const FontChoice kButtonFont{.family = "Ariel", .points = 9, .bold = true, .colour = kNavy};

// The height is left out for labels such as those in the column under the list, and is 12 on the
// loan panel's input rows, the same as the entry or combo box beside it. On those rows the label
// starts 2 units lower than its field, for example y 46 against 44 for the term.
ControlDef prompt(const char* useName, const char* text, int x, int y, int height = 0) {
    return {.kind = ControlKind::Prompt,
            .useName = useName,
            .text = text,
            .x = x,
            .y = y,
            .height = height,
            .font = kPromptFont};
}

// The positions in the table count on the 40 by 40 size set here. The column at x 140 steps by 45
// in y (22, 67, 112, 157), which leaves 5 units between buttons; the row at y 170 steps by 55 in x
// (225, 280, 335), which leaves 15. A larger size needs larger steps as well.
ControlDef button(const char* useName, const char* text, const char* tip, const char* image, int x,
                  int y) {
    return {.kind = ControlKind::Button,
            .useName = useName,
            .text = text,
            .tip = tip,
            .image = image,
            .x = x,
            .y = y,
            .width = 40,
            .height = 40,
            .font = kButtonFont};
}

// An entry carries no label, so each one in the table follows a prompt() with a use name of its
// own. Width has no default because it depends on the column: most entries on the panel's left are
// 40 wide, where 239 + 40 = 279 stays short of the prompts at 287, and those on its right are 84
// wide.
ControlDef entry(const char* useName, const char* tip, const char* picture, int x, int y, int width,
                 int height = 0) {
    return {.kind = ControlKind::Entry,
            .useName = useName,
            .tip = tip,
            .picture = picture,
            .x = x,
            .y = y,
            .width = width,
            .height = height};
}

// The fixed width ends both boxes where the entries above and below them end: 323 + 84 = 407,
// inside the panel's right edge at 415. The choices come in by value and are moved into the
// definition, so the caller's own list is left as it was.
ControlDef combo(const char* useName, const char* tip, const char* picture, QStringList choices,
                 int x, int y) {
    return {.kind = ControlKind::ComboBox,
            .useName = useName,
            .tip = tip,
            .picture = picture,
            .x = x,
            .y = y,
            .width = 84,
            .height = 12,
            .choices = std::move(choices)};
}

// Size, font and tip keep the defaults of ControlDef. Result lines that need a set width and a
// colour are therefore spelled out in the table instead of going through here.
ControlDef display(const char* useName, const char* picture, int x, int y) {
    return {.kind = ControlKind::Display, .useName = useName, .picture = picture, .x = x, .y = y};
}

} // namespace

// Within a menu the letters after & must differ for one key to pick one item: in File, R belongs
// to Open Recent, so Restore Backup answers to B. The key sequences must differ across the whole
// bar, because Qt treats a shortcut shared by two enabled actions of a window as ambiguous and
// triggers neither.
std::vector<MenuDef> mainMenuDefinition() {
    // An item written as {} has no text and so becomes a separator; in the place of a menu's use
    // name, as for Tables, {} leaves the menu unnamed. An item without a third value gets the
    // empty key sequence, which means no shortcut.
    return {
        {"&File",
         "?FILE",
         {
             {"&New Quillon File...", "?FILENEW"},
             {"&Open Quillon File ...", "?FILEOPEN"},
             {"Open &Recent", kRecentMenu},
             {"&Save Quillon File As ...", "?FILESAVEAS"},
             {"Restore &Backup...", "?FILERESTORE"},
             {},
             {"E&xit", "?FILEEXIT", QKeySequence(Qt::CTRL | Qt::Key_Q)},
         }},
        {"&Mortgage",
         "?FILM",
         {
             {"&New", "?FILMNEW", QKeySequence(Qt::CTRL | Qt::Key_N)},
             {"D&uplicate", "?FILMDUPLICATE", QKeySequence(Qt::CTRL | Qt::Key_M)},
             {"&Delete", "?FILMDELETE", QKeySequence(Qt::CTRL | Qt::Key_D)},
             {"&Save", "?FILMSAVE", QKeySequence(Qt::CTRL | Qt::Key_S)},
             {"&Revert Loan", "?FILMREVERT"},
             {},
             {"Sol&ve For...", "?FILMSOLVE"},
             {"Re&finance...", "?FILMREFINANCE"},
         }},
        {"&Tables",
         {},
         {
             {"View &Amortization Table", "?AMORTWINDOWMENU", QKeySequence(Qt::CTRL | Qt::Key_A)},
             {"&Charts...", "?CHARTSMENU", QKeySequence(Qt::CTRL | Qt::Key_G)},
             {"C&ompare Loans...", "?COMPAREMENU", QKeySequence(Qt::CTRL | Qt::Key_K)},
             {},
             {"&Edit Payment Tables", "?PAYMENTBUTTONMENU", QKeySequence(Qt::CTRL | Qt::Key_P)},
         }},
        {"&Help",
         "?HELP",
         {
             {"&How to Use Quillon ...", kHelpContentsItem, QKeySequence(Qt::Key_F1)},
             {"Sea&rch Quillon Help...", kHelpSearchItem},
             {},
             {"&Go to Quillon Home Page...", "?VANTREE"},
             {},
             {"Go to &Marrowind...", "?PELLOWSOFTWARE"},
             {},
             {"&About Quillon ...", "?HELPABOUT"},
         }},
    };
}

// Three columns share the sheet, which runs from 3 to 423 across: the list from 9 to 130, the
// buttons from 140 to 180 and the panel from 190 to 415. Down the page the sheet ends at 252 and
// the last line under the list at 240 + 10 = 250, so another row there needs space made first.
WindowDef mainWindowDefinition() {
    // The two lists are ordered differently, so a position in one means nothing in the other:
    // Weekly is second here and sixth among the pay cycles.
    const QStringList compounding{"Monthly",    "Weekly",    "Bi-Weekly",
                                  "Bi-Monthly", "Bi-Annual", "Annually"};
    // Bi-Weekly and Bi-Monthly each come in two forms, so the start of a text does not tell them
    // apart; the whole text has to be compared.
    const QStringList payCycles{"Monthly",    "Bi-Weekly: 1/2 monthly payment",
                                "Bi-Weekly",  "Bi-Monthly: 1/2 monthly payment",
                                "Bi-Monthly", "Weekly",
                                "Bi-Annual",  "Annually"};
    return WindowDef{
        .caption = "Quillon",
        .icon = "book.ico",
        .width = 660,
        .height = 396,
        .font = {.family = "MS Sans Serif", .points = 8},
        .controls = {
            {.kind = ControlKind::Sheet,
             .useName = "?SHEET",
             .x = 3,
             .y = 3,
             .width = 420,
             .height = 249},
            {.kind = ControlKind::Tab,
             .useName = "?ALL",
             .text = "Mortage List",
             .parent = "?SHEET"},
            button("?NEW", "ADD", "Add New Mortgage", "files_add_48.gif", 140, 22),
            button("?DUPLICATE", "COPY", "Create Duplicate Mortgage", "files_write_48.gif", 140,
                   67),
            button("?DELETE", "DELETE", "Delete Mortgage", "files_close_48.gif", 140, 112),
            button("?SAVE", "SAVE", "Save Mortgage Contents", "files_save_48.gif", 140, 157),
            button("?AMORTWINDOW", "Amortization Table", "View and Print Amortization Table",
                   "clock_info_48.gif", 335, 170),
            button("?PAYMENTBUTTON", "Edit Payments", "Edit Payment Schedule",
                   "folder_write_48.gif", 280, 170),
            button("?CALCULATE", "Calculate", "Run Calculations", "calc.gif", 225, 170),
            {.kind = ControlKind::CheckBox,
             .useName = "?YEARLY",
             .text = "Show only Yearly",
             .tip = "Select type of Amortization Table",
             .x = 335,
             .y = 215},
            {.kind = ControlKind::CheckBox,
             .useName = kCalendarYearsBox,
             .text = "By Calendar Year",
             .tip = "Sum the table by the calendar year of the payments' dates, as a tax return "
                    "counts them",
             .x = 335,
             .y = 227},
            {.kind = ControlKind::List,
             .useName = "?FILMLIST",
             .x = 9,
             .y = 21,
             .width = 121,
             .height = 120,
             .font = {.family = "MS Sans Serif", .points = 8, .bold = true},
             .parent = "?ALL"},
            {.kind = ControlKind::Panel,
             .useName = "?PANELUSE",
             .x = 190,
             .y = 20,
             .width = 225,
             .height = 223},
            prompt("?TITLESTRING", "Mortage name", 200, 30, 12),
            entry("?MOV:TITLE", "Enter in a name for this mortgage", "s100", 239, 28, 150, 12),
            prompt("?TERMSTRING", "Term (years)", 200, 46, 12),
            entry("?MOV:CATEGORY", "Enter the length in years for the loan", "n5", 239, 44, 40, 12),
            // Beside the term, where the panel's right column has room: the column under the
            // list is full from the PMI down.
            prompt(kHomeValuePrompt, "Home value", 287, 46, 12),
            entry(kHomeValue, "Enter the home's value when the loan was made, to see when PMI ends",
                  "n15.2", 323, 44, 84, 12),
            prompt("?RATESTRING", "Interest rate", 200, 64, 12),
            entry("?MOV:AUTHOR", "Enter the interest rate for the loan", "N10.3", 239, 62, 40, 12),
            prompt("?COMPOUNDSTRING", "Compounded", 287, 64, 12),
            combo("?MOV:COMPOUND", "If you don't know leave blank and monthly will be used.", "s30",
                  compounding, 323, 62),
            prompt("?LOANSTRING", "Loan amount", 200, 82, 12),
            entry("?MOV:LOCATION", "Enter total amount of loan", "n15.2", 239, 80, 40, 12),
            prompt("?CYCLESTRING", "Pay Cycle", 287, 82, 12),
            combo("?MOV:PAYCYCLE", "Enter how often you pay your mortgage bill.", "s40", payCycles,
                  323, 80),
            prompt("?EXTRASTRING", "Extra payment", 287, 100, 12),
            entry("?MOV:EDITION", "Enter any extra you pay every month", "n10.2", 323, 98, 84, 12),
            prompt("?DATESTRING", "Date of loan", 200, 100, 12),
            entry("?MOV:VALUE", "Date of your first payment", "D2", 239, 98, 40, 12),
            prompt("?PAYMENTSTRING", "Payment", 207, 125),
            display("?PAYMENT", "n11.2", 207, 139),
            prompt("?PRINCIPALSTRING", "Remaining Loan", 270, 125),
            display("?REMAINING_PRINCIPAL", "n15.2", 275, 139),
            prompt("?PAYOFFSTRING", "Paid off Date", 345, 125),
            display("?PAYOFFDATE", "d14", 355, 139),
            prompt("?PMISTRING", "Monthly PMI:", 9, 150),
            entry("?MOV:PMI", "", "n15.2", 70, 150, 50),
            prompt("?TAXESSTRING", "Annual Taxes:", 9, 165),
            entry("?MOV:TAXES", "", "n15.2", 70, 165, 50),
            prompt("?INSURANCESTRING", "Monthly Insurance:", 9, 180),
            entry("?MOV:INSURANCE", "", "n15.2", 70, 180, 50),
            prompt("?TOTALPAYMENTSTRING", "Total Payment = ", 9, 195),
            display("?TOTALPAYMENT", "n15.2", 70, 195),
            prompt("?MONTHLYOUTLAYSTRING", "Monthly outlay", 9, 207),
            display("?MONTHLYOUTLAY", "n15.2", 70, 207),
            prompt("?TOTALINTERESTSTRING", "Total Interest", 9, 218),
            display("?TOTALINTEREST", "n15.2", 70, 218),
            prompt("?TOTALPAIDSTRING", "Total Paid", 9, 229),
            display("?TOTALPAID", "n15.2", 70, 229),
            {.kind = ControlKind::Display,
             .useName = kInterestThisYear,
             .picture = "s255",
             .x = 9,
             .y = 240,
             .width = 121,
             .height = 10,
             .font = {.colour = kNavy}},
            {.kind = ControlKind::Display,
             .useName = kSavingsLine,
             .picture = "s255",
             .x = 197,
             .y = 214,
             .width = 134,
             .height = 28,
             .font = {.colour = kNavy}},
            {.kind = ControlKind::Display,
             .useName = kPmiEndLine,
             .picture = "s255",
             .x = 200,
             .y = 158,
             .width = 205,
             .height = 12,
             .font = {.colour = kNavy}},
            {.kind = ControlKind::Display,
             .useName = kCalculationMessage,
             .picture = "s255",
             .x = 200,
             .y = 147,
             .width = 205,
             .height = 11,
             .font = {.colour = QColor(Qt::darkRed)}},
        }};
}

} // namespace quillon
