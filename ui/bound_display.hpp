// SPDX-License-Identifier: GPL-3.0-or-later
// A display field: the text of a bound variable through its picture, not editable.
#pragma once

#include "ui/bound_control.hpp"

#include <QLabel>
#include <memory>

namespace quillon {

class BoundDisplay final : public QLabel, public BoundControl {
    Q_OBJECT
public:
    BoundDisplay(const QString& picture, QWidget* parent);

    void bind(std::unique_ptr<Binding> binding) override;
    void refresh() override;

    // The name a screen reader reads while the field shows something; while it shows nothing
    // it has no name, so the reader does not announce a line with nothing on it.
    void setNameWhileShowing(const QString& name);

private:
    void updateAccessibleName();

    QString picture_;
    QString nameWhileShowing_;
    std::unique_ptr<Binding> binding_;
};

} // namespace quillon
