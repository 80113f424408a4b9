#include "app/ProjectTreeModel.h"

#include "app/IconLibrary.h"
#include "colour/SystemColours.h"

#include <QBrush>

ProjectTreeModel::ProjectTreeModel(const IconLibrary &icons, QObject *parent)
    : QAbstractItemModel(parent), mIcons(icons) {}

void ProjectTreeModel::SetTree(ProjectTree *tree) {
    beginResetModel();
    mTree = tree;
    mColours.Clear();
    endResetModel();
}

void ProjectTreeModel::SetTreeBackColor(WinColour back) {
    mColours.SetBack(back);
    emit ManyNodesChanged();
}

void ProjectTreeModel::SetTreeForeColor(WinColour text) {
    mColours.SetFore(text);
    emit ManyNodesChanged();
}

void ProjectTreeModel::SetLevelColors(int level, WinColour text, WinColour back) {
    mColours.SetLevel(level, text, back);
    emit ManyNodesChanged();
}

WinColour ProjectTreeModel::ForeColor(NodeIndex node) const {
    return mColours.Fore(mTree->Level(node)).value_or(mTree->ForeColor(node));
}

WinColour ProjectTreeModel::BackColor(NodeIndex node) const {
    return mColours.Back(mTree->Level(node)).value_or(mTree->BackColor(node));
}

void ProjectTreeModel::SetChecked(NodeIndex node, bool checked) {
    if (!mTree || !mTree->IsValid(node))
        return;
    // The state goes down to every descendant, never up: a parent keeps its tick whatever its
    // children show.
    mTree->SetSubtreeChecked(node, checked);
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    if (mTree->ChildCount(node) > 0)
        emit ManyNodesChanged();
    emit CheckChanged(node);
}

QModelIndex ProjectTreeModel::IndexOf(NodeIndex node) const {
    if (!mTree || !mTree->IsValid(node))
        return QModelIndex();
    return createIndex(mTree->Row(node), 0, static_cast<quintptr>(node));
}

NodeIndex ProjectTreeModel::NodeOf(const QModelIndex &index) const {
    if (!mTree || !index.isValid() || index.model() != this)
        return kNoNode;
    return static_cast<NodeIndex>(index.internalId());
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex &parent) const {
    if (!mTree || column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 && mTree->Count() > 0 ? IndexOf(mTree->Root()) : QModelIndex();
    const NodeIndex node = NodeOf(parent);
    if (parent.column() != 0 || row >= mTree->ChildCount(node))
        return QModelIndex();
    return createIndex(row, 0, static_cast<quintptr>(mTree->Children(node)[static_cast<std::size_t>(row)]));
}

QModelIndex ProjectTreeModel::parent(const QModelIndex &child) const {
    const NodeIndex node = NodeOf(child);
    if (node == kNoNode)
        return QModelIndex();
    return IndexOf(mTree->Parent(node));
}

int ProjectTreeModel::rowCount(const QModelIndex &parent) const {
    if (!mTree)
        return 0;
    if (!parent.isValid())
        return mTree->Count() > 0 ? 1 : 0;
    return parent.column() == 0 ? mTree->ChildCount(NodeOf(parent)) : 0;
}

int ProjectTreeModel::columnCount(const QModelIndex &) const {
    return 1;
}

bool ProjectTreeModel::hasChildren(const QModelIndex &parent) const {
    return rowCount(parent) > 0;
}

QVariant ProjectTreeModel::data(const QModelIndex &index, int role) const {
    const NodeIndex node = NodeOf(index);
    if (node == kNoNode)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return mTree->Text(node);
    case Qt::DecorationRole:
        return mIcons.NodeIcon(mTree->Image(node), mTree->SelectedImage(node));
    case Qt::CheckStateRole:
        return mTree->Checked(node) ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        return ColourData(node, role);
    default:
        return QVariant();
    }
}

QVariant ProjectTreeModel::ColourData(NodeIndex node, int role) const {
    const bool fore = role == Qt::ForegroundRole;
    const std::optional<WinColour> painted = fore ? mColours.Fore(mTree->Level(node)) : mColours.Back(mTree->Level(node));
    if (painted)
        return QBrush(ToQColor(*painted));
    // A node not yet coloured keeps its own colours; the system's window colours it starts with
    // are the view's own, so the view draws them.
    const WinColour own = fore ? mTree->ForeColor(node) : mTree->BackColor(node);
    if (own == (fore ? kSystemWindowText : kSystemWindow))
        return QVariant();
    return QBrush(ToQColor(own));
}

bool ProjectTreeModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    const NodeIndex node = NodeOf(index);
    if (node == kNoNode || role != Qt::CheckStateRole)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    if (checked != mTree->Checked(node))
        SetChecked(node, checked);
    return true;
}

Qt::ItemFlags ProjectTreeModel::flags(const QModelIndex &index) const {
    if (NodeOf(index) == kNoNode)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
