// SPDX-License-Identifier: GPL-3.0-or-later
// Built windows: controls by use name, bindings, placement in dialog units and the events
// reported to the window's owner.
#include "ui/window_form.hpp"

#include "ui/bound_combo.hpp"
#include "ui/bound_control.hpp"
#include "ui/bound_display.hpp"
#include "ui/bound_entry.hpp"
#include "ui/bound_list.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cassert>
#include <cmath>

namespace quillon {

// Holds a window's controls in definition order and reports what happens in them through its own
// signals, each carrying the use name. addControl() enters a widget in two indexes, by name and by
// address, then filters its events, connects its signals and places it. Focus and key events
// arrive in eventFilter(), which finds the control by address. Two members tell program actions
// from the user's: requestedFocus_ marks a focus move made by select(), and selectingTab_ silences
// a tab change made by selectTab(). Controls on tabs are placed again whenever a sheet or its page
// stack moves or resizes.
WindowForm::WindowForm(QWidget& host, const DialogUnits& units)
    : QObject(&host), host_(host), units_(units) {}

QWidget* WindowForm::control(const QString& useName) const {
    const Control* found = find(useName);
    return found != nullptr ? found->widget : nullptr;
}

BoundList* WindowForm::list(const QString& useName) const {
    return control<BoundList>(useName);
}

void WindowForm::bind(const QString& useName, std::unique_ptr<Binding> binding) {
    // An unknown name also ends up null here; the binding is then destroyed on return.
    auto* bound = dynamic_cast<BoundControl*>(control(useName));
    assert(bound != nullptr && "only entries, displays and combo boxes take a binding");
    if (bound != nullptr) {
        bound->bind(std::move(binding));
    }
}

void WindowForm::refresh() {
    for (const Control& c : controls_) {
        if (auto* bound = dynamic_cast<BoundControl*>(c.widget)) {
            // The control being typed into is not singled out here; leaving its text alone is up
            // to its own refresh().
            bound->refresh();
        }
    }
}

void WindowForm::select(const QString& useName) {
    QWidget* widget = control(useName);
    if (widget == nullptr) {
        return;
    }
    // Setting the focus on a widget that already has it sends no FocusIn, so the report is made
    // directly.
    if (widget->hasFocus()) {
        emit focusReceived(useName);
        return;
    }
    // Must be set before setFocus(), which can deliver FocusIn to eventFilter() before it returns.
    requestedFocus_ = widget;
    widget->setFocus(Qt::OtherFocusReason);
}

void WindowForm::selectTab(const QString& tabUseName) {
    QWidget* page = control(tabUseName);
    if (page == nullptr) {
        return;
    }
    // The page's direct parent is the sheet's internal stack, so the walk goes up to the nearest
    // tab widget.
    for (QWidget* up = page->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* sheet = qobject_cast<QTabWidget*>(up)) {
            // currentChanged is emitted inside setCurrentWidget(), so the flag needs to be up only
            // around that call.
            selectingTab_ = true;
            sheet->setCurrentWidget(page);
            selectingTab_ = false;
            return;
        }
    }
}

void WindowForm::place(const QString& useName, UnitRect where) {
    Control* c = find(useName);
    if (c == nullptr) {
        return;
    }
    c->where = where;
    applyPlacement(*c);
    if (qobject_cast<QTabWidget*>(c->widget) != nullptr) {
        // Controls on the pages keep window coordinates, so their position within the page changes
        // when the sheet moves.
        placeControlsOnTabs();
    }
}

UnitRect WindowForm::placement(const QString& useName) const {
    const Control* c = find(useName);
    // An unknown name gives an all-zero rectangle, the same as a control placed that way.
    return c != nullptr ? c->where : UnitRect{};
}

void WindowForm::alertKey(const QString& useName, int key) {
    if (Control* c = find(useName)) {
        c->alertKeys.push_back(key);
    }
}

void WindowForm::addControl(const QString& useName, QWidget* widget, UnitRect where) {
    widget->setObjectName(useName);
    // The size before push_back() is the new control's index. Indexes stay valid when the vector
    // grows, pointers would not. A repeated name finds the control added last.
    byName_.insert(useName, controls_.size());
    byWidget_.insert(widget, controls_.size());
    controls_.push_back(Control{useName, widget, where, {}});
    widget->installEventFilter(this);
    connectEvents(controls_.back());
    applyPlacement(controls_.back());
}

void WindowForm::setTabOrderOfDefinition() {
    QWidget* previous = nullptr;
    for (const Control& c : controls_) {
        if (c.widget->focusPolicy() == Qt::NoFocus || c.widget->isWindow()) {
            continue;
        }
        // Linking neighbours in pairs builds the whole chain: A to B, then B to C. Skipped
        // controls leave no gap, as `previous` stays on the last one that takes focus.
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, c.widget);
        }
        previous = c.widget;
    }
}

