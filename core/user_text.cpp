// SPDX-License-Identifier: GPL-3.0-or-later
// The installed catalogue of the user's language and the filling of placeholders.
#include "core/user_text.hpp"

#include <vector>

namespace quillon {
namespace {

// Gives the user's texts their language and their values. userText looks a wording up through this
// one pointer, shared by the whole program and not owned here, and falls back to the English;
// fillText puts values into a text it is handed, without consulting the catalogue.
const TextCatalogue* installedCatalogue = nullptr;

} // namespace

void installTextCatalogue(const TextCatalogue* catalogue) {
    installedCatalogue = catalogue;
}

std::string userText(const char* context, const char* english) {
    if (installedCatalogue != nullptr) {
        std::string translated = installedCatalogue->translate(context, english);
        if (!translated.empty()) {
            return translated;
        }
    }
    return english;
}

std::string fillText(std::string_view text, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> args(arguments);
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One digit is read, so %12 is the first argument followed by a 2.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                // The argument is not scanned again: a %1 inside it stays as it is.
                filled.append(args[n]);
                ++i;
                continue;
            }
        }
        filled.push_back(text[i]);
    }
    return filled;
}

} // namespace quillon
