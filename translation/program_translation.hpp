// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts in the user's language: the program's own catalogue (carried inside the
// program) and Qt's for its standard dialogs and buttons. One object serves Qt's tr() in the
// windows and the texts of the layers without Qt (core/user_text.hpp); the command-line tool,
// which runs no Qt application, uses it for the latter alone.
#pragma once

#include "core/user_text.hpp"

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace quillon {

class ProgramTranslation final : public TextCatalogue {
public:
    // Loads the catalogues of the first of `locale`'s interface languages that the program is
    // translated into; none for English, or for a language it is not translated into.
    explicit ProgramTranslation(const QLocale& locale = QLocale::system());
    ~ProgramTranslation() override;
    ProgramTranslation(const ProgramTranslation&) = delete;
    ProgramTranslation& operator=(const ProgramTranslation&) = delete;

    // Installs the catalogues: for userText() always, for tr() when an application runs (called
    // again once it runs, for tr() then); and
    // makes the language the default locale's, so that resources in it (the help) are chosen.
    // Figures never follow it: they are written by the program's own pictures. Uninstalled,
    // and the default locale put back, when the object goes.
    void install();

    // The language whose catalogue was loaded ("de"), empty when the texts stay English.
    QString language() const { return language_; }

    std::string translate(const char* context, const char* english) const override;

private:
    QTranslator program_;
    QTranslator toolkit_;
    QString language_;
    QLocale previousDefault_;
    bool installed_ = false;
    bool inApplication_ = false;
};

} // namespace quillon
