// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of a message box: a title, a text, an icon, a set of buttons and the
// button Enter presses; the answer is the value of the button pressed. Windows show messages
// through this interface so that tests can read them and answer in the user's place.
#pragma once

#include <string>

namespace quillon {

// Button values, used both for the buttons offered (a set is the sum of its members) and for
// the answer.
namespace button {
inline constexpr int ok = 1;
inline constexpr int yes = 2;
inline constexpr int no = 4;
inline constexpr int retry = 16;
inline constexpr int cancel = 64;
} // namespace button

enum class MessageIcon { exclamation, question };

struct Message {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::exclamation;
    int buttons = button::ok;
    int defaultButton = button::ok; // 0: none chosen, the box picks one
    bool operator==(const Message&) const = default;
};

class MessageBox {
public:
    virtual ~MessageBox() = default;

    // Shows the message and waits for the answer: the value of one of `message.buttons`.
    virtual int show(const Message& message) = 0;

    // As show, with the yes and no buttons in the words of what the answer does ("&Save",
    // "&Discard"; empty: the standard word). A box without words of its own shows the standard
    // ones.
    struct ButtonWords {
        std::string yes;
        std::string no;
    };
    virtual int ask(const Message& message, const ButtonWords& words) {
        (void)words;
        return show(message);
    }
};

// The button that answers for a user who dismisses the box without choosing (Escape, or the
// window's close button): Cancel when it is offered, else the default button, else the first
// button offered. A dismissal thus never chooses what the message's default does not.
int dismissalButton(const Message& message);

} // namespace quillon
