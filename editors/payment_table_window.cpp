// SPDX-License-Identifier: GPL-3.0-or-later
// The payment-table window: building it from its layout, its bindings and its four commands.
#include "editors/payment_table_window.hpp"

#include "core/calculate.hpp"
#include "core/pictures.hpp"
#include "core/user_text.hpp"
#include "editors/extra_payments_window.hpp"
#include "editors/payment_table_calculation.hpp"
#include "ui/bindings.hpp"
#include "ui/bound_control.hpp"
#include "ui/translated_text.hpp"
#include "ui/window_builder.hpp"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>

namespace quillon {
namespace {

constexpr const char* kHelpTopic = "~Editing_Individual_Payments";

// The monthly tables' pass always ends at period 360.
constexpr int kMonthlyTableLastPeriod = 360;

// A cell is only 36 dialog units wide: the entry's own padding beside the text is given back to
// the text (a negative margin), so that amounts of six integer digits (250,000.00) show whole.
constexpr int kCellTextMargin = -3;

// A year label: a LONG shown through a text picture (s6, the year's digits) or the pattern
// picture p####-p. Labels are displays; nothing is ever typed into them.
class YearLabelBinding final : public Binding {
public:
    explicit YearLabelBinding(const std::int32_t& year) : year_(year) {}

    std::string shown(std::string_view picture) const override {
        if (!picture.empty() && (picture.front() == 's' || picture.front() == 'S')) {
            return formatText(std::to_string(year_), picture);
        }
        return formatInteger(year_, picture);
    }
    std::string take(std::string_view, std::string_view) override {
        return userText("PaymentTableWindow", "A year label cannot be changed.");
    }

private:
    const std::int32_t& year_;
};

// A period's payment. The cell's picture shows no sign, but a final payment is negative when
// a lump sum overpaid the loan, and it must not pass for a payment due: its minus sign stands
// before its first digit (n15.2 always leaves a blank there for an amount of the field).
class PaymentCellBinding final : public Binding {
public:
    PaymentCellBinding(LoanRecord& mov, int k)
        : mov_(mov), k_(k),
          amount_([&mov, k] { return mov.pmtArray(k); },
                  [&mov, k](const Decimal& value) { return mov.setPmtArray(k, value); }) {}

    std::string shown(std::string_view picture) const override {
        std::string text = amount_.shown(picture);
        const std::size_t first = text.find_first_not_of(' ');
        if (mov_.pmtArray(k_).isNegative() && first != std::string::npos && first > 0) {
            text[first - 1] = '-';
        }
        return text;
    }
    std::string take(std::string_view typed, std::string_view picture) override {
        return amount_.take(typed, picture);
    }

private:
    const LoanRecord& mov_;
    int k_;
    NumberBinding amount_;
};

QString yearUseName(int g) {
    return QStringLiteral("?YEAR") + QString::number(g);
}

} // namespace

PaymentTableWindow::PaymentTableWindow(const PaymentTableLayout& layout, LoanRecord& mov,
                                       WorkingStorage& work, PaymentTableServices services,
                                       QWidget* parent)
    : QDialog(parent), layout_(layout), mov_(mov), work_(work), services_(services),
      form_(buildWindow(windowDefinition(layout), *this, services.messages)) {
    setObjectName(QStringLiteral("NEWPMTWINDOW"));
    // The buttons reach below the top of the sheet, beside its tabs: they stay in front of
    // it, where they can be seen and clicked whole.
    for (const char* button : {"?CALCULATE", "?ROUNDSAVE", "?RESET", "?HELPROUND", "?ADDEXTRA"}) {
        form_->control(button)->raise();
    }
    for (int k = 1; k <= layout_.cellCount(); ++k) {
        auto* cell = form_->control<QLineEdit>(cellUseName(k));
        cell->setTextMargins(kCellTextMargin, 0, kCellTextMargin, 0);
        // A screen reader names the cell by the month it pays, or by its period.
        cell->setAccessibleName(
            QString::fromStdString(paymentCellName(mov_, layout_.periodsPerYear, k)));
        cellElements_.insert(cell, k);
        cell->installEventFilter(this);
    }
    bindControls();
    connect(form_, &WindowForm::accepted, this, &PaymentTableWindow::onAccepted);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &PaymentTableWindow::helpCommand);
    // Without them each tab is some 120 Tab stops away from the next.
    auto* nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(nextPage, &QShortcut::activated, this, [this] { turnPage(1); });
    auto* previousPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previousPage, &QShortcut::activated, this, [this] { turnPage(-1); });
    calculation();
    disableCellsPastThePass();
    form_->refresh();
}

