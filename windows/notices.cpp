// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run notice and the add hint.
#include "windows/notices.hpp"

#include "ui/window_builder.hpp"
#include "ui/window_form.hpp"

#include <QPushButton>

namespace quillon {
namespace {

// Shows two short modal notices, each described as data and turned into a dialog by the same
// class. The constructor picks the definition, has the controls built on the dialog and ties the
// OK button to closing it. The two functions at the end each run one such dialog and return once
// it is closed.
const FontChoice kWindowFont{.family = "MS Sans Serif", .points = 8};

// The width is fixed at 40, so a caller centres the button with x = (window width - 40) / 2: 130
// for the 300 wide notice and 65 for the 170 wide one.
ControlDef okButton(int x, int y) {
    return {.kind = ControlKind::Button,
            .useName = "?OK",
            .text = QT_TRANSLATE_NOOP("Notices", "&OK"),
            .x = x,
            .y = y,
            .width = 40,
            .height = 14};
}

WindowDef newFileOpenedDefinition() {
    // Nine lines: what was opened, how to rename it, how to open another file, and what the
    // next start opens.
    const QString text = QT_TRANSLATE_NOOP(
        "Notices", "This is the first start of Quillon in this folder, so a new\n"
                   "portfolio file named Newfile.tvq has been created and opened.\n"
                   "\n"
                   "To give it another name, choose \"Save Quillon File As ...\"\n"
                   "from the File menu.\n"
                   "To work with a portfolio you already have, choose\n"
                   "\"Open Quillon File ...\" from the File menu.\n"
                   "\n"
                   "Next time Quillon opens the last file you used.");
    // QT_TRANSLATE_NOOP only marks a text for translation and leaves it unchanged, so the context
    // given here has to match the one in the macros for a later lookup to find it.
    return WindowDef{
        .context = "Notices",
        .caption = QT_TRANSLATE_NOOP("Notices", "New File Opened"),
        .icon = "book.ico",
        .width = 300,
        .height = 138,
        .font = kWindowFont,
        .controls = {
            {.kind = ControlKind::Prompt,
             .useName = "?HEADING",
             .text = QT_TRANSLATE_NOOP("Notices", "First Time User"),
             .x = 10,
             .y = 6,
             .font = {.family = "Ariel", .points = 14, .bold = true, .colour = QColor(Qt::red)}},
            {.kind = ControlKind::Prompt,
             .useName = "?TEXT",
             .text = text,
             .x = 10,
             .y = 26,
             .font = {.bold = true}},
            okButton(130, 118),
        }};
}

WindowDef pressAddDefinition() {
    return WindowDef{
        .context = "Notices",
        .caption = QT_TRANSLATE_NOOP("Notices", "How to Add Book Entries"),
        .icon = "book.ico",
        .width = 170,
        .height = 50,
        .font = kWindowFont,
        .controls = {
            {.kind = ControlKind::Prompt,
             .useName = "?TEXT",
             .text = QT_TRANSLATE_NOOP("Notices", "Please press ADD to enter a new Book."),
             .x = 10,
             .y = 10},
            okButton(65, 30),
        }};
}

} // namespace

// Any value other than newFileOpened gets the add hint, so a third notice needs its own case here.
NoticeWindow::NoticeWindow(Notice notice, QWidget* parent)
    : QDialog(parent), form_(buildWindow(notice == Notice::newFileOpened ? newFileOpenedDefinition()
                                                                         : pressAddDefinition(),
                                         *this)) {
    // Must follow buildWindow, because it freezes whatever size the dialog has at this moment.
    setFixedSize(size());
    connect(form_, &WindowForm::accepted, this, [this](const QString& useName) {
        if (useName == QLatin1String("?OK")) {
            accept();
        }
    });
    // As the default button with the focus, OK answers to Enter at once; without such a control
    // this step is skipped.
    if (auto* ok = form_->control<QPushButton>("?OK")) {
        ok->setDefault(true);
        ok->setFocus();
    }
}

// The result of exec() is dropped, so closing with Escape counts the same as OK.
void newFileOpened(QWidget* parent) {
    NoticeWindow window(Notice::newFileOpened, parent);
    window.exec();
}

void pressAdd(QWidget* parent) {
    NoticeWindow window(Notice::pressAdd, parent);
    window.exec();
}

} // namespace quillon
