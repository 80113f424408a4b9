#pragma once

#include "app/BrowseHistory.h"
#include "project/ProjectTree.h"

#include <QObject>
#include <QStringList>

class BusyState;
class QAction;
class Commands;
class ProcedureListModel;
class ProjectTreeModel;
class QModelIndex;
class QPoint;
class ReportWindowUi;
class QWidget;
struct ShownProject;

// Where the user is in the tree and the procedure list: the selection, the browse history with
// back and forward, jumps, opening and closing every node, the Tree menu, the list's order, and
// what was open and selected across a reload or a failed load. Owns the commands that move
// around the tree.
class TreeNavigator final : public QObject {
    Q_OBJECT

public:
    // What the user had opened and selected, by key, so that the same project shown again (a
    // reload, a failed load) shows it where the keys still exist; and the browse history, which
    // holds only for the very tree it was made in.
    struct ViewState {
        QStringList expanded; // parents before their children
        QString selected;
        BrowseHistory history;
    };

    TreeNavigator(ReportWindowUi &ui, const Commands &commands, ProjectTreeModel &treeModel,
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
    // Opens (or closes) every node at once, keeping the selected node in view.
    void ExpandAll(bool expand);
    // Shows in the tree only the declarations nothing names and the branches above them, or the
    // whole tree again. A new tree is shown whole.
    void ShowUnusedDeclarationsOnly(bool on);
    // Opens each project's node and its files' folder, as a load leaves them.
    void ExpandProjectsAndFiles();
    bool CanGoBack() const { return mHistory.CanGoBack(); }
    bool CanGoForward() const { return mHistory.CanGoForward(); }

    ViewState CaptureViewState() const;
    void RestoreViewState(const ViewState &state);

signals:
    // Something the enabled commands depend on has changed: the selection, the history.
    void StateChanged();
    // A node has been selected by the user while nothing runs: its source and key are shown.
    void NodeShown(NodeIndex node);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Selects the node and scrolls to it when the tree shows it; nothing otherwise.
    void SelectInSight(NodeIndex node);
    void ShowTreeMenu(const QPoint &viewportPos, bool atMouse);
    void OnNodeSelected(const QModelIndex &current);
    void OnProcedureChosen(const QModelIndex &current);
    void OnColumnClick(int column);

    ReportWindowUi &mUi;
    // The tree's viewport, whose context-menu events open the Tree menu.
    QWidget *mTreeViewport = nullptr;
    // The list's viewport, whose context-menu events open the list's menu.
    QWidget *mListViewport = nullptr;
    QAction *mUnusedDeclarations = nullptr;
    ProjectTreeModel &mTreeModel;
    ProcedureListModel &mListModel;
    const ShownProject &mShown;
    const BusyState &mBusy;
    BrowseHistory mHistory;
    // The list's selection is being set to follow the tree's, not by the user.
    bool mListFollowsTree = false;
    // The procedure list's sort direction, flipped by every header click whichever the column.
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
};
