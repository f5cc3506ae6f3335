// SPDX-License-Identifier: GPL-3.0-or-later
// The Add Extra Payments window: its controls, the rule they describe and its preview.
#include "editors/extra_payments_window.hpp"

#include "core/fixed_text.hpp"
#include "core/pictures.hpp"
#include "core/user_text.hpp"
#include "ui/bindings.hpp"
#include "ui/bound_list.hpp"
#include "ui/field_names.hpp"
#include "ui/window_builder.hpp"

#include <QLabel>
#include <QPushButton>

namespace quillon {
namespace {

// Turns the entries of one dialog into an ExtraPaymentRule and previews what that rule would
// change. The controls write into entered_; each accepted entry leads to showPlan, which builds
// the rule afresh, enables the controls it uses and replaces plan_, from which the list draws its
// rows. Add plans once more and closes the window only when there is something to add, and
// runExtraPayments then takes the changes out of it. The loan record is held by reference, so it
// must outlive the window.
const char* const kOneTime = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "One time");
const char* const kEveryPayment = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Every payment");
const char* const kYearly = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Once a year");
const char* const kYearlyGrowing = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Once a year, growing");
// Payment and Date serve both the from box and the to box. Like the other choices they are stored
// values as well as labels: rule() compares the text in entered_ with these constants, so a box
// has to yield the source text, not its translation.
const char* const kByPayment = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Payment");
const char* const kByDate = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Date");
const char* const kToTheEnd = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "The end");
const char* const kAnniversary = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Anniversary");

// The months as the rule reads them (the dates' own month names), marked for the catalogue.
QStringList monthChoices() {
    // The first choice matches no month name, so rule() leaves the month at 0 for it.
    return {kAnniversary,
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "January"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "February"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "March"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "April"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "May"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "June"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "July"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "August"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "September"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "October"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "November"),
            QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "December")};
}

// The use names are the keys by which bindControls, nameFields and showPlan find the controls, so
// a renamed control must be renamed there too. The text pictures are as wide as the strings in
// Entered: s24 for the kind, s10 for the two "by" boxes, s12 for the month.
WindowDef extraPaymentsDefinition() {
    // A prompt is set 2 units below the y it is given, so that a caller can pass the same y for
    // the prompt and its box: row 8 puts the prompt at 10.
    auto prompt = [](const char* useName, const char* text, int y) {
        return ControlDef{
            .kind = ControlKind::Prompt, .useName = useName, .text = text, .x = 8, .y = y + 2};
    };
    auto combo = [](const char* useName, const char* tip, const char* picture,
                    const QStringList& choices, int x, int y, int width) {
        return ControlDef{.kind = ControlKind::ComboBox,
                          .useName = useName,
                          .tip = tip,
                          .picture = picture,
                          .x = x,
                          .y = y,
                          .width = width,
                          .height = 12,
                          .choices = choices};
    };
    // Entries and boxes are both 12 high and the rows lie 16 apart (8, 24, 40 and so on to 88),
    // which leaves 4 units between them.
    auto entry = [](const char* useName, const char* tip, const char* picture, int x, int y,
                    int width) {
        return ControlDef{.kind = ControlKind::Entry,
                          .useName = useName,
                          .tip = tip,
                          .picture = picture,
                          .x = x,
                          .y = y,
                          .width = width,
                          .height = 12};
    };
    // The list and the Cancel button both end at x 292 (8 + 284 and 242 + 50), leaving the 8 units
    // of the left margin on the right as well. The list ends at y 213, above the buttons at 219.
    return WindowDef{
        .context = "ExtraPaymentsWindow",
        .caption = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Add Extra Payments"),
        .icon = "book.ico",
        .width = 300,
        .height = 238,
        .font = {.family = "MS Sans Serif", .points = 8},
        .controls = {
            prompt("?KINDPROMPT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Kind:"), 8),
            combo("?RULE:KIND",
                  QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "How often the extra amount is paid"),
                  "s24", {kOneTime, kEveryPayment, kYearly, kYearlyGrowing}, 80, 8, 120),
            prompt("?AMOUNTPROMPT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Extra amount:"), 24),
            entry("?RULE:AMOUNT",
                  QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Added to each payment the rule covers"),
                  "n11.2", 80, 24, 60),
            prompt("?FROMPROMPT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "On or from:"), 40),
            combo("?RULE:FROMBY",
                  QT_TRANSLATE_NOOP("ExtraPaymentsWindow",
                                    "The first payment: by its number or its date"),
                  "s10", {kByPayment, kByDate}, 80, 40, 60),
            entry("?RULE:FROMPAYMENT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Payment number"),
                  "n5", 146, 40, 34),
            entry(
                "?RULE:FROMDATE",
                QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "The first payment on or after this date"),
                "D2", 186, 40, 50),
            prompt("?TOPROMPT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "To:"), 56),
            combo("?RULE:TOBY",
                  QT_TRANSLATE_NOOP("ExtraPaymentsWindow",
                                    "The last payment: the end, by its number or its date"),
                  "s10", {kToTheEnd, kByPayment, kByDate}, 80, 56, 60),
            entry("?RULE:TOPAYMENT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Payment number"),
                  "n5", 146, 56, 34),
            entry(
                "?RULE:TODATE",
                QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "The last payment on or before this date"),
                "D2", 186, 56, 50),
            prompt("?MONTHPROMPT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Each year in:"), 72),
            combo(
                "?RULE:MONTH",
                QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "The month of each year's extra payment"),
                "s12", monthChoices(), 80, 72, 80),
            prompt("?GROWTHPROMPT", QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Growing by (%):"),
                   88),
            entry("?RULE:GROWTH",
                  QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Percent the amount grows by each year"),
                  "n7.3", 80, 88, 40),
            {.kind = ControlKind::Prompt,
             .useName = "?PREVIEWTEXT",
             .x = 8,
             .y = 106,
             .width = 284,
             .height = 9},
            {.kind = ControlKind::List,
             .useName = "?CHANGES",
             .x = 8,
             .y = 117,
             .width = 284,
             .height = 96,
             .font = {.family = "FixedSys", .points = 0}},
            {.kind = ControlKind::Button,
             .useName = "?ADD",
             .text = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Add"),
             .tip = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Add these amounts to the payments"),
             .x = 184,
             .y = 219,
             .width = 50,
             .height = 14},
            {.kind = ControlKind::Button,
             .useName = "?CANCEL",
             .text = QT_TRANSLATE_NOOP("ExtraPaymentsWindow", "Cancel"),
             .x = 242,
             .y = 219,
             .width = 50,
             .height = 14},
        }};
}

