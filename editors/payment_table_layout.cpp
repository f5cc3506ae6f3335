// SPDX-License-Identifier: GPL-3.0-or-later
// The six payment-table layouts and the window definition generated from a layout.
#include "editors/payment_table_layout.hpp"

#include <QCoreApplication>

namespace quillon {
namespace {

// Describes the six payment tables as data and generates a window definition from any of them. A
// cell is addressed in two ways, by its element in the payment array and by its tab, band, column
// and row; cellElement and cellPlace convert between the two, and neighbourCell moves by place.
// windowDefinition lays down the top controls and the sheet, then each tab with its headings and
// cells, then the row headings. The layouts' y values leave out the summary band, which the
// position helpers add once.
constexpr int kCellWidth = 36;
constexpr int kCellHeight = 10;
constexpr int kRowPitch = 12;
constexpr int kColumnPitch = 40;
constexpr int kFirstCellX = 68;
constexpr int kFirstHeadingX = 77;
constexpr int kRowHeadingX = 13;
// The upper of the two year labels of a column that spans two calendar years, before the grid
// is moved down under the summary.
constexpr int kUpperYearLabelY = 63;
// Where the sheet stands under the summary band.
constexpr int kSheetY = 45 + PaymentTableLayout::summaryBandHeight;
// The buttons above end at y 50 (13 + 37), so the band starts 4 units below them.
constexpr int kSummaryY = 54;

const FontChoice kWindowFont{.family = "MS Sans Serif", .points = 8};

// The use names become the parents of the headings and cells on each tab. The number of tabs also
// decides how many years a table covers.
std::vector<TabDef> threeDecades() {
    return {{"?FRONT9TAB", QT_TRANSLATE_NOOP("PaymentTableWindow", "10 Years")},
            {"?BACK9TAB", QT_TRANSLATE_NOOP("PaymentTableWindow", "20 Years")},
            {"?BACK19TAB", QT_TRANSLATE_NOOP("PaymentTableWindow", "30 Years")}};
}

std::vector<TabDef> oneTab() {
    return {{"?FRONT9TAB", QT_TRANSLATE_NOOP("PaymentTableWindow", "Payments")}};
}

// One band per tab, its headings at y 73 and its cells from y 86.
std::vector<Band> singleBand() {
    return {{73, 86}};
}

// Three bands on one tab for the cycles with one or two payments a year.
std::vector<Band> threeBands() {
    // The bands lie 48 units apart at most. Two rows from y 86 end at 108, clear of the next
    // heading at 122; a cycle with four rows would run into it.
    return {{73, 86}, {122, 134}, {170, 182}};
}

// Columns count from 1: column 1 stands at 68 and column 10 at 428. With a width of 36 and a pitch
// of 40, 4 units stay free between cells.
int columnX(int column) {
    return kFirstCellX + kColumnPitch * (column - 1);
}
int headingX(int column) {
    return kFirstHeadingX + kColumnPitch * (column - 1);
}
// A layout's sheet height must leave room for its rows. Before the shift by the summary band, row
// 26 of the bi-weekly table starts at 86 + 300 = 386 and ends at 396, and its sheet ends at 45 +
// 355 = 400.
int rowY(const Band& band, int row) {
    return band.firstRowY + PaymentTableLayout::summaryBandHeight + kRowPitch * (row - 1);
}
// Takes a y from before the shift, so it must not be given a value that rowY or kSheetY has
// already moved.
int headingY(int y) {
    return y + PaymentTableLayout::summaryBandHeight;
}

QString numbered(const char* stem, int n) {
    return QString::fromLatin1(stem) + QString::number(n);
}

// The band between the buttons and the grid: the command that adds extra payments by rule, and
// what the schedule as last calculated comes to, against the loan's plain schedule.
void addSummaryControls(WindowDef& def) {
    def.controls.push_back(
        {.kind = ControlKind::Button,
         .useName = "?ADDEXTRA",
         .text = QT_TRANSLATE_NOOP("PaymentTableWindow", "Add Extra Payments\u2026"),
         .tip = QT_TRANSLATE_NOOP("PaymentTableWindow",
                                  "Add extra payments to many periods by a rule"),
         .x = 5,
         .y = kSummaryY,
         .width = 84,
         .height = 16});
    // These prompts get a place but no text, since what they show depends on the schedule.
    auto summary = [](const char* useName, int x, int y, int width) {
        return ControlDef{.kind = ControlKind::Prompt,
                          .useName = useName,
                          .x = x,
                          .y = y,
                          .width = width,
                          .height = 9};
    };
    // The three parts of the first line end at 214, 300 and 490, each short of the next one's
    // start. The second line ends at 490 too, which is the right edge of the sheet (5 + 485).
    def.controls.push_back(summary("?SUMMARYPAYOFF", 96, kSummaryY, 118));
    def.controls.push_back(summary("?SUMMARYPAYMENTS", 216, kSummaryY, 84));
    def.controls.push_back(summary("?SUMMARYINTEREST", 302, kSummaryY, 188));
    def.controls.push_back(summary("?SUMMARYSAVINGS", 96, kSummaryY + 11, 394));
}

void addTopControls(const PaymentTableLayout& layout, WindowDef& def) {
    auto button = [](const char* useName, const char* text, const char* tip, const char* image,
                     int x) {
        return ControlDef{.kind = ControlKind::Button,
                          .useName = useName,
                          .text = text,
                          .tip = tip,
                          .image = image,
                          .x = x,
                          .y = 13,
                          .width = 50,
                          .height = 37};
    };
    def.controls.push_back({.kind = ControlKind::Prompt,
                            .useName = "?STRING1",
                            .text = QT_TRANSLATE_NOOP("PaymentTableWindow", "Payment:"),
                            .x = 5,
                            .y = 16});
    def.controls.push_back({.kind = ControlKind::Display,
                            .useName = "?PAYMENT",
                            .picture = "n11.2",
                            .x = 55,
                            .y = 16});
    def.controls.push_back(
        button("?CALCULATE", QT_TRANSLATE_NOOP("PaymentTableWindow", "Calculate"),
               QT_TRANSLATE_NOOP("PaymentTableWindow", "Calculate"), "calc_32.gif", 220));
    def.controls.push_back(button("?ROUNDSAVE", QT_TRANSLATE_NOOP("PaymentTableWindow", "Save"),
                                  QT_TRANSLATE_NOOP("PaymentTableWindow", "Save Month and Exit"),
                                  "SAVE_32.ICO", 282));
    def.controls.push_back(
        button("?RESET", QT_TRANSLATE_NOOP("PaymentTableWindow", "Reset"),
               QT_TRANSLATE_NOOP("PaymentTableWindow", "Reset all payments to original amount"),
               "UNDO_32.ICO", 344));
    def.controls.push_back(button("?HELPROUND", QT_TRANSLATE_NOOP("PaymentTableWindow", "Help"),
                                  QT_TRANSLATE_NOOP("PaymentTableWindow", "Help"),
                                  "folder_help_32.gif", 406));
    addSummaryControls(def);
    // The sheet goes in before the tabs that name it as their parent.
    def.controls.push_back({.kind = ControlKind::Sheet,
                            .useName = "?SELECTEDTAB",
                            .x = 5,
                            .y = kSheetY,
                            .width = 485,
                            .height = layout.sheetHeight});
}

void addColumnHeadings(const PaymentTableLayout& layout, int tab, const QString& page,
                       WindowDef& def) {
    for (int b = 1; b <= static_cast<int>(layout.bands.size()); ++b) {
        const Band& band = layout.bands[static_cast<std::size_t>(b - 1)];
        for (int c = 1; c <= PaymentTableLayout::yearsPerBand; ++c) {
            // The loan year runs on across bands and tabs, so the use names built from it stay
            // distinct over the whole window.
            const int g = loanYear(layout, tab, b, c);
            switch (layout.headings) {
            // One year is enough here: a column that starts in January stays within one calendar
            // year.
            case Headings::calendarYears:
                def.controls.push_back({.kind = ControlKind::Display,
                                        .useName = numbered("?YEAR", g),
                                        .picture = "s6",
                                        .x = headingX(c),
                                        .y = headingY(band.headingY),
                                        .parent = page});
                break;
            // A column that starts later in the year reaches into the next. With a first payment
            // in March 2025, column 1 runs to February 2026 and shows 2025 above 2026.
            case Headings::spanningYears:
                // YEARg+1 also heads the next column from above; the second control bound to
                // one variable takes the suffix ":2".
                def.controls.push_back({.kind = ControlKind::Display,
                                        .useName = numbered("?YEAR", g),
                                        .picture = "p####-p",
                                        .x = headingX(c),
                                        .y = headingY(kUpperYearLabelY),
                                        .parent = page});
                // The suffix belongs to the lower label even where it is added first: ?YEAR2:2 in
                // column 1 comes before ?YEAR2 in column 2. In the last column this is the only
                // control for its year.
                def.controls.push_back({.kind = ControlKind::Display,
                                        .useName = numbered("?YEAR", g + 1) + ":2",
                                        .picture = "s6",
                                        .x = headingX(c),
                                        .y = headingY(band.headingY),
                                        .parent = page});
                break;
            // The number is part of the text, so the text is translated and filled in here. No
            // year label is needed for it, which is why yearLabelCount gives 0 for this kind.
            case Headings::fixedTexts:
                def.controls.push_back(
                    {.kind = ControlKind::Prompt,
                     .useName = numbered("?YEARHEADING", g),
                     .text = QCoreApplication::translate("PaymentTableWindow", "Year %1").arg(g),
                     .x = headingX(c),
                     .y = headingY(band.headingY),
                     .parent = page});
                break;
            }
        }
    }
}

// Going down the rows, then across the columns, then through the bands adds the cells in period
// order: k rises by 1 from one cell to the next, also from one tab to the next.
void addCells(const PaymentTableLayout& layout, int tab, const QString& page, WindowDef& def) {
    for (int b = 1; b <= static_cast<int>(layout.bands.size()); ++b) {
        const Band& band = layout.bands[static_cast<std::size_t>(b - 1)];
        for (int c = 1; c <= PaymentTableLayout::yearsPerBand; ++c) {
            for (int r = 1; r <= layout.periodsPerYear; ++r) {
                const int k = cellElement(layout, {tab, b, c, r});
                def.controls.push_back({.kind = ControlKind::Entry,
                                        .useName = cellUseName(k),
                                        .picture = "n15.2",
                                        .x = columnX(c),
                                        .y = rowY(band, r),
                                        .width = kCellWidth,
                                        .height = kCellHeight,
                                        .parent = page});
            }
        }
    }
}

// A row heading is as high as the cells beside it, so that its text stands level with theirs.
void addRowHeadings(const PaymentTableLayout& layout, WindowDef& def) {
    const bool monthNames = layout.headings != Headings::fixedTexts;
    for (int b = 1; b <= static_cast<int>(layout.bands.size()); ++b) {
        const Band& band = layout.bands[static_cast<std::size_t>(b - 1)];
        for (int r = 1; r <= layout.periodsPerYear; ++r) {
            // The month names take no band suffix. That works because the monthly layouts have a
            // single band; a second one would repeat ?MONTH1.
            if (monthNames) {
                def.controls.push_back({.kind = ControlKind::Display,
                                        .useName = numbered("?MONTH", r),
                                        .picture = "s10",
                                        .x = kRowHeadingX,
                                        .y = rowY(band, r),
                                        .height = kCellHeight});
            } else {
                // Every band repeats "Payment 1" ...; a repeat takes the band as its suffix.
                QString useName = numbered("?PAYMENTROW", r);
                // The first row of band 2 becomes ?PAYMENTROW1:2, while band 1 keeps the plain
                // name.
                if (b > 1) {
                    useName += QStringLiteral(":") + QString::number(b);
                }
                def.controls.push_back(
                    {.kind = ControlKind::Prompt,
                     .useName = useName,
                     .text = QCoreApplication::translate("PaymentTableWindow", "Payment %1").arg(r),
                     .x = kRowHeadingX,
                     .y = rowY(band, r),
                     .height = kCellHeight});
            }
        }
    }
}

// The two monthly tables differ in their headings alone. Their recalculation ends at period 360,
// the last of twelve rows over thirty years.
PaymentTableLayout monthly(Headings headings) {
    return {.caption = QT_TRANSLATE_NOOP("PaymentTableWindow", "Enter Monthly Payment"),
            .windowHeight = 250,
            .sheetHeight = 188,
            .tabs = threeDecades(),
            .bands = singleBand(),
            .periodsPerYear = 12,
            .headings = headings,
            .passEnd = PassEnd::period360};
}

} // namespace

// With thirty columns this gives 30, or 31 where the last column also shows the year it ends in.
// PaymentTableLabels holds 31 years, so a monthly layout with more columns needs a larger array
// there.
int PaymentTableLayout::yearLabelCount() const {
    const int columns = yearsPerTab() * static_cast<int>(tabs.size());
    switch (headings) {
    case Headings::calendarYears:
        return columns;
    case Headings::spanningYears:
        return columns + 1;
    case Headings::fixedTexts:
        return 0;
    }
    return 0;
}

// Like the other layouts it is built on the first call and lives until the program ends, so a
// caller may keep the reference.
const PaymentTableLayout& monthlyFromJanuaryLayout() {
    static const PaymentTableLayout layout = monthly(Headings::calendarYears);
    return layout;
}

const PaymentTableLayout& monthlyLayout() {
    static const PaymentTableLayout layout = monthly(Headings::spanningYears);
    return layout;
}

// Headings and pass end are left at their defaults here and in the three layouts below. Unlike the
// monthly tables, these are recalculated up to the loan's own number of payments.
const PaymentTableLayout& biMonthlyLayout() {
    static const PaymentTableLayout layout{
        .caption = QT_TRANSLATE_NOOP("PaymentTableWindow", "Enter Bi-Monthly Payment"),
        .windowHeight = 390,
        .sheetHeight = 335,
        .tabs = threeDecades(),
        .bands = singleBand(),
        .periodsPerYear = 24};
    return layout;
}

const PaymentTableLayout& biWeeklyLayout() {
    static const PaymentTableLayout layout{
        .caption = QT_TRANSLATE_NOOP("PaymentTableWindow", "Enter Bi-Weekly Payment"),
        .windowHeight = 412,
        .sheetHeight = 355,
        .tabs = threeDecades(),
        .bands = singleBand(),
        .periodsPerYear = 26};
    return layout;
}

const PaymentTableLayout& biAnnualLayout() {
    static const PaymentTableLayout layout{
        .caption = QT_TRANSLATE_NOOP("PaymentTableWindow", "Enter Bi-Annual Payment"),
        .windowHeight = 230,
        .sheetHeight = 170,
        .tabs = oneTab(),
        .bands = threeBands(),
        .periodsPerYear = 2};
    return layout;
}

// Shares the bands and heights of the bi-annual table, so the place of a second row stays empty in
// each band.
const PaymentTableLayout& annualLayout() {
    static const PaymentTableLayout layout{
        .caption = QT_TRANSLATE_NOOP("PaymentTableWindow", "Enter Annual Payment"),
        .windowHeight = 230,
        .sheetHeight = 170,
        .tabs = oneTab(),
        .bands = threeBands(),
        .periodsPerYear = 1};
    return layout;
}

const PaymentTableLayout& paymentTableLayout(PaymentEditor table) {
    switch (table) {
    case PaymentEditor::monthlyFromJanuary:
        return monthlyFromJanuaryLayout();
    case PaymentEditor::monthly:
        return monthlyLayout();
    case PaymentEditor::biMonthly:
        return biMonthlyLayout();
    case PaymentEditor::biWeekly:
        return biWeeklyLayout();
    case PaymentEditor::biAnnual:
        return biAnnualLayout();
    case PaymentEditor::annual:
        return annualLayout();
    }
    // Every table has its case above; the compiler says so when one is added.
    return monthlyLayout();
}

// All arguments count from 1. In a table of three bands with ten years each, band 2, column 3 is
// year 10 + 3 = 13.
int loanYear(const PaymentTableLayout& layout, int tab, int band, int column) {
    return layout.yearsPerTab() * (tab - 1) + PaymentTableLayout::yearsPerBand * (band - 1) +
           column;
}

// Full years before the cell, times the payments a year, plus the row. In the bi-annual table year
// 13, row 2 is element 2 * 12 + 2 = 26; in a monthly table the first cell of the second tab is
// 121.
int cellElement(const PaymentTableLayout& layout, const CellPlace& place) {
    return layout.periodsPerYear * (loanYear(layout, place.tab, place.band, place.column) - 1) +
           place.row;
}

// The inverse of cellElement, for elements from 1 up to the number of cells. Bi-annual element 26
// gives year 25 / 2 = 12 counted from 0, so band 2, column 3, and row 25 % 2 + 1 = 2. A larger
// element would yield a tab the layout does not have, and 0 would yield row 0.
CellPlace cellPlace(const PaymentTableLayout& layout, int element) {
    const int year = (element - 1) / layout.periodsPerYear; // from 0
    const int yearOnTab = year % layout.yearsPerTab();
    return {.tab = year / layout.yearsPerTab() + 1,
            .band = yearOnTab / PaymentTableLayout::yearsPerBand + 1,
            .column = yearOnTab % PaymentTableLayout::yearsPerBand + 1,
            .row = (element - 1) % layout.periodsPerYear + 1};
}

// Moves stay on the tab they start from: a step right from the last column gives nothing rather
// than the next decade. The loan's length is not considered, so the cell found may lie after its
// last payment.
std::optional<CellPlace> neighbourCell(const PaymentTableLayout& layout, const CellPlace& from,
                                       GridStep step) {
    // The rows of every band of a tab, top to bottom, counted from 0.
    const int rowsOnTab = layout.periodsPerYear * static_cast<int>(layout.bands.size());
    int line = layout.periodsPerYear * (from.band - 1) + from.row - 1;
    int column = from.column;
    switch (step) {
    case GridStep::up:
        --line;
        break;
    case GridStep::down:
        ++line;
        break;
    case GridStep::left:
        --column;
        break;
    case GridStep::right:
        ++column;
        break;
    }
    // Must come before the conversion below: line -1 would divide to band 1 and leave row 0.
    if (line < 0 || line >= rowsOnTab || column < 1 || column > PaymentTableLayout::yearsPerBand) {
        return std::nullopt;
    }
    return CellPlace{.tab = from.tab,
                     .band = line / layout.periodsPerYear + 1,
                     .column = column,
                     .row = line % layout.periodsPerYear + 1};
}

// Ties a control to its array element: element 121 is ?MOV:PMTARRAY_121, with no leading zeros.
QString cellUseName(int element) {
    return numbered("?MOV:PMTARRAY_", element);
}

// Parents go in before their children: the sheet with the top controls, then each tab ahead of its
// own headings and cells. The window grows by the height of the summary band, matching the shift
// of everything below it.
WindowDef windowDefinition(const PaymentTableLayout& layout) {
    WindowDef def{.context = "PaymentTableWindow",
                  .caption = layout.caption,
                  .icon = "book.ico",
                  .width = PaymentTableLayout::windowWidth,
                  .height = layout.windowHeight + PaymentTableLayout::summaryBandHeight,
                  .font = kWindowFont};
    // The 200 covers the controls that are not cells. The monthly table with two years per column
    // has the most, 87: 12 at the top, 3 tabs, 60 year labels and 12 months. Too small a figure
    // would only cost a reallocation.
    def.controls.reserve(static_cast<std::size_t>(layout.cellCount()) + 200);
    addTopControls(layout, def);
    for (int t = 1; t <= static_cast<int>(layout.tabs.size()); ++t) {
        const TabDef& tab = layout.tabs[static_cast<std::size_t>(t - 1)];
        def.controls.push_back({.kind = ControlKind::Tab,
                                .useName = tab.useName,
                                .text = tab.text,
                                .parent = "?SELECTEDTAB"});
        addColumnHeadings(layout, t, tab.useName, def);
        addCells(layout, t, tab.useName, def);
    }
    addRowHeadings(layout, def);
    return def;
}

} // namespace quillon
