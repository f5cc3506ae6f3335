// The payment-table window: building it from its layout, its bindings and its four commands.
#include "editors/payment_table_window.hpp"

#include "core/calculate.hpp"
#include "editors/payment_table_calculation.hpp"
#include "platform/bindings.hpp"
#include "platform/window_builder.hpp"
#include "report/pictures.hpp"

#include <QLineEdit>
#include <QWidget>
#include <string>

namespace quillon {
namespace {

constexpr const char* kHelpTopic = "~Editing_Individual_Payments";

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
        return "A year label cannot be changed.";
    }

private:
    const std::int32_t& year_;
};

std::unique_ptr<Binding> bindPayment(LoanRecord& mov, int k) {
    return std::make_unique<NumberBinding>(
        [&mov, k] { return mov.pmtArray(k); },
        [&mov, k](const Decimal& value) { return mov.setPmtArray(k, value); });
}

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
    for (const char* button : {"?CALCULATE", "?ROUNDSAVE", "?RESET", "?HELPROUND"}) {
        form_->control(button)->raise();
    }
    for (int k = 1; k <= layout_.cellCount(); ++k) {
        auto* cell = form_->control<QLineEdit>(cellUseName(k));
        cell->setTextMargins(kCellTextMargin, 0, kCellTextMargin, 0);
        // A screen reader names the cell by its period.
        cell->setAccessibleName(QStringLiteral("Payment of period %1").arg(k));
    }
    bindControls();
    connect(form_, &WindowForm::accepted, this, &PaymentTableWindow::onAccepted);
    calculation();
    form_->refresh();
}

void PaymentTableWindow::bindControls() {
    form_->bind("?PAYMENT", bindDecimal(work_.payment));
    for (int k = 1; k <= layout_.cellCount(); ++k) {
        form_->bind(cellUseName(k), bindPayment(mov_, k));
    }
    if (layout_.headings == Headings::fixedTexts) {
        return;
    }
    for (int r = 1; r <= 12; ++r) {
        form_->bind(QStringLiteral("?MONTH") + QString::number(r), bindText(work_.month[r]));
    }
    const int columns = layout_.yearsPerTab() * static_cast<int>(layout_.tabs.size());
    for (int g = 1; g <= columns; ++g) {
        form_->bind(yearUseName(g), std::make_unique<YearLabelBinding>(work_.year[g]));
        if (layout_.headings == Headings::spanningYears) {
            form_->bind(yearUseName(g + 1) + ":2",
                        std::make_unique<YearLabelBinding>(work_.year[g + 1]));
        }
    }
}

void PaymentTableWindow::onAccepted(const QString& useName) {
    if (useName == QLatin1String("?CALCULATE")) {
        calculateCommand();
    } else if (useName == QLatin1String("?ROUNDSAVE")) {
        saveCommand();
    } else if (useName == QLatin1String("?RESET")) {
        resetCommand();
    } else if (useName == QLatin1String("?HELPROUND")) {
        helpCommand();
    }
}

void PaymentTableWindow::calculation() {
    const CalcOutcome outcome = paymentTableCalculation(layout_, mov_, work_);
    if (!outcome.ok()) {
        services_.messages.show(Message{.title = layout_.caption.toStdString(),
                                        .text = outcome.reason(),
                                        .icon = MessageIcon::exclamation,
                                        .buttons = button::ok,
                                        .defaultButton = button::ok});
    }
}

void PaymentTableWindow::calculateCommand() {
    calculation();
    form_->refresh();
}

void PaymentTableWindow::saveCommand() {
    calculation();
    work_.saveRound = 1;
    accept();
}

void PaymentTableWindow::resetCommand() {
    fillNewPmtTable(mov_, work_);
    form_->refresh();
}

void PaymentTableWindow::helpCommand() {
    services_.help.showTopic(QString::fromLatin1(kHelpTopic));
}

void runPaymentTable(const PaymentTableLayout& layout, LoanRecord& mov, WorkingStorage& work,
                     PaymentTableServices services, QWidget* parent) {
    PaymentTableWindow window(layout, mov, work, services, parent);
    window.exec();
}

} // namespace quillon