// Cuts blanks at the end only; text of nothing but blanks becomes empty. The fields in Entered are
// padded to their width, so without this "Date" followed by six blanks would not equal kByDate.
// Leading blanks stay, which keeps the amounts of the preview in line.
std::string trimmedText(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// A preview row: "Payment  10  Dec  1, 2024        599.55  ->      1,599.55".
QString changeRow(const PaymentChange& change) {
    std::string row =
        userText("ExtraPaymentsWindow", "Payment") + " " + formatInteger(change.period, "n5");
    // Date 0 means the loan has no date, and the row then goes straight from the number to the
    // amounts.
    if (change.date != 0) {
        row += "  " + formatInteger(change.date, "d14");
    }
    // The picture's parentheses show an amount below zero; the blank they leave after any
    // other amount is no part of the row.
    row += "  " + trimmedText(formatDecimal(change.before, "n(15.2)")) + " \u2192 " +
           trimmedText(formatDecimal(change.after, "n(15.2)"));
    // fromStdString reads UTF-8, so the arrow in the narrow literal above must be encoded that
    // way.
    return QString::fromStdString(row);
}

} // namespace

// Starts with a one-time amount on payment number 1. The date of the first payment is filled in as
// well, ready for a switch to Date. The starting values are set before the controls are bound, and
// the list gets its source before showPlan reloads it.
ExtraPaymentsWindow::ExtraPaymentsWindow(const LoanRecord& mov, int lastPeriod, const Clock& clock,
                                         MessageBox& messages, QWidget* parent)
    : QDialog(parent), mov_(mov), lastPeriod_(lastPeriod),
      form_(buildWindow(extraPaymentsDefinition(), *this, messages)) {
    setObjectName(QStringLiteral("EXTRAPAYMENTSWINDOW"));
    // Each text is padded to the size the field already has, so the widths are set in one place,
    // the initialisers of Entered.
    entered_.kind = padded(kOneTime, entered_.kind.size());
    entered_.fromBy = padded(kByPayment, entered_.fromBy.size());
    entered_.toBy = padded(kToTheEnd, entered_.toBy.size());
    entered_.month = padded("December", entered_.month.size());
    entered_.fromDate = mov.firstPaymentDate();
    bindControls(clock);
    nameFields();
    // The list keeps no rows of its own: it asks plan_ for the count and for each text. Rows count
    // from 1 and the vector from 0, hence the row - 1. Whoever replaces plan_ must reload the list
    // afterwards.
    form_->list("?CHANGES")
        ->setSource(ListSource{[this] { return static_cast<int>(plan_.changes.size()); },
                               [this](int row) {
                                   return changeRow(
                                       plan_.changes[static_cast<std::size_t>(row - 1)]);
                               }});
    // Enter adds what the preview shows; it never cancels by surprise.
    form_->control<QPushButton>("?ADD")->setDefault(true);
    // Buttons in a QDialog are auto-default, so with the focus on Cancel the Enter key would press
    // it instead of Add.
    form_->control<QPushButton>("?CANCEL")->setAutoDefault(false);
    connect(form_, &WindowForm::accepted, this, &ExtraPaymentsWindow::onAccepted);
    // Without this first plan the enabled controls, the preview text and the Add button would not
    // match the starting values until the first entry.
    showPlan();
}

