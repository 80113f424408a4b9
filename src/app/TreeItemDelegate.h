#pragma once

#include <QStyledItemDelegate>

// Draws the project tree's nodes as usual, in the colours the model gives them, but their check
// boxes in the desktop's own colours (its base colour for the box, its text colour for the tick):
// on a dark blue project row or a black page a box drawn in the node's colours would show a white
// tick on a white box, or nothing at all.
class TreeItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
