#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class IconLibrary;
class ProcedureList;
struct ProcedureItem;

// Shows the procedure list to the list view without copying it: one row per Sub and Function,
// five columns (procedure, member, scope, kind, declaration line). The rows stand in the order of
// the list until Sort puts them in another order, once.
class ProcedureListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kName, kMember, kScope, kKind, kLine, kColumnCount };

    explicit ProcedureListModel(const IconLibrary &icons, QObject *parent = nullptr);

    // Shows another list, or none, in its own order. The list stays the caller's and must outlive
    // its use here.
    void SetList(const ProcedureList *list);
    const ProcedureList *List() const { return mList; }

    // Puts the rows in order of one column's text, without regard to letter case (ties keep their
    // present order). Rows are not kept in order afterwards; selections follow their items.
    void Sort(int column, Qt::SortOrder order);
    // The row that shows the list's item number item, or -1.
    int RowOf(int item) const;
    // The list's item number shown in row.
    int ItemAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static QString ColumnText(const ProcedureItem &item, int column);

    const IconLibrary &mIcons;
    const ProcedureList *mList = nullptr;
    // Item number of each row, and row of each item; both empty while the list's own order holds.
    std::vector<int> mItemOfRow;
    std::vector<int> mRowOfItem;
};
