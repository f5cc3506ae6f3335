// SPDX-License-Identifier: GPL-3.0-or-later
// LibreOffice Calc, run headless, as a reference nobody here wrote: the figures of spreadsheet
// formulas (PV, NPER, RATE, ...) for the tests to check the tool's own against.
#pragma once

#include "cli_runner.hpp"
#include "fixtures/temporary_folder.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quillon::testing {

// LibreOffice Calc, headless, works out the formulas of one column; none when it is missing.
inline std::optional<std::vector<double>> calcColumn(const std::vector<std::string>& formulas) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    const TemporaryFolder folder("quillon-lo");
    std::string rows;
    for (const std::string& formula : formulas) {
        rows += "<table:table-row><table:table-cell office:value-type=\"float\" "
                "table:formula=\"of:=" +
                formula + "\"/></table:table-row>";
    }
    const auto sheet = folder.path() / "sheet.fods";
    std::ofstream(sheet)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body>"
           "<office:spreadsheet><table:table table:name=\"S\">"
        << rows << "</table:table></office:spreadsheet></office:body></office:document>";
    const std::string command = "cd '" + folder.path().string() + "' && HOME='" +
                                folder.path().string() +
                                "' soffice --headless --convert-to csv --outdir out sheet.fods "
                                ">/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::istringstream lines(readBytes(folder.path() / "out" / "sheet.csv"));
    std::vector<double> values;
    for (std::string line; std::getline(lines, line);) {
        values.push_back(std::stod(line));
    }
    return values;
}

} // namespace quillon::testing
