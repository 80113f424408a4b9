#include "app/TreeNavigator.h"

#include "app/BusyState.h"
#include "app/Commands.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/ShownProject.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeView>
#include <QWidget>

#include <vector>

TreeNavigator::TreeNavigator(const NavigatorWidgets &widgets, const Commands &commands, ProjectTreeModel &treeModel,
                             ProcedureListModel &listModel, const ShownProject &shown, const BusyState &busy,
                             QWidget &window)
    : QObject(&window), mWidgets(widgets), mTreeModel(treeModel), mListModel(listModel), mShown(shown), mBusy(busy)
{
    connect(commands["actExpandAll"], &QAction::triggered, this, [this] { ExpandAll(true); });
    connect(commands["actCollapseAll"], &QAction::triggered, this, [this] { ExpandAll(false); });
    connect(commands["actJump"], &QAction::triggered, this, &TreeNavigator::JumpToTarget);
    connect(commands["actBack"], &QAction::triggered, this, [this] { GoBack(true); });
    connect(commands["actForward"], &QAction::triggered, this, [this] { GoBack(false); });
    mUnusedDeclarations = commands["actTreeUnusedDeclarations"];
    connect(mUnusedDeclarations, &QAction::triggered, this, &TreeNavigator::ShowUnusedDeclarationsOnly);

    QTreeView *tree = &mWidgets.tree;
    // The Tree menu on a right click (for the node under the mouse, which the click selects), on
    // the keyboard's menu key and on Shift+F10 (for the selected node).
    mTreeViewport = tree->viewport();
    mTreeViewport->installEventFilter(this);
    // Qt's own "*" opens the whole subtree at once: a call tree to its full depth can be millions
    // of nodes.
    mTreeWidget = tree;
    mTreeWidget->installEventFilter(this);
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), tree, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] { ShowTreeMenu(QPoint(), false); });
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TreeNavigator::OnNodeSelected);
    // A node opened out of sight (its branch closed) is not asked to fetch its children by the view:
    // it grows them here, so that it shows them when its branch opens.
    connect(tree, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { mTreeModel.Grow(mTreeModel.NodeOf(index)); });
    connect(&mTreeModel, &ProjectTreeModel::ManyNodesChanged, tree->viewport(), qOverload<>(&QWidget::update));
    // The list's own menu on a right click, for the procedure under the mouse, which the click chooses.
    mListViewport = mWidgets.list.viewport();
    mListViewport->installEventFilter(this);
    connect(mWidgets.list.header(), &QHeaderView::sectionClicked, this, &TreeNavigator::OnColumnClick);
    connect(mWidgets.list.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TreeNavigator::OnProcedureChosen);
    // A reason to review is a link: a click on it shows the place it names. Taken as the button
    // goes down, after the row's own procedure is shown: the list may scroll back to its first
    // column then, and the release would fall on another cell.
    connect(&mWidgets.list, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        if (QGuiApplication::mouseButtons() != Qt::LeftButton)
            return;
        const int item = mListModel.ItemAt(index.row());
        if (index.column() == ProcedureListModel::kReason && !mBusy.IsBusy() && mListModel.HasReviewPlace(item))
            emit ReviewPlaceChosen(item);
    });
    // A right click on the list's heading shows or hides each metric column.
    mListColumnsMenu = new QMenu(&mWidgets.list);
    mListColumnsMenu->setObjectName(QStringLiteral("mnuListColumns"));
    for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric) {
        QAction *action = mListColumnsMenu->addAction(QString());
        action->setObjectName(QStringLiteral("actListColumn%1").arg(metric));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this, metric](bool on) { mListModel.SetMetricShown(metric, on); });
    }
    // Every metric at once, rather than one right click each.
    mListColumnsMenu->addSeparator();
    for (const bool shown : {true, false}) {
        QAction *action = mListColumnsMenu->addAction(QString());
        action->setObjectName(shown ? QStringLiteral("actListColumnsAll") : QStringLiteral("actListColumnsNone"));
        connect(action, &QAction::triggered, this, [this, shown] {
            for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric)
                mListModel.SetMetricShown(metric, shown);
        });
    }
    connect(&mListModel, &ProcedureListModel::MetricShownChanged, this, [this](int column, bool shown) {
        mWidgets.list.setColumnHidden(column, !shown);
        if (shown)
            mWidgets.list.resizeColumnToContents(column);
    });
    QHeaderView *header = mWidgets.list.header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint &pos) { ShowListColumnsMenu(header->mapToGlobal(pos)); });
}

