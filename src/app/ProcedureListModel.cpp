#include "app/ProcedureListModel.h"

#include "analysis/ProcedureList.h"
#include "app/IconLibrary.h"
#include "base/TextMatch.h"

#include <algorithm>
#include <numeric>

ProcedureListModel::ProcedureListModel(const IconLibrary &icons, QObject *parent)
    : QAbstractTableModel(parent), mIcons(icons)
{
}

void ProcedureListModel::SetList(const ProcedureList *list)
{
    beginResetModel();
    mList = list;
    mOrder.clear();
    mFolded.clear();
    mFilter.clear();
    if (mList) {
        mOrder.resize(static_cast<std::size_t>(mList->Count()));
        std::iota(mOrder.begin(), mOrder.end(), 0);
    }
    ShowRows();
    endResetModel();
}

int ProcedureListModel::ItemCount() const
{
    return mList ? mList->Count() : 0;
}

bool ProcedureListModel::Shown(int item, const TextMatch &match)
{
    if (match.IsEmpty())
        return true;
    if (mFolded.empty()) {
        mFolded.reserve(static_cast<std::size_t>(mList->Count()));
        // Fields apart, so that a text never matches across two of them.
        for (const ProcedureItem &listed : mList->Items())
            mFolded.push_back(TextMatch::Fold(listed.name) + u'\x01' + TextMatch::Fold(listed.member) + u'\x01' +
                              TextMatch::Fold(listed.line));
    }
    return match.MatchesFolded(mFolded[static_cast<std::size_t>(item)]);
}

void ProcedureListModel::ShowRows()
{
    mItemOfRow.clear();
    mRowOfItem.assign(mOrder.size(), -1);
    const TextMatch match(mFilter);
    for (const int item : mOrder) {
        if (!Shown(item, match))
            continue;
        mRowOfItem[static_cast<std::size_t>(item)] = static_cast<int>(mItemOfRow.size());
        mItemOfRow.push_back(item);
    }
}

void ProcedureListModel::SetFilter(const QString &text)
{
    if (!mList || text == mFilter)
        return;
    beginResetModel();
    mFilter = text;
    ShowRows();
    endResetModel();
}

int ProcedureListModel::RowOf(int item) const
{
    if (!mList || item < 0 || item >= mList->Count())
        return -1;
    return mRowOfItem[static_cast<std::size_t>(item)];
}

int ProcedureListModel::ItemAt(int row) const
{
    return row >= 0 && row < ShownCount() ? mItemOfRow[static_cast<std::size_t>(row)] : -1;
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

    // The texts once, not once per comparison.
    std::vector<QString> keys(mOrder.size());
    for (int item = 0; item < mList->Count(); ++item)
        keys[static_cast<std::size_t>(item)] = ColumnText(mList->At(item), column);
    const auto less = [&keys](int a, int b) {
        const QString &ka = keys[static_cast<std::size_t>(a)];
        const QString &kb = keys[static_cast<std::size_t>(b)];
        const int byCase = ka.compare(kb, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : ka < kb;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(mOrder.begin(), mOrder.end(), less);
    else
        std::stable_sort(mOrder.begin(), mOrder.end(), [&less](int a, int b) { return less(b, a); });
    ShowRows();

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int item = beforeItems[static_cast<std::size_t>(i)];
        const int row = item < 0 ? -1 : RowOf(item);
        after.append(row < 0 ? QModelIndex() : index(row, before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ProcedureListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !mList ? 0 : ShownCount();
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
        // A declaration line can be megabytes long in a damaged file; the list shows its start.
        return item.line.size() <= kMostLineShown ? item.line : item.line.left(kMostLineShown) + u'…';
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
