// SPDX-License-Identifier: GPL-3.0-or-later
// The Rate Changes window.
#include "windows/rate_changes_window.hpp"

#include "core/pictures.hpp"
#include "report/schedule_rows.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quillon {
namespace {

// Rates and points as the rate entry takes them: 3 places, rounded half up.
constexpr const char* kRatePicture = "N10.3";
// Column numbers shared by the code that fills rows of changes_ and by typedSchedule, which reads
// them back. They must agree with the order of the header labels and the two columns the table is
// created with.
constexpr int kFromColumn = 0;
constexpr int kRateColumn = 1;

// Strips spaces at both ends and leaves inner ones alone. For "  6.125 " first is 2 and last is 6,
// so five characters are kept.
std::string unpadded(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    // The test comes before substr because a text that is empty or all spaces gives npos, and
    // substr from there would throw.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The units are passed as thousandths, so 6125 units stand for 6.125. The padding goes because the
// text is put into entries and cells that typedRate later reads again.
QString rateText(const AnnualRate& rate) {
    return QString::fromStdString(unpadded(formatUnits(rate.units(), 3, "n(10.3)")));
}

// Uses the picture typedSchedule parses dates with, so a date put in the list can be read back
// from its cell.
QString dateText(DateNumber date) {
    return QString::fromStdString(unpadded(formatInteger(date, "D2")));
}

// A rate or a number of points in `entry`, named `what` in the refusal.
std::optional<AnnualRate> typedRate(const QString& text, const QString& what, bool mayBeNegative,
                                    std::string& problem) {
    // Reading can fail in two ways: the text is no number for the picture, or the number does not
    // fit an AnnualRate. The store is tried only when there is a value.
    const ParseOutcome<Decimal> read = parseNumber(text.toStdString(), kRatePicture);
    AnnualRate rate;
    if (!read.value || !rate.store(*read.value)) {
        // With a value present it was the store that refused, hence "too large."; otherwise the
        // parser's own words are passed on.
        problem = what.toStdString() + ": " + (read.value ? std::string("too large.") : read.error);
        return std::nullopt;
    }
    // The sign is tested on the stored units, so it is the value about to be kept that is judged.
    // Zero passes.
    if (!mayBeNegative && rate.units() < 0) {
        problem = what.toStdString() + ": must not be negative.";
        return std::nullopt;
    }
    return rate;
}

// Reads a whole number within bounds that are both allowed. Empty text, a fraction, letters and a
// number too big for int end in the same refusal as one out of range, since that sentence states
// the range.
std::optional<int> typedWhole(const QLineEdit& entry, const QString& what, int lowest, int highest,
                              std::string& problem) {
    bool read = false;
    // toInt returns 0 when it fails, so the flag has to be checked too: with a lowest of 0, as for
    // the fixed years, an empty entry would otherwise count as 0.
    const int value = entry.text().trimmed().toInt(&read);
    if (!read || value < lowest || value > highest) {
        problem = what.toStdString() + ": a whole number from " + std::to_string(lowest) + " to " +
                  std::to_string(highest) + ".";
        return std::nullopt;
    }
    return value;
}

// The entry is made without a parent; it gets one, and with it an owner, when the constructor adds
// it to the plan's form.
QLineEdit* entryNamed(const char* name) {
    auto* entry = new QLineEdit;
    entry->setObjectName(QLatin1String(name));
    return entry;
}

} // namespace

// schedule_ starts as a copy of the schedule given, so schedule() still returns that one after
// Cancel. The clock and the message box are held by reference like the loan and must also outlive
// the window. Widgets are built first, then connected, then filled.
RateChangesWindow::RateChangesWindow(const LoanRecord& loan, const RateSchedule& schedule,
                                     const Clock& clock, MessageBox& messages, QWidget* parent)
    : QDialog(parent), loan_(loan), clock_(clock), messages_(messages), schedule_(schedule),
      adjustable_(new QCheckBox(tr("&Adjustable rate"))),
      fixedYears_(entryNamed("rateChangesFixedYears")),
      adjustmentMonths_(entryNamed("rateChangesAdjustmentMonths")),
      index_(entryNamed("rateChangesIndex")), margin_(entryNamed("rateChangesMargin")),
      firstCap_(entryNamed("rateChangesFirstCap")),
      periodicCap_(entryNamed("rateChangesPeriodicCap")),
      lifetimeCap_(entryNamed("rateChangesLifetimeCap")), floor_(entryNamed("rateChangesFloor")),
      indexPath_(new QComboBox), indexMove_(entryNamed("rateChangesIndexMove")),
      planChanges_(new QListWidget), changes_(new QTableWidget(0, 2)) {
    setObjectName(QStringLiteral("rateChangesWindow"));
    setWindowTitle(tr("Rate Changes"));
    adjustable_->setObjectName(QStringLiteral("rateChangesAdjustable"));
    indexPath_->setObjectName(QStringLiteral("rateChangesIndexPath"));
    planChanges_->setObjectName(QStringLiteral("rateChangesGenerated"));
    changes_->setObjectName(QStringLiteral("rateChangesList"));
    // The order of these items must match the values of IndexPath: showSchedule casts the enum to
    // an index, and typedPlan casts the index back.
    indexPath_->addItems({tr("Stays as typed"), tr("Moves by points at each adjustment"),
                          tr("Worst case: rises by the caps")});
    // An empty floor is a valid entry, unlike a floor of 0: typedPlan then leaves plan.floor
    // unset, and the placeholder tells the user what applies.
    floor_->setPlaceholderText(tr("the margin"));
    planChanges_->setAccessibleName(tr("Changes the plan makes"));
    planChanges_->setSelectionMode(QAbstractItemView::NoSelection);
    changes_->setHorizontalHeaderLabels({tr("From payment or date"), tr("Rate %")});
    changes_->setAccessibleName(tr("Rate changes"));
    changes_->horizontalHeader()->setStretchLastSection(true);
    changes_->verticalHeader()->setVisible(false);
    // Moving to a cell with the keyboard starts editing it, as in the payment tables.
    changes_->setEditTriggers(QAbstractItemView::AllEditTriggers);

    auto* plan = new QGroupBox(tr("Adjustable-rate plan"));
    auto* planForm = new QFormLayout(plan);
    planForm->addRow(adjustable_);
    planForm->addRow(tr("&Fixed years:"), fixedYears_);
    planForm->addRow(tr("Adjusts every (&months):"), adjustmentMonths_);
    planForm->addRow(tr("&Index %:"), index_);
    planForm->addRow(tr("Mar&gin %:"), margin_);
    planForm->addRow(tr("First ca&p (points):"), firstCap_);
    planForm->addRow(tr("&Each later cap (points):"), periodicCap_);
    planForm->addRow(tr("&Lifetime cap (points):"), lifetimeCap_);
    planForm->addRow(tr("Fl&oor %:"), floor_);
    planForm->addRow(tr("The index &path:"), indexPath_);
    planForm->addRow(tr("Points the index mo&ves by:"), indexMove_);
    auto* rounding =
        new QLabel(tr("The fully indexed rate is index + margin, rounded to the nearest 1/8 %, "
                      "as lenders round it."));
    rounding->setWordWrap(true);
    planForm->addRow(rounding);
    planForm->addRow(new QLabel(tr("Changes the plan makes:")));
    planForm->addRow(planChanges_);

    auto* own = new QGroupBox(tr("The loan's own changes"));
    auto* ownColumn = new QVBoxLayout(own);
    ownColumn->addWidget(changes_);
    auto* add = new QPushButton(tr("A&dd"));
    add->setObjectName(QStringLiteral("rateChangesAdd"));
    auto* remove = new QPushButton(tr("&Remove"));
    remove->setObjectName(QStringLiteral("rateChangesRemove"));
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    listButtons->addStretch();
    ownColumn->addLayout(listButtons);
    auto* order = new QLabel(tr("Of two changes on one payment the later in the list counts, "
                                "and a change here wins over the plan's."));
    order->setWordWrap(true);
    ownColumn->addWidget(order);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* columns = new QHBoxLayout;
    columns->addWidget(plan);
    columns->addWidget(own);
    // Setting this layout on the dialog makes the group boxes and buttons its children, so the
    // dialog deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, &RateChangesWindow::addChange);
    connect(remove, &QPushButton::clicked, this, &RateChangesWindow::removeChange);
    // OK leads to the accept() of this class, which may refuse to close; Cancel closes without
    // touching schedule_.
    connect(buttons, &QDialogButtonBox::accepted, this, &RateChangesWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RateChangesWindow::reject);
    // The check box and the index path decide which entries are enabled, so they go through
    // planEdited, which also refreshes the list. The text entries below change only the plan's
    // figures and go straight to showPlanChanges.
    connect(adjustable_, &QCheckBox::toggled, this, &RateChangesWindow::planEdited);
    connect(indexPath_, &QComboBox::currentIndexChanged, this, &RateChangesWindow::planEdited);
    for (QLineEdit* entry : {fixedYears_, adjustmentMonths_, index_, margin_, firstCap_,
                             periodicCap_, lifetimeCap_, floor_, indexMove_}) {
        // textChanged also fires when the program sets the text, so filling the entries refreshes
        // the list several times with a plan that is partly filled. The last refresh, at the end
        // of showSchedule, is the one that stays.
        connect(entry, &QLineEdit::textChanged, this, &RateChangesWindow::showPlanChanges);
    }
    showSchedule(schedule);
}

void RateChangesWindow::showSchedule(const RateSchedule& schedule) {
    // Without a plan the entries show the values of a default one, so ticking the box starts from
    // those. Whether there is a plan is carried by the check box alone.
    const AdjustableRatePlan plan = schedule.plan.value_or(AdjustableRatePlan{});
    adjustable_->setChecked(schedule.plan.has_value());
    fixedYears_->setText(QString::number(plan.fixedYears));
    adjustmentMonths_->setText(QString::number(plan.adjustmentMonths));
    index_->setText(rateText(plan.index));
    margin_->setText(rateText(plan.margin));
    firstCap_->setText(rateText(plan.firstCap));
    periodicCap_->setText(rateText(plan.periodicCap));
    lifetimeCap_->setText(rateText(plan.lifetimeCap));
    // No floor is shown as empty text, not as 0, because typedPlan tells the two apart.
    floor_->setText(plan.floor ? rateText(*plan.floor) : QString());
    indexPath_->setCurrentIndex(static_cast<int>(plan.indexPath));
    indexMove_->setText(rateText(plan.indexMove));
    // Dropping to no rows removes the old items but keeps the two columns and their headers.
    changes_->setRowCount(0);
    for (const RateChange& change : schedule.changes) {
        const int row = changes_->rowCount();
        changes_->insertRow(row);
        // A period above 0 means the change starts at a payment number; otherwise it starts at its
        // date. typedSchedule likewise fills in just one of the two.
        changes_->setItem(row, kFromColumn,
                          new QTableWidgetItem(change.period > 0 ? QString::number(change.period)
                                                                 : dateText(change.date)));
        changes_->setItem(row, kRateColumn, new QTableWidgetItem(rateText(change.rate)));
    }
    // Called outright because a widget set to the value it already has sends no signal: for a loan
    // without a plan the box stays unticked, and the entries would remain enabled.
    planEdited();
}

// Appends an empty row and opens its first cell for typing. A row left blank is not dropped:
// typedSchedule refuses it, so the user must fill it in or remove it.
void RateChangesWindow::addChange() {
    const int row = changes_->rowCount();
    changes_->insertRow(row);
    // Both cells get an item at once, since editItem needs one to edit.
    changes_->setItem(row, kFromColumn, new QTableWidgetItem());
    changes_->setItem(row, kRateColumn, new QTableWidgetItem());
    changes_->setCurrentCell(row, kFromColumn);
    changes_->editItem(changes_->item(row, kFromColumn));
}

void RateChangesWindow::removeChange() {
    // The current row is -1 when no cell is current, as in an empty table; then there is nothing
    // to remove.
    const int row = changes_->currentRow();
    if (row >= 0) {
        changes_->removeRow(row);
    }
}

// Brings the enabled state of the entries in line with the check box, then refreshes the list.
// Disabling keeps the text, so unticking and ticking again loses nothing.
void RateChangesWindow::planEdited() {
    const bool on = adjustable_->isChecked();
    for (QWidget* field :
         std::initializer_list<QWidget*>{fixedYears_, adjustmentMonths_, index_, margin_, firstCap_,
                                         periodicCap_, lifetimeCap_, floor_, indexPath_}) {
        field->setEnabled(on);
    }
    // This entry is left out of the loop because it needs two conditions: a plan, and an index
    // that moves by points.
    indexMove_->setEnabled(on && indexPath_->currentIndex() == static_cast<int>(IndexPath::Moves));
    showPlanChanges();
}

// Runs at each edit, so a half-typed figure is normal here. Its refusal is shown as the only line
// of the list, where a message box would interrupt the typing.
void RateChangesWindow::showPlanChanges() {
    planChanges_->clear();
    if (!adjustable_->isChecked()) {
        return;
    }
    std::string problem;
    const std::optional<AdjustableRatePlan> plan = typedPlan(problem);
    if (!plan) {
        planChanges_->addItem(QString::fromStdString(problem));
        return;
    }
    // The schedule passed has no changes of its own, so the list holds just what the plan does,
    // even where a change in the table would win over it.
    for (const RateChange& change :
         planChangesOf(RateSchedule{.changes = {}, .plan = plan}, loan_)) {
        // A date of 0 means there is none to show, and the line then names the payment number
        // alone, as in "Payment 61: 7.125 %".
        const DateNumber date = paymentDate(loan_, change.period);
        const QString when = date == 0
                                 ? tr("Payment %1").arg(change.period)
                                 : tr("Payment %1 (%2)").arg(change.period).arg(dateText(date));
        // Both texts go in with one arg call, which replaces in a single pass, so nothing in the
        // first text can be taken for a place marker.
        planChanges_->addItem(tr("%1: %2 %").arg(when, rateText(change.rate)));
    }
}

// Stops at the first entry that fails, so `problem` names one entry at a time. On success
// `problem` is left as it was.
std::optional<AdjustableRatePlan> RateChangesWindow::typedPlan(std::string& problem) const {
    AdjustableRatePlan plan;
    // The months are read only if the years were, which keeps the years' message from being
    // overwritten. A missing `months` therefore covers both failures.
    const auto years = typedWhole(*fixedYears_, tr("Fixed years"), 0, kMostPlanYears, problem);
    const auto months = years ? typedWhole(*adjustmentMonths_, tr("Adjusts every (months)"), 1,
                                           kMostAdjustmentMonths, problem)
                              : std::nullopt;
    if (!months) {
        return std::nullopt;
    }
    plan.fixedYears = *years;
    plan.adjustmentMonths = *months;
    // Pairs each entry with its name in a refusal, whether it may be below 0, and the field of the
    // local plan it fills. Only the index and its move may be negative.
    const struct {
        const QLineEdit* entry;
        QString what;
        bool mayBeNegative;
        AnnualRate* field;
    } rates[] = {
        {index_, tr("Index"), true, &plan.index},
        {margin_, tr("Margin"), false, &plan.margin},
        {firstCap_, tr("First cap"), false, &plan.firstCap},
        {periodicCap_, tr("Each later cap"), false, &plan.periodicCap},
        {lifetimeCap_, tr("Lifetime cap"), false, &plan.lifetimeCap},
        {indexMove_, tr("Points the index moves by"), true, &plan.indexMove},
    };
    for (const auto& r : rates) {
        const auto rate = typedRate(r.entry->text(), r.what, r.mayBeNegative, problem);
        if (!rate) {
            return std::nullopt;
        }
        *r.field = *rate;
    }
    // The blank test has to come first, because a blank handed to typedRate would not mean "no
    // floor".
    if (!floor_->text().trimmed().isEmpty()) {
        plan.floor = typedRate(floor_->text(), tr("Floor"), false, problem);
        if (!plan.floor) {
            return std::nullopt;
        }
    }
    plan.indexPath = static_cast<IndexPath>(indexPath_->currentIndex());
    // Checks the plan as a whole, once each entry has been read on its own.
    if (auto invalid = invalidPlan(plan)) {
        problem = *invalid;
        return std::nullopt;
    }
    return plan;
}

// Builds a new schedule and leaves schedule_ alone, so a failure halfway through the rows changes
// nothing.
std::optional<RateSchedule> RateChangesWindow::typedSchedule(std::string& problem) const {
    RateSchedule schedule;
    // With the box unticked the plan's entries are not read at all, so unreadable text in them
    // does not hold up OK.
    if (adjustable_->isChecked()) {
        schedule.plan = typedPlan(problem);
        if (!schedule.plan) {
            return std::nullopt;
        }
    }
    for (int row = 0; row < changes_->rowCount(); ++row) {
        // item() gives null for a cell that has no item; such a cell is treated as an empty one.
        const QTableWidgetItem* from = changes_->item(row, kFromColumn);
        const QTableWidgetItem* rate = changes_->item(row, kRateColumn);
        const QString fromText = from != nullptr ? from->text().trimmed() : QString();
        // Rows are counted from 1 for the user: row 0 is "Rate change 1: ".
        const std::string where = "Rate change " + std::to_string(row + 1) + ": ";
        RateChange change;
        // A slash decides how the cell is read: "6/01/2027" goes to the date parser, "61" is taken
        // as a payment number.
        if (fromText.contains(QLatin1Char('/'))) {
            const ParseOutcome<DateNumber> date = parseDate(fromText.toStdString(), "D2", clock_);
            // A date can parse and still be 0, which is no date; the two cases get different
            // sentences.
            if (!date.value || *date.value == 0) {
                problem = where + (date.value ? "give a payment number or a date." : date.error);
                return std::nullopt;
            }
            change.date = *date.value;
        } else {
            bool read = false;
            change.period = fromText.toInt(&read);
            if (!read || change.period < 1 || change.period > LoanRecord::kPeriods) {
                problem = where + "give a payment number from 1 to " +
                          std::to_string(LoanRecord::kPeriods) + " or a date (MM/DD/YYYY).";
                return std::nullopt;
            }
        }
        // This local hides the function rateText for the rest of the loop body.
        const QString rateText = rate != nullptr ? rate->text().trimmed() : QString();
        if (rateText.isEmpty()) {
            // A blank would read as 0 %: a rate is given, never assumed.
            problem = where + "give the new rate.";
            return std::nullopt;
        }
        const auto typed = typedRate(rateText, tr("Rate"), false, problem);
        if (!typed) {
            // typedRate has put its own sentence in `problem`, and the row goes in front: "Rate
            // change 2: Rate: must not be negative."
            problem = where + problem;
            return std::nullopt;
        }
        change.rate = *typed;
        // The order of the rows is kept, because of two changes on one payment the later one
        // counts.
        schedule.changes.push_back(change);
    }
    if (auto invalid = invalidRateSchedule(schedule)) {
        problem = *invalid;
        return std::nullopt;
    }
    return schedule;
}

void RateChangesWindow::accept() {
    std::string problem;
    const std::optional<RateSchedule> typed = typedSchedule(problem);
    if (!typed) {
        messages_.show({tr("Rate Changes").toStdString(), problem, MessageIcon::exclamation,
                        button::ok, button::ok});
        // Returning without calling the base class keeps the window open with the entries as
        // typed.
        return;
    }
    // Stored before the base class closes the dialog and sends its signals, so whoever reads
    // schedule() in response gets the new one.
    schedule_ = *typed;
    QDialog::accept();
}

} // namespace quillon
