// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and installing the catalogues of the user's language.
#include "translation/program_translation.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quillon {
namespace {

// Where the build puts the program's compiled catalogues inside the program.
const QString kCatalogueFolder = QStringLiteral(":/i18n");

} // namespace

ProgramTranslation::ProgramTranslation(const QLocale& locale) {
    if (program_.load(locale, QStringLiteral("quillon"), QStringLiteral("_"), kCatalogueFolder)) {
        language_ = program_.language().section(QLatin1Char('_'), 0, 0);
        // Qt's own texts (the buttons of its message boxes, its file and print dialogs) come
        // from the system's Qt translations; without them those stay English.
        (void)toolkit_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
}

ProgramTranslation::~ProgramTranslation() {
    if (!installed_) {
        return;
    }
    installTextCatalogue(nullptr);
    QLocale::setDefault(previousDefault_);
    if (inApplication_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(&toolkit_);
        QCoreApplication::removeTranslator(&program_);
    }
}

void ProgramTranslation::install() {
    if (language_.isEmpty()) {
        return;
    }
    if (!installed_) {
        installed_ = true;
        installTextCatalogue(this);
        previousDefault_ = QLocale();
        QLocale::setDefault(QLocale(language_));
    }
    if (!inApplication_ && QCoreApplication::instance() != nullptr) {
        inApplication_ = true;
        QCoreApplication::installTranslator(&program_);
        if (!toolkit_.isEmpty()) {
            QCoreApplication::installTranslator(&toolkit_);
        }
    }
}

std::string ProgramTranslation::translate(const char* context, const char* english) const {
    return program_.translate(context, english).toStdString();
}

} // namespace quillon
