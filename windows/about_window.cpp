// SPDX-License-Identifier: GPL-3.0-or-later
// The About window.
#include "windows/about_window.hpp"

#include "program_version.hpp"
#include "support/web_links.hpp"
#include "ui/url_launcher.hpp"
#include "ui/window_builder.hpp"

#include <QPushButton>

namespace quillon {
namespace {

// Describes the About window as data, has buildWindow turn it into controls, and then sets how its
// two buttons behave. The form reports a pressed button by its use name: the link goes to the
// browser object passed in, and OK closes the dialog. The browser is held by reference, so it must
// outlive the window.
const QColor kDarkBlue(Qt::darkBlue);

WindowDef aboutDefinition() {
    // The constructor finds ?LINK and ?OK by these exact strings, for their settings and again in
    // its handler. A control renamed here has to be renamed there too.
    return WindowDef{
        .context = "AboutWindow",
        .caption = QT_TRANSLATE_NOOP("AboutWindow", "About Quillon"),
        .icon = "book.ico",
        .width = 240,
        .height = 174,
        .font = {.family = "MS Sans Serif", .points = 8},
        .controls = {
            {.kind = ControlKind::Panel,
             .useName = "?PANEL1",
             .x = 5,
             .y = 5,
             .width = 230,
             .height = 146},
            {.kind = ControlKind::Prompt,
             .useName = "?STRING12",
             .text = QStringLiteral("Quillon v") + QLatin1String(kShownVersion),
             .x = 20,
             .y = 14,
             .font = {.family = "Ariel", .points = 12, .bold = true, .colour = kDarkBlue}},
            {.kind = ControlKind::Prompt,
             .useName = "?STRING14",
             .text = QT_TRANSLATE_NOOP("AboutWindow", "Written by:"),
             .x = 95,
             .y = 38,
             .font = {.bold = true}},
            {.kind = ControlKind::Prompt,
             .useName = "?STRING15",
             .text = kMakerName,
             .x = 66,
             .y = 50,
             .font = {.bold = true}},
            {.kind = ControlKind::Button,
             .useName = "?LINK",
             .text = kMakerHomePage,
             .x = 20,
             .y = 75,
             .width = 192,
             .font = {.points = 10, .bold = true, .colour = kDarkBlue}},
            {.kind = ControlKind::Prompt,
             .useName = "?STRING16",
             .text = QT_TRANSLATE_NOOP("AboutWindow", "Mortgages made clear"),
             .x = 78,
             .y = 100,
             .font = {.bold = true}},
            // The program is free software: the window says under which licence.
            {.kind = ControlKind::Prompt,
             .useName = "?LICENCE",
             .text = QT_TRANSLATE_NOOP("AboutWindow", "Free software: GNU GPL, version 3 or later"),
             .x = 36,
             .y = 114},
            {.kind = ControlKind::Button,
             .useName = "?OK",
             .text = QT_TRANSLATE_NOOP("AboutWindow", "OK"),
             .x = 105,
             .y = 132},
        }};
}

} // namespace

AboutWindow::AboutWindow(UrlLauncher& browser, QWidget* parent)
    : QDialog(parent), form_(buildWindow(aboutDefinition(), *this)) {
    // The form is built in the initializer list, so the size is already the finished one when it
    // is fixed here.
    setFixedSize(size());
    // A small fixed window: nothing to minimise or maximise, only to close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Enter closes the window; it never opens the browser by surprise.
    form_->control<QPushButton>("?LINK")->setAutoDefault(false);
    // Push buttons in a dialog are auto-default unless told otherwise, and one that has the focus
    // takes over Enter. With that turned off for the link, Enter goes to OK even while the link
    // has the focus.
    form_->control<QPushButton>("?OK")->setDefault(true);
    connect(form_, &WindowForm::accepted, this, [this, &browser](const QString& useName) {
        if (useName == QLatin1String("?LINK")) {
            // The window stays open after the link is used; only the OK branch ends the dialog.
            browser.open(QUrl(QString::fromLatin1(kMakerHomePage)));
        } else if (useName == QLatin1String("?OK")) {
            accept();
        }
    });
}

// The window lives on the stack and exec returns only once it is closed, so the caller's browser
// reference is needed no longer than this call. The dialog's result is not used, since closing it
// by OK or by the title bar means the same here.
void aboutOrvale(UrlLauncher& browser, QWidget* parent) {
    AboutWindow about(browser, parent);
    about.exec();
}

} // namespace quillon
