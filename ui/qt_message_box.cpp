// SPDX-License-Identifier: GPL-3.0-or-later
// The message box shown with Qt's own QMessageBox and its standard buttons.
#include "ui/qt_message_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <array>
#include <utility>

namespace quillon {
namespace {

// Turns a Message into a modal QMessageBox and the pressed button back into the caller's value,
// using this one table in both directions. show is ask without special wording; ask settles which
// buttons to offer, adds them, runs the box and looks up the answer.
constexpr std::array<std::pair<int, QMessageBox::StandardButton>, 5> standardButtons{{
    {button::ok, QMessageBox::Ok},
    {button::yes, QMessageBox::Yes},
    {button::no, QMessageBox::No},
    {button::retry, QMessageBox::Retry},
    {button::cancel, QMessageBox::Cancel},
}};

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

int QtMessageBox::show(const Message& shown) {
    return ask(shown, ButtonWords{});
}

int QtMessageBox::ask(const Message& shown, const ButtonWords& words) {
    // A copy, so that dismissalButton below judges the buttons really offered and not those
    // requested.
    Message message = shown;
    int offered = 0;
    for (const auto& [value, standard] : standardButtons) {
        // Drops bits the table does not know; if nothing remains, OK is offered alone.
        offered |= message.buttons & value;
    }
    // A box without a button could never be answered.
    message.buttons = offered != 0 ? offered : button::ok;

    QMessageBox box(parent_ != nullptr ? parent_ : QApplication::activeWindow());
    box.setWindowTitle(qt(message.title));
    box.setTextFormat(Qt::PlainText);
    box.setText(qt(message.text));
    box.setIcon(message.icon == MessageIcon::question ? QMessageBox::Question
                                                      : QMessageBox::Warning);
    for (const auto& [value, standard] : standardButtons) {
        if ((message.buttons & value) == 0) {
            continue;
        }
        QPushButton* pushButton = box.addButton(standard);
        if (value == button::yes && !words.yes.empty()) {
            // Changes the label only: the button stays QMessageBox::Yes, so the lookup after
            // exec() still finds its value.
            pushButton->setText(qt(words.yes));
        } else if (value == button::no && !words.no.empty()) {
            pushButton->setText(qt(words.no));
        }
        if (value == message.defaultButton) {
            box.setDefaultButton(pushButton);
        }
        if (value == dismissalButton(message)) {
            box.setEscapeButton(pushButton);
        }
    }
    box.exec();

    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto& [value, standard] : standardButtons) {
        if (standard == pressed) {
            return value;
        }
    }
    // Reached when the box closed without a button from the table; the caller gets the same answer
    // as for Escape.
    return dismissalButton(message);
}

} // namespace quillon
