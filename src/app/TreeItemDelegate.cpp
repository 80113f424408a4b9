/*
 * The standard delegate paints each item first, and items without a check indicator stop there.
 * For the others, the indicator's rectangle is painted again with the application palette for the
 * widget, using a state built from the item's check state.
 */
#include "app/TreeItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void TreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);

    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::HasCheckIndicator))
        return;
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The box again, over the one just drawn, in the desktop's colours.
    QStyleOptionViewItem box = item;
    box.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
    box.palette = QApplication::palette(widget);
    // Clearing selection and focus makes the box draw unhighlighted, and clearing the three check
    // flags leaves only the one the switch sets.
    box.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off |
                   QStyle::State_NoChange);
    switch (item.checkState) {
    case Qt::Unchecked:
        box.state |= QStyle::State_Off;
        break;
    case Qt::PartiallyChecked:
        box.state |= QStyle::State_NoChange;
        break;
    case Qt::Checked:
        box.state |= QStyle::State_On;
        break;
    }
    // The box's rectangle is filled with the base colour first, so nothing of the row's colours or
    // the box drawn earlier shows through.
    box.backgroundBrush = box.palette.base();
    painter->fillRect(box.rect, box.palette.base());
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}
