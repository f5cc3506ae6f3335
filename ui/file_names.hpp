// SPDX-License-Identifier: GPL-3.0-or-later
// File names between the program, which keeps them as the system does (bytes), and the
// toolkit's text. The toolkit decodes a name as UTF-8 and replaces what it cannot decode, so an
// existing name that is not UTF-8 would come back as one that does not exist; these keep every
// byte, both ways.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quillon {

// `name` as text: its UTF-8 decoded, each byte that cannot be decoded as the lone low surrogate
// U+DC00 + byte, which no decoded text holds (the escape Python's file names use). Text
// for a widget to show is shownFileName's, not this.
QString fileNameText(std::string_view name);

// The bytes of a name given as text: fileNameText's escapes become their bytes again, the rest
// is UTF-8. fileNameBytes(fileNameText(name)) == name for every name.
std::string fileNameBytes(const QString& text);

} // namespace quillon
