// SPDX-License-Identifier: GPL-3.0-or-later
// Combo boxes read by their names (see combo_access.hpp).
#include "ui/combo_access.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace quillon {
namespace {

// The line edit inside an editable box stays its child, where the reader types; the box still
// opens its list on the reader's request.
class NamedComboAccess final : public QAccessibleWidget {
public:
    explicit NamedComboAccess(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return box()->currentText();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }

    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction()) {
            box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && object->isWidgetType()) {
        return new NamedComboAccess(static_cast<QComboBox*>(static_cast<QWidget*>(object)));
    }
    return nullptr;
}

} // namespace

void readComboBoxesByTheirNames() {
    static const bool installed = [] {
        QAccessible::installFactory(namedComboFactory);
        return true;
    }();
    (void)installed;
}

} // namespace quillon
