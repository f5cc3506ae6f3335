// SPDX-License-Identifier: GPL-3.0-or-later
// A message box for tests: it keeps every message it is shown and answers as the test has
// scripted, so a test can check what the user would have read and choose the user's answer.
#pragma once

#include "support/message_box.hpp"

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon::testing {

class RecordingMessageBox final : public MessageBox {
public:
    // The user presses Escape (or closes the box) instead of a button.
    static constexpr int escape = -1;

    // Queues the answers to the next messages, in order: button values or `escape`. Once the
    // queue is empty every message is answered with Enter, that is its default button.
    void answer(std::initializer_list<int> answers) {
        answers_.insert(answers_.end(), answers.begin(), answers.end());
    }

    int show(const Message& message) override {
        shown_.push_back(message);
        if (answers_.empty()) {
            return enterAnswer(message);
        }
        const int scripted = answers_.front();
        answers_.pop_front();
        if (scripted == escape) {
            return dismissalButton(message);
        }
        if ((message.buttons & scripted) == 0 || scripted == 0) {
            throw std::logic_error("scripted answer " + std::to_string(scripted) +
                                   " is not a button of \"" + message.title + "\"");
        }
        return scripted;
    }

    const std::vector<Message>& shown() const { return shown_; }
    const Message& last() const {
        if (shown_.empty()) {
            throw std::logic_error("no message was shown");
        }
        return shown_.back();
    }
    std::size_t unusedAnswers() const { return answers_.size(); }

private:
    static int enterAnswer(const Message& message) {
        if ((message.buttons & message.defaultButton) != 0) {
            return message.defaultButton;
        }
        // Without a default Enter presses the first button offered.
        for (int value : {button::ok, button::yes, button::no, button::retry, button::cancel}) {
            if ((message.buttons & value) != 0) {
                return value;
            }
        }
        throw std::logic_error("\"" + message.title + "\" offers no button");
    }

    std::vector<Message> shown_;
    std::deque<int> answers_;
};

} // namespace quillon::testing
