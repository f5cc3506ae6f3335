// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: building it, binding its fields, and the dispatch of its events.
#include "windows/main_window.hpp"

#include "charts/charts_window.hpp"
#include "charts/compare_window.hpp"
#include "core/fixed_text.hpp"
#include "core/pictures.hpp"
#include "editors/edit_payments_command.hpp"
#include "portfolio/free_portfolio_name.hpp"
#include "portfolio/recent_portfolios.hpp"
#include "portfolio/savings_line.hpp"
#include "portfolio/term_limit.hpp"
#include "report/calendar_year_table.hpp"
#include "report/pmi_end.hpp"
#include "support/file_name_text.hpp"
#include "support/message_box.hpp"
#include "support/web_links.hpp"
#include "ui/bound_control.hpp"
#include "ui/bound_display.hpp"
#include "ui/bound_list.hpp"
#include "ui/desktop_recent_files.hpp"
#include "ui/file_names.hpp"
#include "ui/help_viewer.hpp"
#include "ui/translated_text.hpp"
#include "ui/url_launcher.hpp"
#include "ui/window_builder.hpp"
#include "ui/window_form.hpp"
#include "ui/window_placement.hpp"
#include "viewer/amortization_command.hpp"
#include "windows/about_window.hpp"
#include "windows/accessible_names.hpp"
#include "windows/file_dialogs.hpp"
#include "windows/main_window_definition.hpp"
#include "windows/notices.hpp"
#include "windows/rate_changes_window.hpp"
#include "windows/refinance_window.hpp"
#include "windows/resolution.hpp"
#include "windows/restore_backup_window.hpp"
#include "windows/solve_window.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>

namespace quillon {
namespace {

// The six entries whose focus resolves the compounding and the pay cycle and marks the loan.
const QStringList kLoanEntries{"?MOV:TITLE",    "?MOV:CATEGORY", "?MOV:AUTHOR",
                               "?MOV:LOCATION", "?MOV:EDITION",  "?MOV:VALUE"};
// The entries that are inputs of the calculation without resolving anything when entered: an
// accepted change marks the loan, so that leaving it stores the change as it stores the others.
const QStringList kEscrowAndHomeValue{"?MOV:PMI", "?MOV:TAXES", "?MOV:INSURANCE", kHomeValue};
// The entries and boxes whose typed text is an input of the calculation.
const QStringList kTypedInputs{"?MOV:CATEGORY", "?MOV:AUTHOR",   "?MOV:LOCATION", "?MOV:EDITION",
                               "?MOV:VALUE",    "?MOV:PMI",      "?MOV:TAXES",    "?MOV:INSURANCE",
                               "?MOV:COMPOUND", "?MOV:PAYCYCLE", kHomeValue};
const QStringList kResults{"?PAYMENT",        "?REMAINING_PRINCIPAL", "?PAYOFFDATE",
                           "?TOTALPAYMENT",   "?MONTHLYOUTLAY",       "?TOTALINTEREST",
                           "?TOTALPAID",      kSavingsLine,           kPmiEndLine,
                           kInterestThisYear, kRateChangeLine};

// Controls the placement table leaves out; the placement of a shown loan scales their design
// placement as the table's are.
const QStringList kScaledBesideTheTable{kCalculationMessage, "?MONTHLYOUTLAYSTRING",
                                        "?MONTHLYOUTLAY",    "?TOTALINTERESTSTRING",
                                        "?TOTALINTEREST",    "?TOTALPAIDSTRING",
                                        "?TOTALPAID",        kSavingsLine,
                                        kHomeValuePrompt,    kHomeValue,
                                        kPmiEndLine,         kCalendarYearsBox,
                                        kInterestThisYear,   kRateChangeLine,
                                        kRateChangesButton};

// The controls behind the controller's groups of commands, buttons and menu items alike.
const QStringList kAddCopyControls{"?NEW", "?DUPLICATE", "?FILMNEW", "?FILMDUPLICATE"};
const QStringList kSaveControls{"?SAVE", "?FILMSAVE"};
// DELETE belongs to the loan commands and, as it stores, to the read-only ones too.
const QStringList kDeleteControls{"?DELETE", "?FILMDELETE"};
const QStringList kLoanCommandControls{
    "?CALCULATE",  "?PAYMENTBUTTON", "?PAYMENTBUTTONMENU", "?AMORTWINDOW",     "?AMORTWINDOWMENU",
    "?FILMREVERT", "?FILMSOLVE",     "?FILMREFINANCE",     kRateChangesButton, kRateChangesItem};
// The commands that store, unavailable while the portfolio is read-only.
const QStringList kStoringControls = kAddCopyControls + kSaveControls + kDeleteControls;

// The line over the sheet while the portfolio is read-only, and the tip of each command that
// would store.
constexpr const char* kReadOnlyLine =
    QT_TRANSLATE_NOOP("MainWindow", "Opened read-only: changes are not stored");
constexpr const char* kReadOnlyTip =
    QT_TRANSLATE_NOOP("MainWindow", "The portfolio is opened read-only: nothing can be stored. "
                                    "Save a Copy\u2026 makes one you can change.");

// The main window's procedure names its section of the placement file, as the viewer's does.
constexpr const char* kPlacementSection = "kestrum";
constexpr const char* kPlacementFile = "tolva10.INI";

// Menu commands that run whatever is being typed, without taking it: ending the program, and
// the help, which the user may need to find out why an entry is refused.
const QStringList kCommandsIgnoringTheEntry{"?FILEEXIT", kHelpContentsItem, kHelpSearchItem,
                                            "?VANTREE",  "?PELLOWSOFTWARE", "?HELPABOUT"};

// A result of the calculation, shown without figures while it has none that belong to the
// loan shown: figures of an earlier loan, or counted from a date the loan does not have, must
// never pass for this one's.
class ResultBinding final : public Binding {
public:
    ResultBinding(std::unique_ptr<Binding> figure, std::function<bool()> hidden)
        : figure_(std::move(figure)), hidden_(std::move(hidden)) {}

    std::string shown(std::string_view picture) const override {
        if (hidden_()) {
            return std::string(static_cast<std::size_t>(pictureWidth(picture)), ' ');
        }
        return figure_->shown(picture);
    }
    std::string take(std::string_view, std::string_view) override {
        return QCoreApplication::translate("MainWindow",
                                           "A result of the calculation cannot be typed.")
            .toStdString();
    }

private:
    std::unique_ptr<Binding> figure_;
    std::function<bool()> hidden_;
};

// A line the window words itself.
class NoteBinding final : public Binding {
public:
    explicit NoteBinding(std::function<std::string()> note) : note_(std::move(note)) {}