// A prompt can name just the one control it is paired with. That covers six controls; the four
// number and date fields and the list get names of their own in the second table.
void ExtraPaymentsWindow::nameFields() {
    static constexpr PromptOf kPrompts[] = {
        {"?KINDPROMPT", "?RULE:KIND"},   {"?AMOUNTPROMPT", "?RULE:AMOUNT"},
        {"?FROMPROMPT", "?RULE:FROMBY"}, {"?TOPROMPT", "?RULE:TOBY"},
        {"?MONTHPROMPT", "?RULE:MONTH"}, {"?GROWTHPROMPT", "?RULE:GROWTH"},
    };
    nameFieldsByPrompts(*form_, kPrompts);
    // The number and the date beside "On or from:" and "To:" share their prompt with the box
    // that chooses between them.
    const std::pair<const char*, QString> besides[] = {
        {"?RULE:FROMPAYMENT", tr("From payment number")}, {"?RULE:FROMDATE", tr("From date")},
        {"?RULE:TOPAYMENT", tr("To payment number")},     {"?RULE:TODATE", tr("To date")},
        {"?CHANGES", tr("Payments the rule changes")},
    };
    for (const auto& [useName, name] : besides) {
        form_->control(QLatin1String(useName))->setAccessibleName(name);
    }
}

// rule() reads entered_ and never the controls, so an input left out here would have no effect on
// the plan. The names must be those of extraPaymentsDefinition.
void ExtraPaymentsWindow::bindControls(const Clock& clock) {
    form_->bind("?RULE:KIND", bindText(entered_.kind));
    form_->bind("?RULE:AMOUNT", bindDecimal(entered_.amount));
    form_->bind("?RULE:FROMBY", bindText(entered_.fromBy));
    form_->bind("?RULE:FROMPAYMENT", bindInteger(entered_.fromPayment));
    form_->bind("?RULE:FROMDATE", bindDate(entered_.fromDate, clock));
    form_->bind("?RULE:TOBY", bindText(entered_.toBy));
    form_->bind("?RULE:TOPAYMENT", bindInteger(entered_.toPayment));
    form_->bind("?RULE:TODATE", bindDate(entered_.toDate, clock));
    form_->bind("?RULE:MONTH", bindText(entered_.month));
    form_->bind("?RULE:GROWTH", bindDecimal(entered_.growth));
}

// Any name other than the two buttons counts as a changed entry and leads to a new plan, so
// another input control needs no branch here.
void ExtraPaymentsWindow::onAccepted(const QString& useName) {
    if (useName == QLatin1String("?ADD")) {
        addCommand();
    } else if (useName == QLatin1String("?CANCEL")) {
        reject();
    } else {
        showPlan();
    }
}

