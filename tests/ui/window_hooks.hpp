// Lets a test act inside a modal window's own event loop, as a user would while the window is
// up: run code when a window of a given object name is shown or hidden, or just before it
// handles one of its timer events.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace quillon::testing {

class WindowHooks final : public QObject {
public:
    using Action = std::function<void(QWidget& window)>;

    WindowHooks() { qApp->installEventFilter(this); }
    ~WindowHooks() override { qApp->removeEventFilter(this); }

    void onShow(const QString& windowName, Action action) {
        add(QEvent::Show, windowName, std::move(action));
    }
    void onHide(const QString& windowName, Action action) {
        add(QEvent::Hide, windowName, std::move(action));
    }
    void beforeTimer(const QString& windowName, Action action) {
        add(QEvent::Timer, windowName, std::move(action));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto found = actions_.find(event->type());
        if (found == actions_.end() || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow()) {
            return false;
        }
        for (const auto& [name, action] : found->second) {
            if (widget->objectName() == name) {
                action(*widget);
            }
        }
        return false;
    }

private:
    void add(QEvent::Type type, const QString& windowName, Action action) {
        actions_[type].emplace_back(windowName, std::move(action));
    }

    std::map<QEvent::Type, std::vector<std::pair<QString, Action>>> actions_;
};

} // namespace quillon::testing
