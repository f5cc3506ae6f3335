// SPDX-License-Identifier: GPL-3.0-or-later
// A window built from its definition: its controls by use name, their bindings and
// placement, and the events the window's owner acts on. The owner connects to the signals;
// each names the control by its use name ("?CALCULATE").
//
// Events reported:
//   accepted       a button was chosen, after the text being typed elsewhere was taken (a
//                  refused text stops the button); a check box was chosen; an entry or combo
//                  box took typed text; a combo box took a choice
//   newSelection   a combo box choice, a list row or a tab picked by the user
//   focusReceived  the user moved into the control (Tab, Backtab, a click, a shortcut) or the
//                  program asked for it with select(); not the focus coming back when the
//                  window is activated again or a popup closes
//   alertKey       a key registered with alertKey() was pressed in the control
#pragma once

#include "ui/bindings.hpp"
#include "ui/dialog_units.hpp"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace quillon {

class BoundList;

// A control's place in dialog units of the window's font, from the window's client area.
struct UnitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const UnitRect&) const = default;
};

class WindowForm final : public QObject {
    Q_OBJECT
public:
    // The form lives as long as `host`, the widget its controls are built on.
    WindowForm(QWidget& host, const DialogUnits& units);

    QWidget& host() const { return host_; }
    const DialogUnits& units() const { return units_; }

    // The control with this use name; nullptr when the window has none.
    QWidget* control(const QString& useName) const;
    template <typename Widget> Widget* control(const QString& useName) const {
        return qobject_cast<Widget*>(control(useName));
    }
    BoundList* list(const QString& useName) const;

    // Binds an entry, display or combo box to its variable and shows it. Binding another kind
    // of control is a programming error.
    void bind(const QString& useName, std::unique_ptr<Binding> binding);

    // Every bound control shows its variable again, except the one the user is typing into.
    void refresh();

    // Moves the focus to the control; reported as focusReceived like a user's move.
    void select(const QString& useName);

    // Brings the tab to the front of its sheet, without reporting a new selection.
    void selectTab(const QString& tabUseName);

    void place(const QString& useName, UnitRect where);
    UnitRect placement(const QString& useName) const;

    // The key, pressed in the control, is reported as alertKey instead of being handled.
    void alertKey(const QString& useName, int key);

    // For the builder: registers a control made from a definition row and places it.
    void addControl(const QString& useName, QWidget* widget, UnitRect where);
    // For the builder: the Tab order of the definition, over the controls that take focus.
    void setTabOrderOfDefinition();

signals:
    void accepted(const QString& useName);
    void newSelection(const QString& useName);
    void focusReceived(const QString& useName);
    void alertKeyPressed(const QString& useName, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QString useName;
        QWidget* widget;
        UnitRect where;
        std::vector<int> alertKeys;
    };

    Control* find(const QString& useName);
    const Control* find(const QString& useName) const;
    const Control* find(const QObject* widget) const;
    void connectEvents(const Control& control);
    void applyPlacement(const Control& control);
    void placeControlsOnTabs();

    QWidget& host_;
    DialogUnits units_;
    std::vector<Control> controls_; // in the order of the definition
    QHash<QString, std::size_t> byName_;
    QHash<const QObject*, std::size_t> byWidget_;
    QPointer<QWidget> requestedFocus_;
    bool selectingTab_ = false;
};

} // namespace quillon