// Builds the rule from entered_ alone and drops what the chosen kind does not use, since a
// disabled control keeps its old value. The from point carries both the number and the date;
// byDate says which one counts.
ExtraPaymentRule ExtraPaymentsWindow::rule() const {
    const std::string kind = trimmedText(entered_.kind);
    // A text that matches none of the three repeating kinds is taken as one time.
    ExtraPaymentRule rule{.kind = kind == kEveryPayment    ? ExtraRuleKind::everyPayment
                                  : kind == kYearly        ? ExtraRuleKind::yearly
                                  : kind == kYearlyGrowing ? ExtraRuleKind::yearlyGrowing
                                                           : ExtraRuleKind::oneTime,
                          .amount = entered_.amount.value(),
                          .from = {.byDate = trimmedText(entered_.fromBy) == kByDate,
                                   .number = entered_.fromPayment,
                                   .date = entered_.fromDate},
                          .to = std::nullopt,
                          .month = 0,
                          .growthPercent = Decimal()};
    const std::string toBy = trimmedText(entered_.toBy);
    // An empty end stands for "The end". A one-time rule gets none either: after "Every payment"
    // to payment 24, switching to "One time" leaves 24 in the field, but the rule no longer
    // carries it.
    if (rule.kind != ExtraRuleKind::oneTime && toBy != kToTheEnd) {
        rule.to = PaymentPoint{
            .byDate = toBy == kByDate, .number = entered_.toPayment, .date = entered_.toDate};
    }
    const std::string month = trimmedText(entered_.month);
    // "March" gives 3. The month is filled in for every kind, so a rule that is not yearly carries
    // one too.
    for (int m = 1; m <= 12; ++m) {
        if (month == monthName(m)) {
            rule.month = m;
        }
    }
    // A percent typed for a growing rule stays in its field when the kind changes, but goes into
    // the rule only for the growing kind.
    if (rule.kind == ExtraRuleKind::yearlyGrowing) {
        rule.growthPercent = entered_.growth.value();
    }
    return rule;
}

// Everything visible follows from one copy of the rule, so the enabled controls, the text and the
// rows describe the same entries. It runs at the start, after each accepted entry and once more on
// Add.
void ExtraPaymentsWindow::showPlan() {
    const ExtraPaymentRule entered = rule();
    const bool repeats = entered.kind != ExtraRuleKind::oneTime;
    const bool yearly =
        entered.kind == ExtraRuleKind::yearly || entered.kind == ExtraRuleKind::yearlyGrowing;
    form_->control("?RULE:FROMPAYMENT")->setEnabled(!entered.from.byDate);
    form_->control("?RULE:FROMDATE")->setEnabled(entered.from.byDate);
    form_->control("?RULE:TOBY")->setEnabled(repeats);
    // An empty end must be tested before it is dereferenced. With "The end" chosen both this field
    // and the date stay disabled, though the box that chooses between them is enabled.
    form_->control("?RULE:TOPAYMENT")->setEnabled(repeats && entered.to && !entered.to->byDate);
    form_->control("?RULE:TODATE")->setEnabled(repeats && entered.to && entered.to->byDate);
    form_->control("?RULE:MONTH")->setEnabled(yearly);
    form_->control("?RULE:GROWTH")->setEnabled(entered.kind == ExtraRuleKind::yearlyGrowing);

    plan_ = planExtraPayments({entered}, mov_, lastPeriod_);
    QString text;
    // The refusal comes first: a refused plan without changes would otherwise be reported as a
    // rule that covers no payment.
    if (!plan_.refusal.empty()) {
        text = QString::fromStdString(plan_.refusal);
    } else if (plan_.changes.empty()) {
        text = tr("No payment before the final one is covered: nothing changes.");
    } else {
        text = plan_.changes.size() == 1 ? tr("1 payment changes:")
                                         : tr("%1 payments change:").arg(plan_.changes.size());
    }
    form_->control<QLabel>("?PREVIEWTEXT")->setText(text);
    // The row count may have changed with plan_, so the list is read again.
    form_->list("?CHANGES")->reload();
    form_->control("?ADD")->setEnabled(plan_.refusal.empty() && !plan_.changes.empty());
}

void ExtraPaymentsWindow::addCommand() {
    // What is added is what the preview shows for the rule as entered now.
    showPlan();
    // The button was enabled by the previous plan, and the one just made may be refused or empty.
    // The window then stays open with the reason in the preview text.
    if (!plan_.refusal.empty() || plan_.changes.empty()) {
        return;
    }
    accept();
}

// The changes are copied into the result before the window on the stack is destroyed. As
// addCommand accepts only a plan with changes, a kept result holds at least one.
std::optional<std::vector<PaymentChange>> runExtraPayments(const LoanRecord& mov, int lastPeriod,
                                                           const Clock& clock, MessageBox& messages,
                                                           QWidget* parent) {
    ExtraPaymentsWindow window(mov, lastPeriod, clock, messages, parent);
    if (window.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return window.plan().changes;
}

} // namespace quillon
