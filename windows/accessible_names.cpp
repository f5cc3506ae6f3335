// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names of the main window's fields (see accessible_names.hpp).
#include "windows/accessible_names.hpp"

#include "ui/field_names.hpp"
#include "ui/window_form.hpp"

#include <QCoreApplication>
#include <QTabWidget>
#include <array>

namespace quillon {
namespace {

// Ties each prompt of the main window to the control it describes, then names two controls apart
// from that table. The pairs go to the overload that takes a table; the loan list gets a fixed
// translated word and the sheet the text of its first tab.
constexpr std::array<PromptOf, 19> kPrompts{{
    {"?TITLESTRING", "?MOV:TITLE"},
    {"?TERMSTRING", "?MOV:CATEGORY"},
    {"?HOMEVALUESTRING", "?HOMEVALUE"},
    {"?RATESTRING", "?MOV:AUTHOR"},
    {"?COMPOUNDSTRING", "?MOV:COMPOUND"},
    {"?LOANSTRING", "?MOV:LOCATION"},
    {"?CYCLESTRING", "?MOV:PAYCYCLE"},
    {"?EXTRASTRING", "?MOV:EDITION"},
    {"?DATESTRING", "?MOV:VALUE"},
    {"?PAYMENTSTRING", "?PAYMENT"},
    {"?PRINCIPALSTRING", "?REMAINING_PRINCIPAL"},
    {"?PAYOFFSTRING", "?PAYOFFDATE"},
    {"?PMISTRING", "?MOV:PMI"},
    {"?TAXESSTRING", "?MOV:TAXES"},
    {"?INSURANCESTRING", "?MOV:INSURANCE"},
    {"?TOTALPAYMENTSTRING", "?TOTALPAYMENT"},
    {"?MONTHLYOUTLAYSTRING", "?MONTHLYOUTLAY"},
    {"?TOTALINTERESTSTRING", "?TOTALINTEREST"},
    {"?TOTALPAIDSTRING", "?TOTALPAID"},
}};

} // namespace

void nameFieldsByPrompts(WindowForm& form) {
    // The second argument selects the overload that takes a table, so this is no recursion.
    nameFieldsByPrompts(form, kPrompts);
    if (QWidget* list = form.control(QStringLiteral("?FILMLIST"))) {
        list->setAccessibleName(QCoreApplication::translate("MainWindow", "Loans"));
    }
    // The sheet has one tab; it is read by that tab's text.
    if (auto* sheet = form.control<QTabWidget>(QStringLiteral("?SHEET"))) {
        // The text is taken once, at this call, so a tab renamed later leaves the old name here.
        sheet->setAccessibleName(sheet->tabText(0));
    }
}

} // namespace quillon
