// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names of the main window's fields (see accessible_names.hpp).
#include "windows/accessible_names.hpp"

#include "ui/prompt_click.hpp"
#include "ui/window_form.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <array>

namespace quillon {
namespace {

struct PromptOf {
    const char* prompt;
    const char* field;
};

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

// "Monthly PMI:" is read as "Monthly PMI", "Total Payment = " as "Total Payment".
QString spokenName(const QString& promptText) {
    QString name = promptText.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('='))) {
        name.chop(1);
        name = name.trimmed();
    }
    return name;
}

} // namespace

void nameFieldsByPrompts(WindowForm& form) {
    for (const PromptOf& pair : kPrompts) {
        auto* prompt = form.control<QLabel>(QLatin1String(pair.prompt));
        QWidget* field = form.control(QLatin1String(pair.field));
        if (prompt == nullptr || field == nullptr) {
            continue;
        }
        prompt->setBuddy(field);
        enterBuddyOnClick(*prompt);
        field->setAccessibleName(spokenName(prompt->text()));
        // The edit field inside a combo box is where the reader lands to type: it says what
        // it is for as the box does.
        if (auto* box = qobject_cast<QComboBox*>(field); box != nullptr && box->lineEdit()) {
            box->lineEdit()->setAccessibleName(field->accessibleName());
        }
    }
    if (QWidget* list = form.control(QStringLiteral("?FILMLIST"))) {
        list->setAccessibleName(QStringLiteral("Loans"));
    }
    // The sheet has one tab; it is read by that tab's text.
    if (auto* sheet = form.control<QTabWidget>(QStringLiteral("?SHEET"))) {
        sheet->setAccessibleName(sheet->tabText(0));
    }
}

} // namespace quillon