void TreeNavigator::ShowListColumnsMenu(const QPoint &globalPos)
{
    // Captions in the language installed now.
    const QList<QAction *> actions = mListColumnsMenu->actions();
    for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric) {
        QAction *action = actions.at(metric);
        action->setText(mListModel.headerData(ProcedureListModel::kFirstMetric + metric, Qt::Horizontal).toString());
        const QSignalBlocker quiet(action);
        action->setChecked(mListModel.MetricShown(metric));
    }
    mListColumnsMenu->findChild<QAction *>(QStringLiteral("actListColumnsAll"))->setText(tr("すべて表示"));
    mListColumnsMenu->findChild<QAction *>(QStringLiteral("actListColumnsNone"))->setText(tr("すべて隠す"));
    mListColumnsMenu->popup(globalPos);
}

void TreeNavigator::Reset()
{
    mHistory.Clear();
    // A new tree is shown whole.
    mUnusedDeclarations->setChecked(false);
    // A new list stands in its own order, not in the order of the last header click.
    mWidgets.list.header()->setSortIndicatorShown(false);
}

void TreeNavigator::ShowUnusedDeclarationsOnly(bool on)
{
    if (mBusy.IsBusy()) {
        mUnusedDeclarations->setChecked(mTreeModel.ShowsOnlySome());
        return;
    }
    mUnusedDeclarations->setChecked(on);
    const NodeIndex selected = SelectedNode();
    if (on) {
        mTreeModel.ShowOnly(mShown->unusedDeclarations);
        // What is left is short: the members and their unused declarations, all open.
        mWidgets.tree.expandAll();
    } else {
        mTreeModel.ShowAll();
        ExpandProjectsAndFiles();
    }
    if (selected != kNoNode)
        SelectInSight(selected);
    emit StateChanged();
}

NodeIndex TreeNavigator::SelectedNode() const
{
    return mTreeModel.NodeOf(mWidgets.tree.currentIndex());
}

void TreeNavigator::SelectNode(NodeIndex node)
{
    // A node the narrowed tree does not show widens it again.
    if (mTreeModel.ShowsOnlySome() && mShown->tree.IsValid(node) && !mTreeModel.IndexOf(node).isValid())
        ShowUnusedDeclarationsOnly(false);
    SelectInSight(node);
}

void TreeNavigator::SelectInSight(NodeIndex node)
{
    const QModelIndex index = mTreeModel.IndexOf(node);
    if (!index.isValid())
        return;
    mWidgets.tree.setCurrentIndex(index);
    mWidgets.tree.scrollTo(index);
}

BrowseHistory::Place TreeNavigator::Here() const
{
    const NodeIndex selected = SelectedNode();
    if (selected == kNoNode)
        return {};
    return {mShown->tree.Key(selected), mReadingLine ? mReadingLine() : 0};
}

void TreeNavigator::GoToNode(NodeIndex node)
{
    if (!mShown->tree.IsValid(node))
        return;
    mHistory.Go(Here(), {mShown->tree.Key(node), 0});
    SelectNode(node);
    emit StateChanged();
}

void TreeNavigator::GoBack(bool back)
{
    const BrowseHistory::Place place = back ? mHistory.Back(Here()) : mHistory.Forward(Here());
    const NodeIndex node = place.key.isEmpty() ? kNoNode : mTreeModel.FindNode(place.key);
    if (node != kNoNode) {
        SelectNode(node);
        if (place.line > 0)
            emit SourceLineWanted(place.line);
    }
    emit StateChanged();
}

void TreeNavigator::JumpToTarget()
{
    // The node a call or caller node stands for is its target. It is taken directly rather than
    // cut from the key after its last "@", so that a name ending in "@" (a Currency-typed
    // function) still finds its declaration.
    const ProjectTree &tree = mShown->tree;
    const NodeIndex selected = SelectedNode();
    if (selected == kNoNode || !tree.IsCallNode(selected))
        return;
    GoToNode(tree.Target(selected));
}

void TreeNavigator::ExpandAll(bool expand)
{
    const ProjectTree &tree = mShown->tree;
    if (tree.Count() == 0)
        return;
    const NodeIndex selected = SelectedNode();
    const NodeIndex keep = selected != kNoNode ? selected : tree.Root();
    QTreeView *view = &mWidgets.tree;
    // One layout for the whole tree instead of a repaint per node. Call trees that grow on demand
    // are opened as far as they have grown: growing them all could make millions of nodes.
    view->setUpdatesEnabled(false);
    bool stopped = false;
    if (expand) {
        // What exists, a step at a time like "*", growing nothing.
        const ChildRange roots = tree.Roots();
        stopped = ExpandStep(std::vector<NodeIndex>(roots.begin(), roots.end()), false);
        // Laid out again, so that the nodes not grown yet show that they can open.
        if (mTreeModel.Growth())
            view->doItemsLayout();
    } else {
        view->collapseAll();
        mStep = {};
    }
    view->setUpdatesEnabled(true);
    // Showing the kept node opens the branches above it again.
    SelectNode(keep);
    if (!expand)
        emit AllCollapsed();
    else if (stopped || mStep.openedInAll > mStep.opened)
        emit ExpansionShown(Progress(true, stopped));
    emit StateChanged();
}