    std::string shown(std::string_view picture) const override {
        std::string text = note_();
        text.resize(static_cast<std::size_t>(pictureWidth(picture)), ' ');
        return text;
    }
    std::string take(std::string_view, std::string_view) override {
        return QCoreApplication::translate("MainWindow",
                                           "The line under the results cannot be typed.")
            .toStdString();
    }

private:
    std::function<std::string()> note_;
};

// A scaled placement value as whole dialog units, rounded to the nearest unit (halves up):
// each control lands within half a unit of its scaled place, where truncation would move
// every control up and to the left.
int wholeUnits(double units) {
    return static_cast<int>(std::floor(units + 0.5));
}

// The seven buttons that show their text under their icon.
const QStringList kButtons{"?NEW",         "?DUPLICATE",     "?DELETE",   "?SAVE",
                           "?AMORTWINDOW", "?PAYMENTBUTTON", "?CALCULATE"};

// `text` broken at its blanks into lines that fit `width` pixels, a word too long for a line
// of its own standing alone.
QString wrappedToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

// `text` with the blank after each number made a no-break space, so that a wrapped line never
// parts a figure from its unit ("78 %", "1 year", "39,416.56 interest"). A date is not a
// number here: it stands on its own.
std::string numbersKeptWithTheirUnits(const std::string& text) {
    static constexpr std::string_view kNoBreakSpace = "\u00a0";
    std::string kept;
    kept.reserve(text.size());
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            kept += text[i];
            if (text[i] == '\n') {
                wordStart = i + 1;
            }
            continue;
        }
        const std::string_view word = std::string_view(text).substr(wordStart, i - wordStart);
        const std::string_view figure = word.starts_with('(') ? word.substr(1) : word;
        const bool number = !figure.empty() &&
                            std::isdigit(static_cast<unsigned char>(figure.front())) != 0 &&
                            figure.find_first_not_of("0123456789,.") == std::string_view::npos;
        kept += number ? kNoBreakSpace : std::string_view(" ");
        wordStart = i + 1;
    }
    return kept;
}

// When the PMI ends, and under it what the PMI costs over the loan: empty when the loan has no
// PMI end.
std::string pmiEndLines(const LoanRecord& mov, const PmiEnd& pmi) {
    std::string lines = pmiEndLine(mov, pmi);
    if (!lines.empty() && pmi.totalPmi.units() > 0) {
        lines += "\nPMI over the loan: " + amountInText(pmi.totalPmi.value());
    }
    return lines;
}

// The controls beside the table in the placement of a shown loan.
std::vector<Placement> scaledPlacementsBesideTheTable() {
    std::vector<Placement> placements;
    for (const ControlDef& control : mainWindowDefinition().controls) {
        if (kScaledBesideTheTable.contains(control.useName)) {
            // A size the definition leaves to the control stays the control's own.
            placements.push_back(scaledPlacement(control.useName.toStdString(), control.x,
                                                 control.y, control.width > 0 ? control.width : -1,
                                                 control.height > 0 ? control.height : -1));
        }
    }
    return placements;
}

// The process's current folder becomes the folder of a file chosen in a dialog, so that the
// files named without a folder (amort.txt) are written beside it. By the name's bytes: a
// folder whose name is not UTF-8 is entered as well.
void enterFolderOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(path, error);
    if (!error) {
        std::filesystem::current_path(file.parent_path(), error); // else it stays where it was
    }
}

} // namespace