bool PaymentTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto at = cellElements_.constFind(watched);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (at != cellElements_.constEnd() && modifiers == Qt::NoModifier &&
            stepFromCell(*static_cast<QLineEdit*>(watched), at.value(), key->key())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool PaymentTableWindow::stepFromCell(QLineEdit& from, int element, int key) {
    // Left and Right belong to the text while the caret has somewhere to go in it; a cell
    // entered by Tab or an arrow has its whole text selected and gives them up at once.
    const bool wholeSelected = !from.text().isEmpty() && from.selectedText() == from.text();
    const bool plainCaret = !from.hasSelectedText();
    GridStep step = GridStep::up;
    switch (key) {
    case Qt::Key_Up:
        step = GridStep::up;
        break;
    case Qt::Key_Down:
        step = GridStep::down;
        break;
    case Qt::Key_Left:
        if (!wholeSelected && !(plainCaret && from.cursorPosition() == 0)) {
            return false;
        }
        step = GridStep::left;
        break;
    case Qt::Key_Right:
        if (!wholeSelected && !(plainCaret && from.cursorPosition() == from.text().size())) {
            return false;
        }
        step = GridStep::right;
        break;
    default:
        return false;
    }
    const std::optional<CellPlace> next = neighbourCell(layout_, cellPlace(layout_, element), step);
    QLineEdit* target = next ? cellAt(*next) : nullptr;
    if (target == nullptr || !target->isEnabled()) {
        return false;
    }
    // As Tab leaves a cell: the cell takes its text as it loses the focus, and a refused text
    // brings the focus back to it.
    const bool forward = step == GridStep::down || step == GridStep::right;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QLineEdit* PaymentTableWindow::cellAt(const CellPlace& place) const {
    const int element = cellElement(layout_, place);
    if (element < 1 || element > layout_.cellCount()) {
        return nullptr;
    }
    return form_->control<QLineEdit>(cellUseName(element));
}

void PaymentTableWindow::turnPage(int by) {
    auto* sheet = form_->control<QTabWidget>(QStringLiteral("?SELECTEDTAB"));
    const int page = sheet->currentIndex() + by;
    if (page < 0 || page >= sheet->count()) {
        return;
    }
    // The focus in a cell goes to the same place on the other tab; the cell is left as Tab
    // leaves it, and a refused text keeps the tab where it is.
    QWidget* focus = focusWidget();
    const auto at = cellElements_.constFind(focus);
    std::optional<CellPlace> place;
    if (at != cellElements_.constEnd()) {
        if (!acceptPendingEdit(this)) {
            return;
        }
        place = cellPlace(layout_, at.value());
        place->tab = page + 1;
    }
    sheet->setCurrentIndex(page);
    if (!place) {
        return;
    }
    // Past the loan's last period the cells are disabled: then the last one that is not, on
    // that tab, or the tab itself when it has none.
    QLineEdit* target = cellAt(*place);
    for (int k = cellElement(layout_, {page + 2, 1, 1, 1}) - 1;
         (target == nullptr || !target->isEnabled()) && k >= 1; --k) {
        QLineEdit* candidate = form_->control<QLineEdit>(cellUseName(k));
        if (cellPlace(layout_, k).tab != page + 1) {
            break;
        }
        target = candidate;
    }
    if (target != nullptr && target->isEnabled()) {
        target->setFocus(Qt::TabFocusReason);
    } else {
        sheet->tabBar()->setFocus(Qt::TabFocusReason);
    }
}

void PaymentTableWindow::disableCellsPastThePass() {
    // Cells after the loan's last period are neither recalculated nor cleared: what they hold
    // is left from an earlier, longer schedule and is no payment of this loan.
    if (layout_.passEnd != PassEnd::noPayments) {
        return;
    }
    for (int k = std::max(work_.noPayments, 0) + 1; k <= layout_.cellCount(); ++k) {
        form_->control(cellUseName(k))->setEnabled(false);
    }
}

void PaymentTableWindow::bindControls() {
    form_->bind("?PAYMENT", bindDecimal(work_.payment));
    for (int k = 1; k <= layout_.cellCount(); ++k) {
        form_->bind(cellUseName(k), std::make_unique<PaymentCellBinding>(mov_, k));
    }
    if (layout_.headings == Headings::fixedTexts) {
        return;
    }
    for (int r = 1; r <= 12; ++r) {
        form_->bind(QStringLiteral("?MONTH") + QString::number(r), bindText(labels_.month[r]));
    }
    const int columns = layout_.yearsPerTab() * static_cast<int>(layout_.tabs.size());
    for (int g = 1; g <= columns; ++g) {
        form_->bind(yearUseName(g), std::make_unique<YearLabelBinding>(labels_.year[g]));
        if (layout_.headings == Headings::spanningYears) {
            form_->bind(yearUseName(g + 1) + ":2",
                        std::make_unique<YearLabelBinding>(labels_.year[g + 1]));
        }
    }
}

void PaymentTableWindow::onAccepted(const QString& useName) {
    if (useName.startsWith(QLatin1String("?MOV:PMTARRAY_"))) {
        worked_ = true;
    } else if (useName == QLatin1String("?CALCULATE")) {
        calculateCommand();
    } else if (useName == QLatin1String("?ROUNDSAVE")) {
        saveCommand();
    } else if (useName == QLatin1String("?RESET")) {
        resetCommand();
    } else if (useName == QLatin1String("?HELPROUND")) {
        helpCommand();
    } else if (useName == QLatin1String("?ADDEXTRA")) {
        addExtraPaymentsCommand();
    }
}

void PaymentTableWindow::showSummary() {
    summary_ = paymentTableSummary(mov_, work_, services_.clock, services_.rateChanges);
    const auto show = [this](const char* useName, const std::string& text) {
        form_->control<QLabel>(QString::fromLatin1(useName))->setText(QString::fromStdString(text));
    };
    show("?SUMMARYPAYOFF", summary_.payoff);
    show("?SUMMARYPAYMENTS", summary_.payments);
    show("?SUMMARYINTEREST", summary_.interest);
    show("?SUMMARYSAVINGS", summary_.savings);
}

int PaymentTableWindow::lastPeriodForRules() const {
    const int passLast =
        layout_.passEnd == PassEnd::period360 ? kMonthlyTableLastPeriod : work_.noPayments;
    const int shown = std::min(passLast, layout_.cellCount());
    const int payoff = mov_.payoffPeriod();
    return payoff >= 1 && payoff <= shown ? payoff - 1 : shown;
}

void PaymentTableWindow::addExtraPaymentsCommand() {
    const std::optional<std::vector<PaymentChange>> changes =
        runExtraPayments(mov_, lastPeriodForRules(), services_.clock, services_.messages, this);
    if (!changes) {
        return;
    }
    // The amounts land in the cells as typed ones do; the window then calculates, as after
    // Calculate, so that the grid and the summary show where the schedule now ends.
    // A loan whose rate changes recasts its payment from what it owes at each change, so an
    // amount paid early lowers the payment of every later change: each amount, in period order,
    // is added to the payment as the schedule with the amounts before it leaves that period,
    // and "1,000 every December" stays 1,000 above the regular payment after a change too.
    const bool recasts = !work_.rateSteps.empty();
    for (const PaymentChange& change : *changes) {
        Decimal after = change.after;
        if (recasts) {
            (void)paymentTableCalculation(layout_, mov_, work_, labels_);
            after = mov_.pmtArray(change.period) + (change.after - change.before);
        }
        [[maybe_unused]] const bool fits = mov_.setPmtArray(change.period, after);
    }
    worked_ = true;
    calculation();
    form_->refresh();
}

bool PaymentTableWindow::calculation() {
    const CalcOutcome outcome = paymentTableCalculation(layout_, mov_, work_, labels_);
    showSummary();
    if (!outcome.ok()) {
        services_.messages.show(Message{.title = layout_.caption.toStdString(),
                                        .text = outcome.reason(),
                                        .icon = MessageIcon::exclamation,
                                        .buttons = button::ok,
                                        .defaultButton = button::ok});
    }
    return outcome.ok();
}

void PaymentTableWindow::calculateCommand() {
    worked_ = true;
    calculation();
    form_->refresh();
}

void PaymentTableWindow::refuseSaving(const QString& why) {
    saveRefused_ = true;
    if (QWidget* save = form_->control("?ROUNDSAVE")) {
        save->setEnabled(false);
        save->setToolTip(why);
    }
}

void PaymentTableWindow::saveCommand() {
    if (saveRefused_) {
        return; // a key that stands for the button must not keep what the button cannot
    }
    // A schedule the recalculation refused is not one to store: the user reads why and can
    // mend the amounts, as after Calculate.
    if (!calculation()) {
        form_->refresh();
        return;
    }
    accept();
}

void PaymentTableWindow::resetCommand() {
    worked_ = true;
    fillNewPmtTable(mov_, work_);
    form_->refresh();
}

void PaymentTableWindow::reject() {
    // An amount still being typed into a cell counts as typed.
    const auto* typing = qobject_cast<const QLineEdit*>(focusWidget());
    if (worked_ || (typing != nullptr && typing->isModified())) {
        const int answer = services_.messages.ask(
            Message{translatedText("PaymentTableWindow", layout_.caption).toStdString(),
                    tr("Discard the changes to the payments?").toStdString(), MessageIcon::question,
                    button::yes | button::no, button::no},
            MessageBox::ButtonWords{tr("&Discard").toStdString(),
                                    tr("&Keep Editing").toStdString()});
        if (answer != button::yes) {
            return;
        }
    }
    QDialog::reject();
}

void PaymentTableWindow::helpCommand() {
    services_.help.showTopic(QString::fromLatin1(kHelpTopic));
}

std::optional<EditedPayments> runPaymentTable(const PaymentTableLayout& layout,
                                              const LoanRecord& mov, const WorkingStorage& work,
                                              PaymentTableServices services, QWidget* parent,
                                              const QString& saveRefusal) {
    // The table works on copies of its own: amounts the user abandons never reach the loan
    // shown, nor a later save of it.
    const auto edited = std::make_unique<LoanRecord>(mov);
    const auto editedWork = std::make_unique<WorkingStorage>(work);
    PaymentTableWindow window(layout, *edited, *editedWork, services, parent);
    if (!saveRefusal.isEmpty()) {
        window.refuseSaving(saveRefusal);
    }
    if (window.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return editedPaymentsOf(*edited);
}

} // namespace quillon