void TreeNavigator::ExpandBelow(NodeIndex top)
{
    if (!mShown->tree.IsValid(top) || mBusy.IsBusy())
        return;
    const bool stopped = ExpandStep({top}, true);
    // What opens whole at one press needs no word; steps that went on say where they ended.
    if (stopped || mStep.openedInAll > mStep.opened)
        emit ExpansionShown(Progress(false, stopped));
}

ExpansionProgress TreeNavigator::Progress(bool all, bool stopped) const
{
    ExpansionProgress progress;
    progress.all = all;
    progress.stopped = stopped;
    progress.opened = mStep.opened;
    progress.openedInAll = mStep.openedInAll;
    if (const CallTreeLinks *links = mTreeModel.Growth()) {
        progress.levels = links->DepthLimit();
        progress.levelsOpened = stopped ? mStep.levelsOpened : progress.levels;
    }
    return progress;
}

bool TreeNavigator::ExpandStep(const std::vector<NodeIndex> &starts, bool grow)
{
    const ProjectTree &tree = mShown->tree;
    QTreeView *view = &mWidgets.tree;
    // Breadth first, so that a step that stops has opened the upper levels whole. The next step
    // from the same nodes goes on where it stopped, when nothing has grown meanwhile; otherwise it
    // walks what is open again, without counting it.
    bool goesOn = mStep.tree == &tree && mStep.count == tree.Count() && mStep.starts == starts && mStep.grow == grow &&
                  !mStep.left.empty();
    // A node closed meanwhile hides what was left below it: the walk starts again.
    for (std::size_t i = 0; goesOn && i < mStep.left.size(); ++i) {
        const NodeIndex parent = tree.Parent(mStep.left[i]);
        goesOn = parent == kNoNode || view->isExpanded(mTreeModel.IndexOf(parent));
    }
    std::vector<NodeIndex> queue = goesOn ? std::move(mStep.left) : starts;
    const qint64 openedBefore = goesOn ? mStep.openedInAll : 0;
    mStep = {};
    mTreeModel.SetGrowthHidden(!grow);
    bool stopped = false;
    bool laidOut = false;
    std::size_t at = 0;
    for (; at < queue.size(); ++at) {
        const NodeIndex node = queue[at];
        // Out of sight while the tree is narrowed: not opened.
        const QModelIndex index = mTreeModel.IndexOf(node);
        const int count = index.isValid() ? mTreeModel.ChildrenToShow(node) : 0;
        if (count == 0)
            continue;
        if (!view->isExpanded(index)) {
            if (mStep.opened + count > kMostOpenedAStep) {
                stopped = true;
                break;
            }
            mTreeModel.Grow(node);
            if (!laidOut) {
                // One layout for the whole step: with depth 0 Qt only opens the node and puts the
                // layout off, and every node opened after it is only noted until then.
                view->expandRecursively(index, 0);
                laidOut = true;
            } else {
                view->expand(index);
            }
            mStep.opened += count;
        }
        const ChildRange children = tree.Children(node);
        queue.insert(queue.end(), children.begin(), children.end());
    }
    mStep.openedInAll = openedBefore + mStep.opened;
    if (stopped) {
        // Breadth first: every call level down to the node it stopped at is shown whole; that
        // node's level is being opened.
        mStep.levelsOpened = tree.Depth(queue[at]);
        mStep.left.assign(queue.begin() + static_cast<std::ptrdiff_t>(at), queue.end());
    }
    mTreeModel.SetGrowthHidden(false);
    mStep.tree = &tree;
    mStep.count = tree.Count();
    mStep.starts = starts;
    mStep.grow = grow;
    return stopped;
}

void TreeNavigator::ExpandProjectsAndFiles()
{
    const LoadedProject &project = *mShown;
    for (const ProjectPart &part : project.projects) {
        mWidgets.tree.setExpanded(mTreeModel.IndexOf(part.root), true);
        mWidgets.tree.setExpanded(mTreeModel.IndexOf(project.tree.Find(part.keyPrefix + QStringLiteral("File"))), true);
    }
}