void WindowForm::connectEvents(const Control& control) {
    // The lambdas below capture this copy, because the Control itself may move when controls_
    // grows.
    const QString name = control.useName;
    QWidget* widget = control.widget;
    // The order of the tests matters for check boxes: QCheckBox is a QAbstractButton too, and in
    // the button branch a refused text would suppress its report.
    if (auto* entry = qobject_cast<BoundEntry*>(widget)) {
        connect(entry, &BoundEntry::accepted, this, [this, name] { emit accepted(name); });
    } else if (auto* combo = qobject_cast<BoundCombo*>(widget)) {
        connect(combo, &BoundCombo::accepted, this, [this, name] { emit accepted(name); });
        connect(combo, &BoundCombo::newSelection, this, [this, name] { emit newSelection(name); });
    } else if (auto* list = qobject_cast<BoundList*>(widget)) {
        connect(list, &BoundList::newSelection, this, [this, name] { emit newSelection(name); });
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // The box has changed already; what was typed elsewhere is taken, whatever comes of it.
        connect(box, &QCheckBox::clicked, this, [this, name] {
            acceptPendingEdit(&host_);
            emit accepted(name);
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A click on a button that takes no focus leaves the entry being edited focused: its
        // text is taken first, and a refused text stops the command.
        connect(button, &QAbstractButton::clicked, this, [this, name] {
            if (acceptPendingEdit(&host_)) {
                emit accepted(name);
            }
        });
    } else if (auto* sheet = qobject_cast<QTabWidget*>(widget)) {
        connect(sheet, &QTabWidget::currentChanged, this, [this, name] {
            if (!selectingTab_) {
                emit newSelection(name);
            }
        });
        // The pages' place in the window is known once the sheet has laid them out.
        if (auto* stack = sheet->findChild<QStackedWidget*>()) {
            // The stack is watched but not registered, so find() gives null for it and only its
            // Move and Resize events have an effect.
            stack->installEventFilter(this);
        }
    }
}

void WindowForm::applyPlacement(const Control& control) {
    QWidget* widget = control.widget;
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr || widget->isWindow() || qobject_cast<QStackedWidget*>(parent)) {
        return; // tab pages are placed by their sheet
    }
    const UnitRect& u = control.where;
    // Rows count from the window's corner, setGeometry() from the parent's: a control due at 100
    // pixels on a page that starts at 12 is set to 88.
    const QPoint origin = parent == &host_ ? QPoint() : parent->mapTo(&host_, QPoint());
    widget->setGeometry(units_.toPixelsX(u.x) - origin.x(), units_.toPixelsY(u.y) - origin.y(),
                        units_.toPixelsX(u.width), units_.toPixelsY(u.height));
}

void WindowForm::placeControlsOnTabs() {
    for (const Control& c : controls_) {
        // Tab pages pass this test too, but applyPlacement() returns early for them.
        if (c.widget->parentWidget() != &host_) {
            applyPlacement(c);
        }
    }
}

bool WindowForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Control* c = find(watched);
        if (c == nullptr) {
            break;
        }
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The reason is compared as well, so a pending request does not turn some other kind of
        // focus change into a requested one.
        const bool requested = requestedFocus_ == c->widget && reason == Qt::OtherFocusReason;
        // Cleared by the first focus change to any registered control, so a request cannot be
        // matched to a later one.
        requestedFocus_ = nullptr;
        if (requested || isUserFocusReason(reason)) {
            emit focusReceived(c->useName);
        }
        break;
    }
    case QEvent::KeyPress: {
        const Control* c = find(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only the key code counts: the same key with Shift or Ctrl held is reported too.
        if (c != nullptr &&
            std::find(c->alertKeys.begin(), c->alertKeys.end(), key) != c->alertKeys.end()) {
            emit alertKeyPressed(c->useName, key);
            // Returning true ends the event here, so the control does not see the key.
            return true;
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        // Both are watched because a sheet lays out its stack only while handling its own resize;
        // the stack's event then brings the final position.
        if (qobject_cast<QStackedWidget*>(watched) != nullptr ||
            qobject_cast<QTabWidget*>(watched) != nullptr) {
            placeControlsOnTabs();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

WindowForm::Control* WindowForm::find(const QString& useName) {
    const auto it = byName_.constFind(useName);
    // The pointer is good only until the next addControl(), which may reallocate the vector.
    return it == byName_.constEnd() ? nullptr : &controls_[*it];
}

const WindowForm::Control* WindowForm::find(const QString& useName) const {
    const auto it = byName_.constFind(useName);
    return it == byName_.constEnd() ? nullptr : &controls_[*it];
}

const WindowForm::Control* WindowForm::find(const QObject* widget) const {
    const auto it = byWidget_.constFind(widget);
    return it == byWidget_.constEnd() ? nullptr : &controls_[*it];
}

} // namespace quillon
