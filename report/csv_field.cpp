// SPDX-License-Identifier: GPL-3.0-or-later
// CSV quoting.
#include "report/csv_field.hpp"

namespace quillon {

namespace {

std::string quotedWhenNeeded(std::string_view text) {
    // Only these four characters force quotes; a text without them is returned unchanged, an empty
    // one included.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Only the first character counts. The test for empty text must come first, since front() on an
// empty view is undefined.
bool readAsFormula(std::string_view text) {
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

} // namespace

std::string csvField(std::string_view text) {
    if (!readAsFormula(text)) {
        return quotedWhenNeeded(text);
    }
    // The apostrophe goes on before the quoting so that it ends up inside the quotes: =A,B becomes
    // "'=A,B".
    std::string marked(1, '\'');
    marked.append(text);
    return quotedWhenNeeded(marked);
}

std::string csvFigure(std::string_view figure) {
    return quotedWhenNeeded(figure);
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (n > 0) {
            line += ',';
        }
        line += csvField(fields[n]);
    }
    return line;
}

} // namespace quillon
