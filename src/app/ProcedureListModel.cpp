#include "app/ProcedureListModel.h"

#include "analysis/ProcedureList.h"
#include "app/IconLibrary.h"

#include <algorithm>

ProcedureListModel::ProcedureListModel(const IconLibrary &icons, QObject *parent)
    : QAbstractTableModel(parent), mIcons(icons)
{
}

void ProcedureListModel::SetList(const ProcedureList *list)
{
    beginResetModel();
    mList = list;
    mItemOfRow.clear();
    mRowOfItem.clear();
    endResetModel();
}

int ProcedureListModel::RowOf(int item) const
{
    if (!mList || item < 0 || item >= mList->Count())
        return -1;
    return mRowOfItem.empty() ? item : mRowOfItem[static_cast<std::size_t>(item)];
}

int ProcedureListModel::ItemAt(int row) const
{
    return mItemOfRow.empty() ? row : mItemOfRow[static_cast<std::size_t>(row)];
}

void ProcedureListModel::Sort(int column, Qt::SortOrder order)
{
    if (!mList || column < 0 || column >= kColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // The item of each persistent index, read in the old order.
    std::vector<int> beforeItems;
    beforeItems.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex &index : before)
        beforeItems.push_back(index.isValid() ? ItemAt(index.row()) : -1);

    std::vector<int> items(static_cast<std::size_t>(mList->Count()));
    for (int row = 0; row < mList->Count(); ++row)
        items[static_cast<std::size_t>(row)] = ItemAt(row);
    // The texts once, not once per comparison.
    std::vector<QString> keys(items.size());
    for (int item = 0; item < mList->Count(); ++item)
        keys[static_cast<std::size_t>(item)] = ColumnText(mList->At(item), column);
    const auto less = [&keys](int a, int b) {
        const QString &ka = keys[static_cast<std::size_t>(a)];
        const QString &kb = keys[static_cast<std::size_t>(b)];
        const int byCase = ka.compare(kb, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : ka < kb;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(items.begin(), items.end(), less);
    else
        std::stable_sort(items.begin(), items.end(), [&less](int a, int b) { return less(b, a); });

    mItemOfRow = std::move(items);
    mRowOfItem.assign(mItemOfRow.size(), 0);
    for (std::size_t row = 0; row < mItemOfRow.size(); ++row)
        mRowOfItem[static_cast<std::size_t>(mItemOfRow[row])] = static_cast<int>(row);

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int item = beforeItems[static_cast<std::size_t>(i)];
        after.append(item < 0 ? QModelIndex() : index(RowOf(item), before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ProcedureListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !mList ? 0 : mList->Count();
}

int ProcedureListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ProcedureListModel::data(const QModelIndex &index, int role) const
{
    if (!mList || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const ProcedureItem &item = mList->At(ItemAt(index.row()));
    if (role == Qt::DecorationRole && index.column() == kName)
        return mIcons.NodeIcon(ImageKeyFromName(item.kind));
    if (role != Qt::DisplayRole)
        return QVariant();
    return ColumnText(item, index.column());
}

QString ProcedureListModel::ColumnText(const ProcedureItem &item, int column)
{
    switch (column) {
    case kName:
        return item.name;
    case kMember:
        return item.member;
    case kScope:
        return item.scope;
    case kKind:
        return item.kind;
    case kLine:
        return item.line;
    default:
        return QString();
    }
}

QVariant ProcedureListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The fifth column, the declaration line, has no heading.
    static const QStringList headings = {QStringLiteral("プロシージャ"), QStringLiteral("モジュール"),
                                         QStringLiteral("スコープ"), QStringLiteral("種類"), QString()};
    return section >= 0 && section < headings.size() ? QVariant(headings.at(section)) : QVariant();
}
