// SPDX-License-Identifier: GPL-3.0-or-later
// List boxes over in-memory lists.
#include "ui/bound_list.hpp"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStyledItemDelegate>

namespace quillon {

class ListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setSource(ListSource source) {
        beginResetModel();
        source_ = std::move(source);
        endResetModel();
    }
    void reload() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !source_.count ? 0 : source_.count();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return source_.text ? QVariant(source_.text(index.row() + 1)) : QVariant();
        }
        return source_.role ? source_.role(index.row() + 1, role) : QVariant();
    }

private:
    ListSource source_;
};

namespace {

// Rows are indented by two characters of the list's font.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const auto* list = qobject_cast<const BoundList*>(item.widget);
        const bool framed = list != nullptr && list->currentRowFramed() && list->hasFocus() &&
                            list->currentIndex() == index;
        if (framed) {
            // One frame, ours: the style's own would stand inside it, or only after a key.
            item.state &= ~QStyle::State_HasFocus;
        }
        const QString text = item.text;
        // The row's background and selection band keep the full width; only the text moves.
        item.text.clear();
        QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(item.rect.adjusted(indentOf(item), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        if (framed) {
            // In the text's own colour, as legible against the row as the text is.
            painter->setPen(QPen(painter->pen().color(), 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(item.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(option), 0);
    }

private:
    static int indentOf(const QStyleOptionViewItem& option) {
        return 2 * QFontMetrics(option.font).averageCharWidth();
    }
};

} // namespace

BoundList::BoundList(QWidget* parent) : QListView(parent), model_(new ListModel(this)) {
    setModel(model_);
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // The user's choice changes the selection; the focus arriving in the list only moves
    // the current row, which is no choice.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!choosing_ && choice() != 0) {
            emit newSelection();
        }
    });
}

void BoundList::setSource(ListSource source) {
    model_->setSource(std::move(source));
}

void BoundList::setCurrentRowFramed(bool framed) {
    currentRowFramed_ = framed;
    viewport()->update();
}

void BoundList::reload() {
    model_->reload();
}

int BoundList::choice() const {
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? 0 : chosen.front().row() + 1;
}

void BoundList::setChoice(int row) {
    choosing_ = true;
    if (row >= 1 && row <= model_->rowCount(QModelIndex())) {
        const QModelIndex index = model_->index(row - 1);
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    choosing_ = false;
}

} // namespace quillon
