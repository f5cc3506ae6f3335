// SPDX-License-Identifier: GPL-3.0-or-later
// One field of a CSV line by RFC 4180: in double quotes, its own quotes doubled, when it holds
// a comma, a quote or a line break; as it is otherwise.
//
// A spreadsheet opening the file reads a cell that begins with '=', '+', '-', '@', a tab or a
// carriage return as a formula (and may run what it names), so text that begins so gets a
// leading apostrophe, which the spreadsheet takes as "this is text" and does not show. Figures
// the program writes itself (amounts, counts, dates) are written as they are: a negative
// amount stays a number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// A field of text: a name, a label, a sentence.
std::string csvField(std::string_view text);
// A figure the program wrote ("-1234.56", "2031-03-01"), never taken for text.
std::string csvFigure(std::string_view figure);

// The fields of text as one line, without its line end.
std::string csvLine(const std::vector<std::string>& fields);

} // namespace quillon
