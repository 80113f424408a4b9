#pragma once

#include "app/BrowseHistory.h"
#include "app/PartWidgets.h"
#include "project/ProjectTree.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class BusyState;
class QAction;
class QMenu;
class Commands;
class ProcedureListModel;
class ProjectTreeModel;
class QModelIndex;
class QPoint;
class QWidget;
class ShownProject;

// Where the user is in the tree and the procedure list: the selection, the browse history with
// back and forward, jumps, opening and closing every node, the Tree menu, the list's order, and
// what was open and selected across a reload or a failed load. Owns the commands that move
// around the tree.
// How far opening many nodes ("*", 全展開) has come, after a step.
struct ExpansionProgress {
    bool all = false;       // 全展開, not "*"
    bool stopped = false;   // the step stopped at the bound; another goes on
    int opened = 0;         // nodes this step showed
    qint64 openedInAll = 0; // nodes the steps from the same nodes have shown so far
    // The call levels below the procedures shown whole so far, of the levels the trees have (0
    // when the project has no call or caller trees).
    int levelsOpened = 0;
    int levels = 0;
};

class TreeNavigator final : public QObject {
    Q_OBJECT

public:
    // What the user had opened and selected, by key, so that the same project shown again (a
    // reload, a failed load) shows it where the keys still exist; and the browse history, whose
    // steps whose nodes are gone are dropped.
    struct ViewState {
        QStringList expanded; // parents before their children
        QString selected;
        BrowseHistory history;
    };

    TreeNavigator(const NavigatorWidgets &widgets, const Commands &commands, ProjectTreeModel &treeModel,
                  ProcedureListModel &listModel, const ShownProject &shown, const BusyState &busy, QWidget &window);

    // A new project is shown: no history, and the list in its own order.
    void Reset();
    NodeIndex SelectedNode() const;
    // Selects the node and scrolls to it, opening the branches above it (and showing the whole tree
    // again when it is narrowed and the node is out of sight).
    void SelectNode(NodeIndex node);
    // Selects the node as a step of the browse history (a jump, a click in the list, the graph).
    void GoToNode(NodeIndex node);
    void GoBack(bool back);
    // Selects the procedure that the selected call or caller node stands for.
    void JumpToTarget();
    // The most nodes one step of opening many shows: each "*" or 全展開 opens (and grows) at most
    // this many, so that no step holds the window for long; the next goes on.
    static constexpr int kMostOpenedAStep = 20000;
    // Opens every node that exists (growing none), a step at a time, or closes every node, keeping
    // the selected node in view.
    void ExpandAll(bool expand);
    // Opens the node's subtree, growing call nodes, a step at a time, as "*" does.
    void ExpandBelow(NodeIndex top);
    // Shows in the tree only the declarations nothing names and the branches above them, or the
    // whole tree again. A new tree is shown whole.
    void ShowUnusedDeclarationsOnly(bool on);
    // Opens each project's node and its files' folder, as a load leaves them.
    void ExpandProjectsAndFiles();
    // How to read the first line of the source in sight, which the history keeps for each step.
    void SetReadingLine(std::function<int()> line) { mReadingLine = std::move(line); }
    bool CanGoBack() const { return mHistory.CanGoBack(); }
    bool CanGoForward() const { return mHistory.CanGoForward(); }

    ViewState CaptureViewState() const;
    void RestoreViewState(const ViewState &state);

signals:
    // Something the enabled commands depend on has changed: the selection, the history.
    void StateChanged();
    // A node has been selected by the user while nothing runs: its source and key are shown.
    void NodeShown(NodeIndex node);
    // Back or forward has selected a node whose source was being read from that line.
    void SourceLineWanted(int line);
    // A step of "*" or 全展開 (all) has ended: how far the opening has come.
    void ExpansionShown(const ExpansionProgress &progress);
    // 全圧縮 has closed every node.
    void AllCollapsed();
    // The reason of a procedure under review was clicked in the list: the place it names is to be
    // shown (item: the list's item).
    void ReviewPlaceChosen(int item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens the subtrees of the nodes breadth first until the nodes shown would pass
    // kMostOpenedAStep; grow: call nodes grow on the way. True when it stopped before the end.
    bool ExpandStep(const std::vector<NodeIndex> &starts, bool grow);
    // The selected node and the line its source is read at.
    BrowseHistory::Place Here() const;
    // Selects the node and scrolls to it when the tree shows it; nothing otherwise.
    void SelectInSight(NodeIndex node);
    void ShowTreeMenu(const QPoint &viewportPos, bool atMouse);
    void OnNodeSelected(const QModelIndex &current);
    void OnProcedureChosen(const QModelIndex &current);
    void OnColumnClick(int column);
    // The heading's menu of metric columns, each checked when shown.
    void ShowListColumnsMenu(const QPoint &globalPos);

    NavigatorWidgets mWidgets;
    // The tree view, whose "*" key opens a subtree in steps.
    QWidget *mTreeWidget = nullptr;
    // The tree's viewport, whose context-menu events open the Tree menu.
    QWidget *mTreeViewport = nullptr;
    // The list's viewport, whose context-menu events open the list's menu.
    QWidget *mListViewport = nullptr;
    QAction *mUnusedDeclarations = nullptr;
    QMenu *mListColumnsMenu = nullptr;
    ProjectTreeModel &mTreeModel;
    ProcedureListModel &mListModel;
    const ShownProject &mShown;
    const BusyState &mBusy;
    // The last step of opening many: from where, what it opened and left, and the tree as it left
    // it, so that the next step from the same nodes goes on without walking what is open.
    struct Step {
        const ProjectTree *tree = nullptr;
        NodeIndex count = 0;
        std::vector<NodeIndex> starts;
        bool grow = false;
        int opened = 0;
        qint64 openedInAll = 0;
        int levelsOpened = 0;
        std::vector<NodeIndex> left;
    } mStep;
    // What the last step came to, for the message line.
    ExpansionProgress Progress(bool all, bool stopped) const;
    BrowseHistory mHistory;
    std::function<int()> mReadingLine;
    // The list's selection is being set to follow the tree's, not by the user.
    bool mListFollowsTree = false;
    // The procedure list's sort direction, flipped by every header click whichever the column.
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
};
