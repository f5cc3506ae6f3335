// SPDX-License-Identifier: GPL-3.0-or-later
// A list box showing one text field per row of an in-memory list. The list itself stays
// where it lives; the box asks for its size and for the text of a row, and is told to read
// the list again after the list changed.
#pragma once

#include <QListView>
#include <functional>

namespace quillon {

// The rows are numbered from 1, as the in-memory lists are.
struct ListSource {
    std::function<int()> count;
    std::function<QString(int row)> text;
    // Any other role of a row (its font, background, tooltip, accessible text); none: only the
    // text is shown.
    std::function<QVariant(int row, int role)> role = {};
};

class ListModel;

class BoundList final : public QListView {
    Q_OBJECT
public:
    explicit BoundList(QWidget* parent);

    void setSource(ListSource source);
    // Reads the list again; the choice is cleared.
    void reload();

    // The row chosen, from 1; 0 when none is.
    int choice() const;
    // Chooses a row (0: none) without reporting a new selection: the program knows.
    void setChoice(int row);

    // While the list has the focus its current row is framed, whether or not it is chosen and
    // however the focus came: a reader who only scrolls sees at once where the keys move from.
    // Off by default, where the style's own marks are enough.
    void setCurrentRowFramed(bool framed);
    bool currentRowFramed() const { return currentRowFramed_; }

signals:
    // The user chose another row (a click or the arrow keys).
    void newSelection();

private:
    ListModel* model_;
    bool choosing_ = false;
    bool currentRowFramed_ = false;
};

} // namespace quillon
