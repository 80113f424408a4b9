#include "app/ProcedureListModel.h"

#include "analysis/ProcedureList.h"
#include "app/IconLibrary.h"

ProcedureListModel::ProcedureListModel(const IconLibrary &icons, QObject *parent)
    : QAbstractTableModel(parent), mIcons(icons) {}

void ProcedureListModel::SetList(const ProcedureList *list) {
    beginResetModel();
    mList = list;
    endResetModel();
}

int ProcedureListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || !mList ? 0 : mList->Count();
}

int ProcedureListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ProcedureListModel::data(const QModelIndex &index, int role) const {
    if (!mList || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const ProcedureItem &item = mList->At(index.row());
    if (role == Qt::DecorationRole && index.column() == kName)
        return mIcons.NodeIcon(ImageKeyFromName(item.kind));
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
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
        return QVariant();
    }
}

QVariant ProcedureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The fifth column, the declaration line, has no heading.
    static const QStringList headings = {QStringLiteral("プロシージャ"), QStringLiteral("モジュール"),
                                         QStringLiteral("スコープ"), QStringLiteral("種類"), QString()};
    return section >= 0 && section < headings.size() ? QVariant(headings.at(section)) : QVariant();
}
