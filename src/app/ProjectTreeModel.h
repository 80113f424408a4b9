#pragma once

#include "project/ProjectTree.h"

#include <QAbstractItemModel>

class IconLibrary;

// Shows a ProjectTree to a tree view without copying it: an index carries its node's number, and
// every question of the view is answered from the tree in place. Nothing is walked when a tree is
// set, so a tree of a million nodes opens as fast as a small one.
class ProjectTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ProjectTreeModel(const IconLibrary &icons, QObject *parent = nullptr);

    // Shows another tree, or none. The tree stays the caller's and must outlive its use here.
    void SetTree(ProjectTree *tree);
    ProjectTree *Tree() const { return mTree; }

    QModelIndex IndexOf(NodeIndex node) const;
    // The node of an index of this model; kNoNode for an invalid index.
    NodeIndex NodeOf(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The user ticked or unticked the node's box.
    void CheckChanged(NodeIndex node);

private:
    const IconLibrary &mIcons;
    ProjectTree *mTree = nullptr;
};