MainWindow::MainWindow(const MainWindowServices& services)
    : services_(services), controller_(services.clock, services.messages, *this), form_(nullptr) {
    // The sheet scrolls, both ways, in a window smaller than its layout (a small screen, a large
    // scale): nothing is cut off, and in a larger window it takes all the room.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* sheet = new QScrollArea(central);
    sheet->setObjectName(QStringLiteral("SHEET"));
    sheet->setFrameShape(QFrame::NoFrame);
    sheet->setWidgetResizable(true);
    // The sheet scrolls to the control Tab brings the focus to; it takes none itself.
    sheet->setFocusPolicy(Qt::NoFocus);
    auto* client = new QWidget;
    sheet->setWidget(client);
    column->addWidget(sheet);
    setCentralWidget(central);
    form_ = buildWindow(mainWindowDefinition(), *client, services_.messages);
    client_ = client;
    buildMenus();
    // The desktop's list is the desktop's: one it cannot take leaves the program as it is, and
    // the user is not troubled with it (Open Recent has its own list).
    controller_.setOpenedListener(
        [](const std::string& path) { (void)addToDesktopRecentFiles(path); });
    bindFields();
    defineCommands();
    connectEvents();
    sizeToDefinition();

    // The panel is a frame behind the loan fields and the buttons within it; it must neither
    // cover them nor take their clicks.
    if (QWidget* panel = form_->control("?PANELUSE")) {
        panel->stackUnder(form_->control("?NEW"));
        panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (const char* line : {kCalculationMessage, kSavingsLine, kPmiEndLine, kRateChangeLine}) {
        if (auto* label = form_->control<QLabel>(line)) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }
    if (auto* savings = form_->control<BoundDisplay>(kSavingsLine)) {
        savings->setNameWhileShowing(tr("Savings"));
    }
    if (auto* pmiEnd = form_->control<BoundDisplay>(kPmiEndLine)) {
        pmiEnd->setNameWhileShowing(tr("PMI end"));
    }
    if (auto* thisYear = form_->control<BoundDisplay>(kInterestThisYear)) {
        thisYear->setNameWhileShowing(tr("Interest this year"));
    }
    if (auto* rateChanges = form_->control<BoundDisplay>(kRateChangeLine)) {
        rateChanges->setNameWhileShowing(tr("Rate changes"));
    }
    for (const QString& name : kButtons) {
        // The text as the definition gives it, whatever lines it is shown on.
        if (auto* button = form_->control<QAbstractButton>(name)) {
            button->setAccessibleName(button->text());
        }
    }
    nameFieldsByPrompts(*form_);
    for (const QString& name : kStoringControls) {
        if (QWidget* control = form_->control(name)) {
            writableTips_.insert(name, control->toolTip());
        }
    }
    // Above the sheet, outside its placements: the controls keep theirs.
    readOnlyBar_ = buildReadOnlyBar();
    column->insertWidget(0, readOnlyBar_);
    followTheRowsWithTab();
    fitButtonTexts();
    fitSheetToControls();
    form_->alertKey("?FILMLIST", Qt::Key_Insert);
    form_->alertKey("?FILMLIST", Qt::Key_Delete);

    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
}

QAction* MainWindow::action(const QString& useName) const {
    return actions_.value(useName, nullptr);
}

void MainWindow::buildMenus() {
    for (const MenuDef& menuDef : mainMenuDefinition()) {
        QMenu* menu = menuBar()->addMenu(translatedText("MainWindow", menuDef.text));
        menu->setObjectName(menuDef.useName);
        // Only an item given a tip shows one: one unavailable on a read-only portfolio.
        menu->setToolTipsVisible(true);
        for (const MenuItemDef& item : menuDef.items) {
            if (item.text.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            if (item.useName == QLatin1String(kRecentMenu)) {
                recentMenu_ = menu->addMenu(translatedText("MainWindow", item.text));
                recentMenu_->setObjectName(item.useName);
                recentMenu_->setToolTipsVisible(true);
                actions_.insert(item.useName, recentMenu_->menuAction());
                // Filled as the File menu opens, so that a file gone meanwhile shows greyed.
                connect(menu, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
                continue;
            }
            QAction* action = menu->addAction(translatedText("MainWindow", item.text));
            action->setObjectName(item.useName);
            if (!item.shortcut.isEmpty()) {
                action->setShortcut(item.shortcut);
                menuShortcuts_.append(item.shortcut);
            }
            actions_.insert(item.useName, action);
            const QString name = item.useName;
            connect(action, &QAction::triggered, this, [this, name] {
                // A command started from the menu or its shortcut sees what was typed; one that
                // has no use for it is never stopped by it.
                if (kCommandsIgnoringTheEntry.contains(name) || acceptPendingEdit(this)) {
                    choose(name);
                }
            });
        }
    }
}

void MainWindow::followTheRowsWithTab() {
    // Tab goes the way the window reads: the list, the loan's fields row by row from left to
    // right, the escrow items, the commands under the results from left to right, then the
    // record buttons. The one tab of the sheet has nothing to switch to: its bar takes no focus.
    static const char* const kOrder[] = {
        "?FILMLIST",        "?MOV:TITLE",    "?MOV:CATEGORY", kHomeValue,        "?MOV:AUTHOR",
        kRateChangesButton, "?MOV:COMPOUND", "?MOV:LOCATION", "?MOV:PAYCYCLE",   "?MOV:VALUE",
        "?MOV:EDITION",     "?MOV:PMI",      "?MOV:TAXES",    "?MOV:INSURANCE",  "?CALCULATE",
        "?PAYMENTBUTTON",   "?AMORTWINDOW",  "?YEARLY",       kCalendarYearsBox, "?NEW",
        "?DUPLICATE",       "?DELETE",       "?SAVE"};
    if (auto* tabs = form_->control<QTabWidget>("?SHEET")) {
        tabs->setFocusPolicy(Qt::NoFocus);
        tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    }
    QWidget* previous = nullptr;
    for (const char* name : kOrder) {
        QWidget* control = form_->control(name);
        if (control == nullptr) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
    if (QWidget* copy = readOnlyBar_->findChild<QWidget*>(QStringLiteral("?SAVEACOPY"))) {
        QWidget::setTabOrder(previous, copy);
    }
    // The window opens on the list, not on a control nothing shows the focus of.
    if (QWidget* list = form_->control("?FILMLIST")) {
        list->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* MainWindow::buildReadOnlyBar() {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("READONLYBAR"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bar);
    auto* line = new QLabel(QCoreApplication::translate("MainWindow", kReadOnlyLine), bar);
    line->setObjectName(QStringLiteral("?READONLYLINE"));
    auto* copy = new QPushButton(tr("Save a &Copy\u2026"), bar);
    copy->setObjectName(QStringLiteral("?SAVEACOPY"));
    copy->setToolTip(tr("Save the portfolio under another name, as one you can change"));
    copy->setAutoDefault(false);
    row->addWidget(line, 1);
    row->addWidget(copy);
    // Save As exactly: the entry being typed is taken first, as a menu command takes it.
    connect(copy, &QPushButton::clicked, this, [this] { action("?FILESAVEAS")->trigger(); });
    bar->hide();
    return bar;
}

void MainWindow::bindFields() {
    LoanSession& loan = controller_.session();
    const Clock& clock = services_.clock;
    // A decimal input of the loan: shown from the session, typed values sent to it.
    const auto decimalInput = [&loan](Decimal (LoanSession::*get)() const,
                                      bool (LoanSession::*set)(const Decimal&)) {
        return std::make_unique<NumberBinding>(
            [&loan, get] { return (loan.*get)(); },
            [&loan, set](const Decimal& value) { return (loan.*set)(value); });
    };
    const auto textInput = [&loan](std::string (LoanSession::*get)() const,
                                   void (LoanSession::*set)(std::string_view)) {
        return std::make_unique<TextBinding>(
            [&loan, get] { return (loan.*get)(); },
            [&loan, set](std::string_view text) { (loan.*set)(text); });
    };

    form_->bind("?MOV:TITLE", textInput(&LoanSession::title, &LoanSession::setTitle));
    auto term =
        bindInteger<std::int16_t>([&loan] { return loan.termYears(); },
                                  [&loan](std::int16_t years) { loan.setTermYears(years); });
    term->setValidator([&loan](const Decimal& years) {
        return termRefusal(
            years.truncated().toUnits(0).value_or(std::numeric_limits<std::int32_t>::max()),
            loan.record());
    });
    form_->bind("?MOV:CATEGORY", std::move(term));
    form_->bind("?MOV:AUTHOR", decimalInput(&LoanSession::annualRate, &LoanSession::setAnnualRate));
    // A compounding none of the box's choices would be priced as monthly without a word: it is
    // refused, and blank still means monthly.
    auto compounding = textInput(&LoanSession::compounding, &LoanSession::setCompounding);
    // The texts the resolution knows, compared as it compares them (trailing blanks aside).
    std::vector<std::string> compoundings{"Same as Payment Cycle"};
    QString shownCompoundings;
    if (const auto* box = form_->control<QComboBox>("?MOV:COMPOUND")) {
        for (int i = 0; i < box->count(); ++i) {
            compoundings.push_back(box->itemData(i).toString().toStdString());
            shownCompoundings += (i > 0 ? QStringLiteral(", ") : QString()) + box->itemText(i);
        }
    }
    compounding->setValidator([compoundings, shownCompoundings](const std::string& typed) {
        if (isBlank(typed) ||
            std::any_of(compoundings.begin(), compoundings.end(),
                        [&typed](const std::string& known) { return sameText(typed, known); })) {
            return std::string();
        }
        return tr("Choose the compounding from the list (%1), or leave it blank for monthly.")
            .arg(shownCompoundings)
            .toStdString();
    });
    form_->bind("?MOV:COMPOUND", std::move(compounding));
    form_->bind("?MOV:LOCATION", decimalInput(&LoanSession::amount, &LoanSession::setAmount));
    form_->bind("?MOV:PAYCYCLE", textInput(&LoanSession::payCycle, &LoanSession::setPayCycle));
    form_->bind("?MOV:EDITION",
                decimalInput(&LoanSession::extraPayment, &LoanSession::setExtraPayment));
    form_->bind("?MOV:VALUE",
                std::make_unique<DateBinding>(
                    [&loan] { return loan.firstPaymentDate(); },
                    [&loan](DateNumber date) { loan.setFirstPaymentDate(date); }, clock));
    form_->bind("?MOV:PMI", decimalInput(&LoanSession::pmi, &LoanSession::setPmi));
    form_->bind("?MOV:TAXES", decimalInput(&LoanSession::taxes, &LoanSession::setTaxes));
    form_->bind("?MOV:INSURANCE",
                decimalInput(&LoanSession::insurance, &LoanSession::setInsurance));
    form_->bind(kHomeValue,
                std::make_unique<NumberBinding>(
                    [&loan] { return loan.homeValue().value(); },
                    [&loan](const Decimal& value) { return loan.setHomeValue(value); }));

    // The results show the figures of the last calculation, as the session reports them.
    const auto shown = [&loan] { return loan.shown(); };
    const auto refused = [shown] { return shown().refused; };
    // The remaining loan and the paid-off date are counted from the first-payment date.
    const auto undated = [shown] {
        const ShownResults results = shown();
        return results.refused || results.withoutDate;
    };
    // A figure of the last calculation's results; 0 while there are none (then it is hidden).
    const auto figure = [&loan](std::function<Decimal(const LoanResults&)> of) {
        return std::make_unique<NumberBinding>(
            [&loan, of = std::move(of)] {
                return loan.results() ? of(*loan.results()) : Decimal();
            },
            [](const Decimal&) { return false; }); // a result is never typed
    };
    form_->bind("?PAYMENT",
                std::make_unique<ResultBinding>(
                    figure([](const LoanResults& r) { return r.payment.value(); }), refused));
    form_->bind(
        "?REMAINING_PRINCIPAL",
        std::make_unique<ResultBinding>(
            figure([](const LoanResults& r) { return r.remainingPrincipal.value(); }), undated));
    form_->bind("?PAYOFFDATE",
                std::make_unique<ResultBinding>(
                    std::make_unique<DateBinding>(
                        [&loan] { return loan.results() ? loan.results()->payoffDate : 0; },
                        [](DateNumber) {}, clock),
                    undated));
    // Once the PMI has ended the total payment leaves it out, as the PMI end line says.
    form_->bind("?TOTALPAYMENT",
                std::make_unique<ResultBinding>(
                    figure([](const LoanResults& r) { return r.totalPayment.value(); }), refused));
    form_->bind(kCalculationMessage, std::make_unique<NoteBinding>([this, shown] {
                    const ShownResults results = shown();
                    // Typing into an input puts the figures out of date before it is taken.
                    if (results.note.empty() && !results.refused && typingAnInput() &&
                        session().results()) {
                        return std::string(kStaleNote);
                    }
                    return results.note;
                }));

    // Only while the line under the results has nothing to say: the two share their place.
    form_->bind(kRateChangeLine, std::make_unique<NoteBinding>([this, shown] {
                    const ShownResults results = shown();
                    if (!results.note.empty() || results.refused || typingAnInput() ||
                        !session().results()) {
                        return std::string();
                    }
                    return numbersKeptWithTheirUnits(session().results()->rateChangeLine);
                }));

    // The totals need the whole schedule, which only a dated loan has.
    const auto totalsHidden = [&loan, undated] {
        return undated() || !loan.results() || !loan.results()->totalsCurrent();
    };
    form_->bind("?MONTHLYOUTLAY",
                std::make_unique<ResultBinding>(
                    figure([](const LoanResults& r) { return r.totals.monthlyOutlay.value(); }),
                    totalsHidden));
    form_->bind("?TOTALINTEREST",
                std::make_unique<ResultBinding>(figure([](const LoanResults& r) {
                                                    return r.totals.schedule.totalInterest.value();
                                                }),
                                                totalsHidden));
    form_->bind("?TOTALPAID",
                std::make_unique<ResultBinding>(figure([](const LoanResults& r) {
                                                    return r.totals.schedule.totalPaid.value();
                                                }),
                                                totalsHidden));
    form_->bind(kSavingsLine, std::make_unique<NoteBinding>([&loan, totalsHidden] {
                    if (totalsHidden()) {
                        return std::string();
                    }
                    const LoanTotals& totals = loan.results()->totals;
                    const std::string extra = savingsLine(totals);
                    const std::string cancelling = pmiSavedLine(totals.pmi);
                    return numbersKeptWithTheirUnits(extra.empty() || cancelling.empty()
                                                         ? extra + cancelling
                                                         : extra + "\n" + cancelling);
                }));
    // The interest of the calendar year the clock is in, as the table by calendar year has it.
    form_->bind(kInterestThisYear, std::make_unique<NoteBinding>([this, &loan, totalsHidden] {
                    if (totalsHidden()) {
                        return std::string();
                    }
                    const int thisYear = services_.clock.now().year;
                    const CalendarYear* paid =
                        calendarYearOf(loan.results()->totals.calendarYears, thisYear);
                    const QString line =
                        paid == nullptr
                            ? tr("No payment falls in %1.").arg(thisYear)
                            : tr("Interest paid in %1: %2")
                                  .arg(thisYear)
                                  .arg(QString::fromStdString(amountInText(paid->interest)));
                    return numbersKeptWithTheirUnits(line.toStdString());
                }));
    // The PMI's end is counted by payment number for a loan without a date.
    form_->bind(kPmiEndLine, std::make_unique<NoteBinding>([&loan, refused] {
                    if (refused() || !loan.results() || !loan.results()->totalsCurrent()) {
                        return std::string();
                    }
                    return numbersKeptWithTheirUnits(
                        pmiEndLines(loan.record(), loan.results()->totals.pmi));
                }));

    BoundList* list = form_->list("?FILMLIST");
    const LoanList& loans = controller_.state().loans;
    list->setSource(ListSource{[&loans] { return loans.size(); },
                               [&loans](int row) {
                                   const LoanListEntry* entry = loans.at(row);
                                   return entry == nullptr ? QString()
                                                           : QString::fromStdString(std::string(
                                                                 trimmedRight(entry->titleKey)));
                               }});
}

void MainWindow::defineCommands() {
    const auto alias = [this](std::initializer_list<const char*> names,
                              const std::function<void()>& f) {
        for (const char* name : names) {
            commands_.insert(QString::fromLatin1(name), f);
        }
    };
    alias({"?FILENEW"}, [this] { newFile(); });
    alias({"?FILEOPEN"}, [this] { openFile(); });
    alias({"?FILESAVEAS"}, [this] { saveFileAs(); });
    alias({"?FILERESTORE"}, [this] { restoreBackupCommand(); });
    alias({"?FILEEXIT"}, [this] { close(); });
    alias({"?FILMNEW", "?NEW"}, [this] { controller_.addCommand(); });
    alias({"?FILMDUPLICATE", "?DUPLICATE"}, [this] { controller_.duplicateCommand(); });
    alias({"?FILMDELETE", "?DELETE"}, [this] { controller_.deleteCommand(); });
    alias({"?FILMSAVE", "?SAVE"}, [this] { controller_.saveCommand(); });
    alias({"?FILMREVERT"}, [this] { controller_.revertCommand(); });
    alias({"?CALCULATE"}, [this] { controller_.calculateCommand(); });
    alias({"?AMORTWINDOWMENU", "?AMORTWINDOW"}, [this] { amortizationCommand(); });
    alias({"?CHARTSMENU"}, [this] { chartsCommand(this); });
    alias({"?COMPAREMENU"}, [this] { compareCommand(); });
    alias({"?FILMSOLVE"}, [this] { solveCommand(); });
    alias({"?FILMREFINANCE"}, [this] { refinanceCommand(); });
    alias({kRateChangesItem, kRateChangesButton}, [this] { rateChangesCommand(); });
    alias({"?PAYMENTBUTTONMENU", "?PAYMENTBUTTON"}, [this] { editPaymentsCommand(); });
    alias({"?YEARLY"}, [this] { toggleYearly(); });
    alias({kCalendarYearsBox}, [this] { toggleCalendarYears(); });
    alias({kHelpContentsItem}, [this] { services_.help.showContents(); });
    alias({kHelpSearchItem}, [this] { services_.help.showSearch(); });
    alias({"?VANTREE"}, [this] { services_.browser.open(QUrl(QString(kProductPage))); });
    alias({"?PELLOWSOFTWARE"}, [this] { services_.browser.open(QUrl(QString(kMakerHomePage))); });
    alias({"?HELPABOUT"}, [this] { aboutOrvale(services_.browser, this); });
}

void MainWindow::connectEvents() {
    for (const QString& name : kTypedInputs) {
        QWidget* control = form_->control(name);
        auto* entry = qobject_cast<QLineEdit*>(control);
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            entry = box->lineEdit();
        }
        if (entry != nullptr) {
            connect(entry, &QLineEdit::textEdited, this, &MainWindow::showResults);
        }
    }
    // Every accepted entry and every resolution may leave the figures shown out of date.
    connect(form_, &WindowForm::accepted, this, [this](const QString& useName) {
        if (useName == QLatin1String("?MOV:COMPOUND") ||
            useName == QLatin1String("?MOV:PAYCYCLE")) {
            touched(useName);
        } else if (kEscrowAndHomeValue.contains(useName)) {
            controller_.valueEntered();
        } else {
            // Text typed into a loan's field changes the loan however the focus came there:
            // the program's own move into the name marks nothing until the user types.
            if (kLoanEntries.contains(useName) && !controller_.state().loans.empty()) {
                controller_.valueEntered();
            }
            choose(useName);
        }
    });
    connect(form_, &WindowForm::newSelection, this, [this](const QString& useName) {
        if (useName == QLatin1String("?FILMLIST")) {
            controller_.selectionChanged(form_->list("?FILMLIST")->choice());
        } else {
            touched(useName);
        }
    });
    connect(form_, &WindowForm::focusReceived, this, [this](const QString& useName) {
        if (kLoanEntries.contains(useName)) {
            const std::string payCycle = session().payCycle();
            controller_.fieldEntered();
            showPayCycleIfRewritten(payCycle);
        } else {
            touched(useName);
        }
    });
    connect(form_, &WindowForm::alertKeyPressed, this, [this](const QString&, int key) {
        // The keys stand for the menu items: the command runs as if the item were chosen.
        QAction* item = action(key == Qt::Key_Insert ? "?FILMNEW" : "?FILMDELETE");
        QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    });
}

void MainWindow::choose(const QString& useName) {
    const auto command = commands_.constFind(useName);
    if (command != commands_.constEnd()) {
        (*command)();
    }
}

void MainWindow::touched(const QString& useName) {
    const std::string payCycle = session().payCycle();
    if (useName == QLatin1String("?MOV:COMPOUND")) {
        controller_.compoundingTouched();
    } else if (useName == QLatin1String("?MOV:PAYCYCLE")) {
        controller_.payCycleTouched();
    }
    showPayCycleIfRewritten(payCycle);
}

void MainWindow::showPayCycleIfRewritten(const std::string& before) {
    // The resolution rewrites a pay cycle it does not know ("weekly" becomes "Monthly"). Only
    // then is the box shown again: showing it anew would undo where the user clicked into it.
    if (session().payCycle() != before) {
        if (auto* box = dynamic_cast<BoundControl*>(form_->control("?MOV:PAYCYCLE"))) {
            box->refresh();
        }
    }
}

void MainWindow::sizeToDefinition() {
    const WindowDef definition = mainWindowDefinition();
    const DialogUnits& units = form_->units();
    QSize size(units.toPixelsX(definition.width),
               units.toPixelsY(definition.height) + menuBar()->sizeHint().height());
    if (const QScreen* screen = this->screen()) {
        size = size.boundedTo(screen->availableGeometry().size());
    }
    resize(size);
}

int MainWindow::widthInUnits() const {
    return form_->units().fromPixelsX(centralWidget()->width());
}

void MainWindow::adaptToWidth() {
    if (widthInUnits() > kDesignWidth) {
        placeControls();
    }
}

void MainWindow::selectListTab() {
    form_->selectTab("?ALL");
}

// --- PortfolioView --------------------------------------------------------------------------

void MainWindow::listChanged() {
    BoundList* list = form_->list("?FILMLIST");
    list->reload();
    list->setChoice(controller_.state().choice);
}

void MainWindow::choiceChanged(int choice) {
    form_->list("?FILMLIST")->setChoice(choice);
}

void MainWindow::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // A disabled command says why; back on a portfolio that can be written, the buttons take
    // their own tips again.
    for (const QString& name : kStoringControls) {
        const QString tip =
            readOnly ? QCoreApplication::translate("MainWindow", kReadOnlyTip) : QString();
        if (QAction* item = action(name)) {
            item->setToolTip(tip);
        } else if (QWidget* control = form_->control(name)) {
            control->setToolTip(readOnly ? tip : writableTips_.value(name));
        }
    }
    showCommandsEnabled();
    if (readOnly == readOnlyBar_->isVisible()) {
        return;
    }
    // The sheet keeps its height: the window grows by the line, as far as the screen allows, and
    // gives the room back when the line goes.
    const bool sized = !isMaximized() && !isFullScreen();
    if (readOnly) {
        const int grow = readOnlyBar_->sizeHint().height();
        readOnlyBar_->show();
        if (sized) {
            const int before = height();
            resize(width(), before + grow);
            keepOnScreen();
            grownForBar_ = height() - before;
        }
    } else {
        readOnlyBar_->hide();
        giveBackBarRoom();
    }
}

void MainWindow::giveBackBarRoom() {
    if (grownForBar_ > 0 && !isMaximized() && !isFullScreen()) {
        resize(width(), std::max(height() - grownForBar_, minimumHeight()));
    }
    grownForBar_ = 0;
}

void MainWindow::setAddCopyEnabled(bool enabled) {
    addCopyWanted_ = enabled;
    showCommandsEnabled();
}

void MainWindow::setSaveEnabled(bool enabled) {
    saveWanted_ = enabled;
    showCommandsEnabled();
}

void MainWindow::setLoanCommandsEnabled(bool enabled) {
    loanCommandsWanted_ = enabled;
    showCommandsEnabled();
}

void MainWindow::showCommandsEnabled() {
    setControlsEnabled(kAddCopyControls, addCopyWanted_ && !readOnly_);
    setControlsEnabled(kSaveControls, saveWanted_ && !readOnly_);
    setControlsEnabled(kDeleteControls, loanCommandsWanted_ && !readOnly_);
    setControlsEnabled(kLoanCommandControls, loanCommandsWanted_);
}

void MainWindow::setControlsEnabled(const QStringList& useNames, bool enabled) {
    for (const QString& name : useNames) {
        if (QAction* item = action(name)) {
            item->setEnabled(enabled);
        } else if (QWidget* control = form_->control(name)) {
            control->setEnabled(enabled);
        }
    }
}

void MainWindow::focusList() {
    focusControl("?FILMLIST");
}

void MainWindow::focusTitle() {
    focusControl("?MOV:TITLE");
}

void MainWindow::focusControl(const QString& useName) {
    // Not through the form's select(): this focus is the program's, and the controller runs
    // what entering the field means itself.
    if (QWidget* control = form_->control(useName)) {
        control->setFocus(Qt::OtherFocusReason);
        // A name put there for the user to change (after COPY) is typed over at once.
        if (auto* entry = qobject_cast<QLineEdit*>(control)) {
            entry->selectAll();
        }
    }
}

void MainWindow::redrawLoanFields() {
    form_->refresh();
    showResults();
}

void MainWindow::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void MainWindow::placeControls() {
    std::vector<Placement> placements = resolution();
    for (Placement& beside : scaledPlacementsBesideTheTable()) {
        placements.push_back(std::move(beside));
    }
    for (const Placement& placement : placements) {
        const QString name = QString::fromStdString(placement.useName);
        UnitRect where = form_->placement(name);
        if (placement.x) {
            where.x = wholeUnits(*placement.x);
        }
        if (placement.y) {
            where.y = wholeUnits(*placement.y);
        }
        if (placement.width) {
            where.width = wholeUnits(*placement.width);
        }
        if (placement.height) {
            where.height = wholeUnits(*placement.height);
        }
        form_->place(name, where);
    }
    fitButtonTexts();
    fitSheetToControls();
}

void MainWindow::fitSheetToControls() {
    // The sheet is never smaller than its controls as they are placed: a smaller window scrolls
    // to them instead of cutting them off.
    const QRect placed = client_->childrenRect();
    client_->setMinimumSize(placed.right() + 1, placed.bottom() + 1);
}

void MainWindow::fitButtonTexts() {
    // A text too wide for its button would be cut short ("Amorti... Table"); it takes two
    // lines under the icon instead.
    constexpr int kMarginPixels = 8;
    for (const QString& name : kButtons) {
        if (auto* button = form_->control<QAbstractButton>(name)) {
            button->setText(wrappedToWidth(button->accessibleName(), button->fontMetrics(),
                                           button->width() - kMarginPixels));
        }
    }
}

void MainWindow::showAddHint() {
    // Shown once the event that asked for it is over: never from inside the toolkit's focus
    // change, and once however many events of one user action asked for it. Not while ADD is
    // unavailable, which the read-only line already explains.
    if (addHintPending_ || readOnly_) {
        return;
    }
    addHintPending_ = true;
    QTimer::singleShot(0, this, [this] {
        pressAdd(this);
        addHintPending_ = false;
    });
}

// --- Commands ---------------------------------------------------------------------------------

void MainWindow::newFile() {
    if (!changesSettled()) {
        return;
    }
    // A name that is free in the working folder: confirming the dialog at once must not mean
    // replacing the open portfolio, which the controller would refuse.
    std::error_code noFolder;
    const std::optional<QString> chosen = services_.fileDialogs.choose(
        FileDialogKind::save, tr("Create a New Quillon File"),
        fileNameText(freePortfolioName(std::filesystem::current_path(noFolder)).string()), this);
    if (!chosen) {
        return;
    }
    const std::string path = fileNameBytes(*chosen);
    enterFolderOf(path);
    controller_.newPortfolio(path);
}

void MainWindow::openFile() {
    if (!changesSettled()) {
        return;
    }
    const std::optional<QString> chosen =
        services_.fileDialogs.choose(FileDialogKind::open, tr("Open a Different Quillon File"),
                                     fileNameText(controller_.state().portfolioFile), this);
    if (!chosen) {
        return;
    }
    const std::string path = fileNameBytes(*chosen);
    enterFolderOf(path);
    controller_.openPortfolio(path);
}

bool MainWindow::openNamedPortfolio(const std::string& path) {
    if (!controller_.chooseNamedPortfolio(path)) {
        return false;
    }
    enterFolderOf(path);
    return true;
}

void MainWindow::saveFileAs() {
    if (!changesSettled()) {
        return;
    }
    const std::optional<QString> chosen =
        services_.fileDialogs.choose(FileDialogKind::save, tr("Save Quillon File As ..."),
                                     fileNameText(controller_.state().changeFile), this);
    if (!chosen) {
        return;
    }
    const std::string path = fileNameBytes(*chosen);
    enterFolderOf(path);
    controller_.savePortfolioAs(path);
}

void MainWindow::fillRecentMenu() {
    recentMenu_->clear();
    const RecentPortfolios recent = readRecentPortfolios();
    if (!recent.status.ok()) {
        // Said in the menu itself: a message box would take the menu away from under the user.
        QAction* unavailable = recentMenu_->addAction(
            tr("Recent list unavailable: %1").arg(QString::fromStdString(recent.status.reason)));
        unavailable->setToolTip(QString::fromStdString(shownFileName(recent.status.file)));
        unavailable->setEnabled(false);
    }
    int number = 0;
    for (const std::string& file : recent.files) {
        ++number;
        // The file's name, its '&' doubled so that it shows as it is; the number is the key.
        QString name =
            QString::fromStdString(shownFileName(std::filesystem::path(file).filename().string()));
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(name));
        entry->setObjectName(QStringLiteral("?FILERECENT_%1").arg(number));
        entry->setToolTip(QString::fromStdString(shownFileName(file)));
        std::error_code error;
        entry->setEnabled(std::filesystem::is_regular_file(file, error));
        connect(entry, &QAction::triggered, this, [this, file] {
            if (acceptPendingEdit(this)) {
                openRecent(file);
            }
        });
    }
    if (recent.files.empty() && recent.status.ok()) {
        recentMenu_->addAction(tr("No Recent Portfolios"))->setEnabled(false);
    }
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(tr("&Clear List"));
    clear->setObjectName(QStringLiteral("?FILERECENTCLEAR"));
    clear->setEnabled(!recent.files.empty());
    connect(clear, &QAction::triggered, this, [this] {
        controller_.reportProfileProblem(clearRecentPortfolios());
        fillRecentMenu();
    });
}

void MainWindow::openRecent(const std::string& path) {
    if (!changesSettled()) {
        return;
    }
    enterFolderOf(path);
    controller_.openPortfolio(path);
}

void MainWindow::restoreBackupCommand() {
    if (!changesSettled()) {
        return;
    }
    const std::optional<BackupCopy> chosen = chooseBackup(this);
    if (!chosen) {
        return;
    }
    const std::string before = controller_.state().portfolioFile;
    controller_.restoreBackup(*chosen);
    if (controller_.state().portfolioFile != before) {
        enterFolderOf(controller_.state().portfolioFile);
    }
}

void MainWindow::amortizationCommand() {
    AmortWindowSettings viewer{services_.messages, services_.printTarget};
    viewer.chooseExportFile = [this](const QString& proposed, QWidget* parent) {
        return services_.fileDialogs.choose(FileDialogKind::saveCsv,
                                            tr("Export the Schedule as CSV"), proposed, parent);
    };
    viewer.openCharts = [this](QWidget* over) { chartsCommand(over); };
    // The command calculates the loan as it now reads; its figures are the results from now on,
    // a refusal included, which the viewer's command tells before it opens nothing.
    LoanSession& loan = controller_.session();
    if (calendarYears_) {
        const AmortizationTable table = loan.calendarYearTable();
        // The years are those of the figures the table was made of, and stay with the viewer.
        const std::vector<CalendarYear> years =
            loan.results() ? loan.results()->totals.calendarYears : std::vector<CalendarYear>();
        showCalendarYearTable(table, AmortizedLoan{loan.record(), loan.work(), services_.clock},
                              years, viewer, this);
    } else {
        const AmortizationTable table = loan.amortizationTable(yearly_);
        showAmortizationTable(table, AmortizedLoan{loan.record(), loan.work(), services_.clock},
                              yearly_, viewer, this);
    }
    redrawLoanFields();
}

void MainWindow::chartsCommand(QWidget* parent) {
    chartsWindow(session().chartSeries(),
                 ChartsWindowSettings{services_.messages, services_.printTarget}, parent);
}

void MainWindow::rateChangesCommand() {
    const LoanSession& loan = session();
    RateChangesWindow window(loan.record(), loan.rateSchedule(), services_.clock,
                             services_.messages, this);
    if (window.exec() != QDialog::Accepted || window.schedule() == loan.rateSchedule()) {
        return;
    }
    // As any input the user changes: the figures go out of date and leaving the loan stores it.
    controller_.session().setRateSchedule(window.schedule());
    controller_.valueEntered();
}

void MainWindow::solveCommand() {
    const LoanSession& loan = session();
    auto* window = new SolveWindow(
        SolvedLoanSource{[&loan]() -> const LoanRecord& { return loan.record(); },
                         [&loan]() -> const WorkingStorage& { return loan.work(); },
                         [&loan] { return loan.homeValue(); },
                         [&loan] { return !loan.rateSchedule().empty(); }, services_.clock},
        this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &SolveWindow::used, this, [this, window] {
        const LoanSolution& solution = *window->solution();
        LoanSession& shown = controller_.session();
        // The solved figure goes into its entry as typing it would put it there: the loan is
        // changed, then calculated (and stored, as Calculate stores).
        bool taken = true;
        switch (window->solvedFigure()) {
        case SolvedFigure::amount:
            taken = shown.setAmount(solution.loan.amount());
            if (taken && solution.homePrice) {
                taken = shown.setHomeValue(*solution.homePrice);
            }
            break;
        case SolvedFigure::term:
            shown.setTermYears(solution.loan.termYears());
            break;
        case SolvedFigure::rate:
            taken = shown.setAnnualRate(solution.loan.annualRate());
            break;
        }
        if (!taken) {
            return;
        }
        controller_.valueEntered();
        form_->refresh();
        choose(QStringLiteral("?CALCULATE"));
    });
    window->open();
}

void MainWindow::refinanceCommand() {
    const LoanSession& loan = session();
    auto* window = new RefinanceWindow(
        RefinancedLoanSource{[&loan]() -> const LoanRecord& { return loan.record(); },
                             [&loan]() -> const WorkingStorage& { return loan.work(); },
                             [&loan] { return loan.rateChanges(); }, services_.clock},
        this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &RefinanceWindow::addAsNewLoan, this, [this, window] {
        const Refinance& refinance = *window->refinance();
        LoanRecord refinanced = refinance.newLoanRecord;
        refinanced.setTitle(refinancedLoanName(session().title(), refinance.date));
        const HomeValue homeValue = session().homeValue();
        // The loan shown is left as the user settles it: what was typed into it is not lost.
        if (!changesSettled()) {
            return;
        }
        controller_.addLoanCommand(refinanced, homeValue);
    });
    window->open();
}

void MainWindow::compareCommand() {
    const PortfolioState& state = controller_.state();
    std::optional<RecordPosition> stored;
    if (const LoanListEntry* entry = state.loans.at(state.choice);
        entry != nullptr && entry->pointer != 0) {
        stored = entry->pointer;
    }
    const ComparedSource portfolio{state.loans, [this](RecordPosition position) {
                                       return controller_.storedLoanFiguresAt(position);
                                   }};
    const bool shownHasName = !isBlank(session().title());
    compareWindow(portfolio,
                  ShownLoan{session().title(), stored,
                            shownHasName
                                ? ComparedFigures{session().comparedLoan(), session().chartSeries()}
                                : ComparedFigures{}},
                  CompareWindowSettings{services_.messages}, this);
}

void MainWindow::editPaymentsCommand() {
    // The command calculates the loan as it now reads; a refusal opens no table.
    LoanSession& loan = controller_.session();
    const CalcOutcome calculated = loan.calculate();
    const RateChanges rateChanges = loan.rateChanges();
    const std::optional<EditedPayments> kept = quillon::editPaymentsCommand(EditPaymentsContext{
        calculated, loan.record(), loan.work(),
        PaymentTableServices{services_.messages, services_.help, services_.clock, rateChanges},
        this, readOnly_ ? QCoreApplication::translate("MainWindow", kReadOnlyTip) : QString()});
    if (kept) {
        loan.keepEditedPayments(*kept);
        controller_.saveEditedPayments();
    } else {
        // Closed without Save: the table's edits are gone with its copy of the loan; the
        // results are those of the calculation the command ran.
        redrawLoanFields();
    }
}

void MainWindow::toggleYearly() {
    yearly_ = !yearly_;
    if (yearly_ && calendarYears_) {
        calendarYears_ = false;
        form_->control<QAbstractButton>(kCalendarYearsBox)->setChecked(false);
    }
}

void MainWindow::toggleCalendarYears() {
    calendarYears_ = !calendarYears_;
    if (calendarYears_ && yearly_) {
        yearly_ = false;
        form_->control<QAbstractButton>("?YEARLY")->setChecked(false);
    }
}

bool MainWindow::typingAnInput() const {
    const auto* entry = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    if (entry == nullptr || !entry->isModified() || entry->window() != this) {
        return false;
    }
    // A combo box's text is typed into the line edit inside it.
    const QWidget* control = qobject_cast<const QComboBox*>(entry->parentWidget()) != nullptr
                                 ? entry->parentWidget()
                                 : entry;
    return kTypedInputs.contains(control->objectName());
}

void MainWindow::showResults() {
    // Figures that no longer match the inputs stay until Calculate, drawn greyed; so they are
    // while an input is being typed into.
    const bool stale = session().shown().stale || (typingAnInput() && session().results());
    for (const QString& name : kResults) {
        QWidget* result = form_->control(name);
        if (auto* bound = dynamic_cast<BoundControl*>(result)) {
            bound->refresh();
            result->setEnabled(!stale);
        }
    }
    if (auto* message = dynamic_cast<BoundControl*>(form_->control(kCalculationMessage))) {
        message->refresh();
    }
}

// --- Window events ----------------------------------------------------------------------------

ProfileStatus MainWindow::restorePlacement() {
    return iniRestoreWindow(*this, kPlacementSection, kPlacementFile);
}

void MainWindow::keepOnScreen() {
    // The frame's own size (title bar, borders) counts: the whole window must fit the screen's
    // available area, the sheet scrolls to what it cannot show.
    quillon::keepOnScreen(*this);
}

bool MainWindow::changesSettled() {
    // Text still being typed that the loan takes is a change like any other; text it refuses
    // is left as it is, without a word, so that no typing keeps the user from leaving.
    acceptPendingEditIfValid(this);
    if (!controller_.hasUnsavedChanges()) {
        return true;
    }
    const std::string name(trimmedRight(session().title()));
    const int answer = services_.messages.ask(
        Message{
            "Quillon",
            tr("Save changes to \u201c%1\u201d?").arg(QString::fromStdString(name)).toStdString(),
            MessageIcon::question, button::yes | button::no | button::cancel, button::yes},
        MessageBox::ButtonWords{tr("&Save").toStdString(), tr("&Discard").toStdString()});
    if (answer == button::no) {
        return true;
    }
    if (answer != button::yes) {
        return false;
    }
    controller_.saveCommand();
    // A save that failed has said why and kept the edits: the user stays with them.
    return !controller_.hasUnsavedChanges();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!changesSettled()) {
        event->ignore();
        return;
    }
    // The room the read-only line took is no part of the user's placement: kept, it would be
    // taken again at every start on a read-only portfolio, and the window would grow each time.
    giveBackBarRoom();
    iniSaveWindow(*this, kPlacementSection, kPlacementFile);
    event->accept();
    emit closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // An entry would take Ctrl+A (and other menu shortcuts) for its own editing keys; in this
    // window the menu's meaning wins. Swallowing the override leaves the key to the shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (menuShortcuts_.contains(QKeySequence(key->keyCombination()))) {
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quillon