TreeNavigator::ViewState TreeNavigator::CaptureViewState() const
{
    // Breadth first, so that the upper branches are kept when a huge expansion is cut short.
    constexpr qsizetype kMostRemembered = 20000;
    ViewState state;
    const ProjectTree &tree = mShown->tree;
    if (tree.Count() == 0)
        return state;
    const QTreeView *view = &mWidgets.tree;
    std::vector<NodeIndex> open;
    for (const NodeIndex root : tree.Roots())
        open.push_back(root);
    for (std::size_t i = 0; i < open.size() && state.expanded.size() < kMostRemembered; ++i) {
        const NodeIndex node = open[i];
        if (!view->isExpanded(mTreeModel.IndexOf(node)))
            continue;
        state.expanded.append(tree.Key(node));
        open.insert(open.end(), tree.Children(node).begin(), tree.Children(node).end());
    }
    const NodeIndex selected = SelectedNode();
    if (selected != kNoNode)
        state.selected = tree.Key(selected);
    state.history = mHistory;
    return state;
}

void TreeNavigator::RestoreViewState(const ViewState &state)
{
    // Call nodes that were open are grown again on the way to them.
    for (const QString &key : state.expanded) {
        const NodeIndex node = mTreeModel.FindNode(key);
        if (node != kNoNode)
            mWidgets.tree.setExpanded(mTreeModel.IndexOf(node), true);
    }
    const NodeIndex selected = state.selected.isEmpty() ? kNoNode : mTreeModel.FindNode(state.selected);
    if (selected != kNoNode)
        SelectNode(selected);
    mHistory = state.history;
    // A reload keeps the steps whose nodes it still has (call nodes are grown on the way).
    mHistory.Keep([this](const QString &key) { return mTreeModel.FindNode(key) != kNoNode; });
    emit StateChanged();
}

void TreeNavigator::ShowTreeMenu(const QPoint &viewportPos, bool atMouse)
{
    QTreeView *view = &mWidgets.tree;
    QPoint pos = viewportPos;
    if (atMouse) {
        // The click that opens the menu selects the node under the mouse first.
        const QModelIndex under = view->indexAt(pos);
        if (under.isValid())
            view->setCurrentIndex(under);
    } else {
        const QRect current = view->visualRect(view->currentIndex());
        pos = current.isValid() ? current.center() : QPoint();
    }
    emit StateChanged();
    mWidgets.treeMenu.popup(view->viewport()->mapToGlobal(pos));
}

bool TreeNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == mTreeWidget &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Asterisk) {
        ExpandBelow(SelectedNode());
        return true;
    }
    // Compared, never followed: the controls may be going away before this part does.
    if (event->type() == QEvent::ContextMenu && watched == mTreeViewport) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        ShowTreeMenu(menu->pos(), menu->reason() == QContextMenuEvent::Mouse);
        return true;
    }
    if (event->type() == QEvent::ContextMenu && watched == mListViewport) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        const QModelIndex under = mWidgets.list.indexAt(menu->pos());
        if (!under.isValid())
            return true;
        mWidgets.list.setCurrentIndex(under);
        emit StateChanged();
        mWidgets.listMenu.popup(mListViewport->mapToGlobal(menu->pos()));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TreeNavigator::OnNodeSelected(const QModelIndex &current)
{
    const ProjectTree &tree = mShown->tree;
    const NodeIndex node = mTreeModel.NodeOf(current);
    // "ジャンプ" follows the selection.
    emit StateChanged();
    // While a load or a save runs, the list and the message line are theirs.
    if (mBusy.IsBusy() || node == kNoNode)
        return;
    emit NodeShown(node);
    // The row that the node stands for: its target (the node itself when it is no call node), in
    // the list shown (the procedures, or the unused declarations).
    const int row = mListModel.RowOf(mListModel.ItemOfNode(tree.Target(node)));
    QTreeView *list = &mWidgets.list;
    if (row < 0) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex listIndex = mListModel.index(row, 0);
    mListFollowsTree = true;
    list->setCurrentIndex(listIndex);
    mListFollowsTree = false;
    list->scrollTo(listIndex);
}

void TreeNavigator::OnProcedureChosen(const QModelIndex &current)
{
    // A procedure chosen in the list: its declaration in the tree, opened to it.
    if (mListFollowsTree || mBusy.IsBusy() || !current.isValid())
        return;
    const int item = mListModel.ItemAt(current.row());
    const NodeIndex node = item >= 0 ? mListModel.Item(item).node : kNoNode;
    if (node != kNoNode && node != SelectedNode())
        GoToNode(node);
}

void TreeNavigator::OnColumnClick(int column)
{
    // Every click flips the direction, whichever column it is on.
    mSortOrder = mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    mListModel.Sort(column, mSortOrder);
    QHeaderView *header = mWidgets.list.header();
    header->setSortIndicator(column, mSortOrder);
    header->setSortIndicatorShown(true);
    // The arrow takes room of its own: a column fitted to its heading alone would cut the heading.
    if (const int wanted = header->sectionSizeHint(column); header->sectionSize(column) < wanted)
        header->resizeSection(column, wanted);
}
