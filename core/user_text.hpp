// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the layers without Qt give the user. Each is named by its English wording and a
// context (the part of the program it belongs to): that pair is the key of the translators'
// catalogue, which Qt's lupdate collects from the calls of userText() as it collects tr().
// The translation itself belongs to the program's edge, the windows and the command-line tool,
// which install the catalogue of the user's language; until one is installed the texts are
// English. Figures, dates and file contents never pass through here.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillon {

// The translations of one language, looked up by context and English wording.
class TextCatalogue {
public:
    virtual ~TextCatalogue() = default;
    // The translation of `english`, or empty when the catalogue has none.
    virtual std::string translate(const char* context, const char* english) const = 0;
};

// Makes `catalogue` the one userText() reads (nullptr: English again). The caller keeps it
// alive while it is installed; installing happens once, before any window or command runs.
void installTextCatalogue(const TextCatalogue* catalogue);

// `english` in the installed catalogue's language; `english` itself when there is no
// translation. Both arguments are string literals, so that lupdate can collect them.
std::string userText(const char* context, const char* english);

// Marks `english` for the catalogue where it is only named, not yet shown: the text is passed
// on as it stands, and translated by userText(context, …) where it reaches the user.
constexpr const char* textId(const char* context, const char* english) {
    (void)context;
    return english;
}

// `text` with %1 … %9 replaced by the arguments in their order; a translation may place them
// elsewhere. A placeholder without an argument, and a % before anything else, stay as written.
std::string fillText(std::string_view text, std::initializer_list<std::string_view> arguments);

} // namespace quillon
