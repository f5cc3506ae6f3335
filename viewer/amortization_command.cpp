// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command (see amortization_command.hpp).
#include "viewer/amortization_command.hpp"

#include "core/user_text.hpp"
#include "report/calendar_year_table.hpp"
#include "store/text_file.hpp"
#include "support/message_box.hpp"
#include "support/standard_warning.hpp"
#include "viewer/print_heading.hpp"

namespace quillon {

namespace {

// Writes the table to `fileName` and shows that file in the viewer, `viewer` saying how to
// export it; a refusal or a failed write is told instead and nothing opens.
void writeAndShow(const AmortizationTable& table, const AmortizedLoan& loan, const char* fileName,
                  AmortWindowSettings viewer, QWidget* parent) {
    if (!table.outcome.ok()) {
        viewer.messages.show(Message{userText("AmortWindow", "Amortization Table"),
                                     table.outcome.reason(), MessageIcon::exclamation, button::ok,
                                     button::ok});
        return;
    }
    const ErrorState written = writeTextFile(fileName, table.lines);
    if (written.failed()) {
        viewer.messages.show(
            Message{userText("AmortWindow", "File Write Error"),
                    fillText(userText("AmortWindow", "The amortization table could not be "
                                                     "written to %1.  Error: %2."),
                             {fileName, errorDescription(written)}),
                    MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    // The table's column headings (its third line) head every printed page.
    const QString columns =
        table.lines.size() > 2 ? QString::fromStdString(table.lines[2]) : QString();
    viewer.heading = [&loan, columns] {
        PrintHeading heading = printHeading(loan.mov, loan.clock);
        heading.columns = columns;
        return heading;
    };
    viewer.fileName = fileName;
    viewer.todayLine = table.todayLine;
    viewer.rateChangeLines = table.rateChangeLines;
    amortWindow(viewer, parent);
}

} // namespace

void showAmortizationTable(const AmortizationTable& table, const AmortizedLoan& loan, bool yearly,
                           const AmortWindowSettings& viewer, QWidget* parent) {
    AmortWindowSettings exported = viewer;
    exported.exportCsv = [&loan, yearly] {
        return scheduleCsv(loan.mov, loan.work, loan.clock, yearly, loan.rateChanges);
    };
    exported.exportName = exportFileName(loan.mov);
    writeAndShow(table, loan, kAmortFileName, exported, parent);
}

void showCalendarYearTable(const AmortizationTable& table, const AmortizedLoan& loan,
                           const std::vector<CalendarYear>& years,
                           const AmortWindowSettings& viewer, QWidget* parent) {
    AmortWindowSettings exported = viewer;
    // A loan without calendar years has nothing to export: the button is disabled.
    if (loan.mov.firstPaymentDate() != 0) {
        exported.exportCsv = [years] {
            return ScheduleCsv{CalcOutcome::done(), calendarYearCsvLines(years)};
        };
        exported.exportName = exportFileName(loan.mov, " calendar years");
    }
    writeAndShow(table, loan, kCalendarYearFileName, exported, parent);
}

} // namespace quillon
