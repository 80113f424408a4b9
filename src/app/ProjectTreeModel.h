#pragma once

#include "app/TreeColours.h"
#include "project/CallTreeLinks.h"
#include "project/ProjectTree.h"
#include "report/ReportColours.h"

#include <QAbstractItemModel>
#include <QHash>

#include <memory>
#include <vector>

class IconLibrary;

// Shows a ProjectTree to a tree view without copying it: an index carries its node's number, and
// every question of the view is answered from the tree in place. Nothing is walked when a tree is
// set, so a tree of a million nodes opens as fast as a small one. A tree whose call trees grow on
// demand gets a node's children when the view first opens it (fetchMore), or when Grow or
// FindNode asks.
class ProjectTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ProjectTreeModel(const IconLibrary &icons, QObject *parent = nullptr);

    // Shows another tree, or none, with boldNode (the startup project of a group) in bold. The tree
    // stays the caller's and must outlive its use here. growth: what its call nodes grow from, when
    // they grow on demand.
    void SetTree(ProjectTree *tree, NodeIndex boldNode = kNoNode, std::shared_ptr<const CallTreeLinks> growth = {});
    // Adds the node's call nodes when it can still get them, telling the views; true when it did.
    bool Grow(NodeIndex node);
    // How many children the node shows when it opens: those it has, or those it would grow.
    int ChildrenToShow(NodeIndex node) const;
    // The node with that key, growing the call nodes on the way to it (ProjectTree::Find when the
    // trees do not grow); kNoNode when there is none.
    NodeIndex FindNode(QStringView key);
    // While set, the nodes not grown yet say they have no children, so that opening every node
    // opens only what exists (QTreeView::expandAll opens what may have children, and would show
    // them open and empty).
    void SetGrowthHidden(bool hidden) { mGrowthHidden = hidden; }
    const CallTreeLinks *Growth() const { return mGrowth.get(); }
    ProjectTree *Tree() const { return mTree; }

    // Paints the tree in the four report colours: every node in the page colours, then the
    // project, the folders and the items (levels 0, 1 and 2) in their own. Costs the same on a
    // tree of any size. Until the first call the view draws the nodes in its own colours.
    void SetColours(const ReportColours &colours);
    // The colours a node shows, as Windows colour values (a system colour reference stays one);
    // the window's text and background colours while the tree is not painted.
    WinColour ForeColor(NodeIndex node) const;
    WinColour BackColor(NodeIndex node) const;

    // Nodes marked as missing ("(なし)" after the text, in italics, in black or white, whichever reads
    // better on the row) with a tooltip that says why: the members whose files could not be read.
    void SetGreyed(QHash<NodeIndex, QString> why) { mGreyed = std::move(why); }

    // Ticks or unticks the node and everything below it, as a click on its box does.
    void SetChecked(NodeIndex node, bool checked);
    // While locked (a report is being written from the tree) the boxes do not change.
    void SetChecksLocked(bool locked) { mChecksLocked = locked; }

    // Shows only the nodes (and the branches above them, each child in its place), or with an empty
    // list only the projects; ShowAll shows the whole tree again. Ticks still go down to nodes
    // out of sight.
    void ShowOnly(const std::vector<NodeIndex> &nodes);
    void ShowAll();
    bool ShowsOnlySome() const { return mOnly != nullptr; }

    // The node's index; invalid for a node out of sight while only some are shown.
    QModelIndex IndexOf(NodeIndex node) const;
    // The node of an index of this model; kNoNode for an invalid index.
    NodeIndex NodeOf(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The user ticked or unticked the node's box; the node's subtree has followed. Sent once per
    // click, however large the subtree.
    void CheckChanged(NodeIndex node);
    // The colours or ticks of any number of nodes have changed at once; views repaint what they
    // show rather than being told of every node.
    void ManyNodesChanged();

private:
    QVariant ColourData(NodeIndex node, int role) const;
    // Whether the node can get children it has not got yet, now.
    bool MayGrow(NodeIndex node) const;
    // The children shown of a node (kNoNode: the roots), while only some nodes are shown.
    const std::vector<NodeIndex> &OnlyChildren(NodeIndex node) const;

    // The nodes in sight while only some are: each shown parent's shown children in tree order,
    // and each shown node's row among them.
    struct ShownPart {
        QHash<NodeIndex, std::vector<NodeIndex>> children;
        QHash<NodeIndex, int> rows;
    };
    std::unique_ptr<ShownPart> mOnly;
    QHash<NodeIndex, QString> mGreyed;

    const IconLibrary &mIcons;
    ProjectTree *mTree = nullptr;
    std::shared_ptr<const CallTreeLinks> mGrowth;
    bool mGrowthHidden = false;
    NodeIndex mBoldNode = kNoNode;
    TreeColours mColours;
    bool mChecksLocked = false;
};
