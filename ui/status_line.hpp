// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text at the foot of a window that says what the last command did ("The schedule
// was written to /home/ann/House.csv."), instead of a message box to be dismissed. A text wider
// than the line is shortened in its middle, where a path is least telling, and the whole of it
// is the line's tip and its accessible description.
#pragma once

#include <QLabel>

namespace quillon {

class StatusLine final : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent);

    // Shows `text` (empty: nothing).
    void say(const QString& text);
    // The whole text, as said.
    QString said() const { return said_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString said_;
};

} // namespace quillon
