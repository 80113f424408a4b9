#include "app/frmReport.h"

#include "app/CommandState.h"
#include "app/IconLibrary.h"
#include "app/ProcedureListModel.h"
#include "app/ProgressThrottle.h"
#include "app/ProjectTreeModel.h"
#include "app/ReportLayout.h"
#include "app/ViewPanel.h"
#include "app/frmProblems.h"
#include "colour/ColourLabel.h"
#include "colour/ReportColourChooser.h"
#include "colour/SystemColours.h"
#include "colour/frmColor.h"
#include "project/ProjectReader.h"
#include "report/HtmlReport.h"
#include "report/ReportSource.h"
#include "report/TextReport.h"
#include "services/ApplicationInfo.h"
#include "services/PathTools.h"
#include "services/PromptBox.h"
#include "services/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtConcurrent>

#include <algorithm>
#include <vector>

namespace {

// The seven view switches: View item, setting key (also the panel's key), menu caption, panel
// text, and the default when nothing is stored.
struct ViewSwitchInfo {
    int item;
    const char *key;
    const char *caption;
    const char *panelText;
    bool fallback;
};

const std::array<ViewSwitchInfo, 7> kViewSwitches = {{
    {frmReport::kConst, "Const", "定数(&C)", "定数", true},
    {frmReport::kApi, "Api", "API(&A)", "API", true},
    {frmReport::kType, "Type", "定義型(&T)", "型", true},
    {frmReport::kEnum, "Enum", "列挙型(&E)", "列挙", true},
    {frmReport::kDim, "Dim", "変数(&D)", "変数", true},
    {frmReport::kCall, "Call", "呼出ツリー作成", "呼出", true},
    {frmReport::kRev, "Rev", "逆引きツリー作成", "逆引", false},
}};

// The colour strip: caption and the colour each swatch has until the settings say otherwise.
struct ColourSwatchInfo {
    const char *caption;
    WinColour fallback;
};

const std::array<ColourSwatchInfo, 4> kColourSwatches = {{
    {"ページ", 0x00FFFFFFu},
    {"プロジェクト", 0x00FF0000u},
    {"フォルダ", 0x00C00000u},
    {"モジュール", 0x00FFFF00u},
}};

const QString kBusyQuestion = QStringLiteral("処理中です。中止しますか？");
const QString kLoadingText = QStringLiteral("プロジェクト読込中...");
const QString kLoadedText = QStringLiteral("プロジェクト読込完了");
const QString kLoadCancelledText = QStringLiteral("プロジェクト読込は中止されました");
// Followed by the node's number, "/", the node count and the node's key in brackets.
const QString kTreeProgressText = QStringLiteral("ツリー作成中...   ");
const QString kProblemCountText = QStringLiteral("問題 %1件");

// The window's sizes are given in twips (1/1440 inch), as the screen's resolution turns them into
// pixels.
int Twips(const QWidget *widget, int twips)
{
    return qRound(twips * widget->logicalDpiY() / 1440.0);
}

QString ColourKey(int index)
{
    return QStringLiteral("Color%1").arg(index);
}

} // namespace

frmReport::frmReport(PromptBox &prompts, const QString &settingsFile, QWidget *parent)
    : QMainWindow(parent), mPrompts(prompts), mIcons(std::make_unique<IconLibrary>()),
      mSettings(std::make_unique<SettingsStore>(settingsFile)), mProject(std::make_unique<LoadedProject>())
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowIcon(mIcons->WindowIcon());
    // The toolbar and the bars are the window's own, not movable: no toolbar menu on a right click.
    setContextMenuPolicy(Qt::NoContextMenu);
    mTreeModel = new ProjectTreeModel(*mIcons, this);
    mListModel = new ProcedureListModel(*mIcons, this);
    mTreeModel->SetTree(&mProject->tree);
    mListModel->SetList(&mProject->procedures);

    CreateMenus();
    CreateClientArea();
    resize(Twips(this, 8415), Twips(this, 6435) + menuBar()->sizeHint().height());
    mColorPicker = new frmColor(this);
    RestoreSettings();
    // The chooser watches the labels for clicks and repaints what a new colour paints.
    mColours =
        new ReportColourChooser({lblColor[0], lblColor[1], lblColor[2], lblColor[3]}, *mColorPicker, *this, this);
    // Watched after the chooser, so first: a disabled label still shows its clicks to watchers.
    for (QLabel *label : lblColor)
        label->installEventFilter(this);
    mProblems = new frmProblems(this);
    connect(&mLoadWatcher, &QFutureWatcherBase::finished, this,
            [this] { FinishLoad(mLoadWatcher.future().takeResult()); });

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &frmReport::NoteSessionEnding);
}

frmReport::~frmReport()
{
    // A running load reads nothing of the window's, but reports to it: it stops first.
    if (mLoadWatcher.isRunning()) {
        mStop = true;
        mLoadWatcher.waitForFinished();
    }
    // The models must not outlive the project they show.
    mTreeModel->SetTree(nullptr);
    mListModel->SetList(nullptr);
}

void frmReport::CreateMenus()
{
    const auto fill = [this](QMenu *menu, const QStringList &captions, auto &items, auto handler) {
        for (int i = 0; i < captions.size(); ++i) {
            QAction *item =
                captions.at(i) == QLatin1String("-") ? menu->addSeparator() : menu->addAction(captions.at(i));
            items[static_cast<std::size_t>(i)] = item;
            if (!item->isSeparator())
                connect(item, &QAction::triggered, this, [this, handler, i] { (this->*handler)(i); });
        }
    };

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    fill(mnuFile,
         {QStringLiteral("開く(&O)"), QStringLiteral("-"), QStringLiteral("テキスト保存(&S)"),
          QStringLiteral("HTML保存"), QStringLiteral("-"), QString(), QString(), QString(), QString(), QString(),
          QStringLiteral("-"), QStringLiteral("再読込(&R)"), QStringLiteral("-"), QStringLiteral("終了(&Q)")},
         mnuF, &frmReport::OnFileItem);
    mnuF[kOpen]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuF[kSaveText]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    mnuTree = menuBar()->addMenu(QStringLiteral("ツリー(&T)"));
    fill(mnuTree,
         {QStringLiteral("全展開(&E)"), QStringLiteral("全圧縮(&C)"), QStringLiteral("-"), QStringLiteral("ジャンプ")},
         mnuT, &frmReport::OnTreeItem);

    mnuView = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    QStringList viewCaptions(8, QStringLiteral("-"));
    for (const ViewSwitchInfo &view : kViewSwitches)
        viewCaptions[view.item] = QString::fromUtf8(view.caption);
    fill(mnuView, viewCaptions, mnuV, &frmReport::OnViewItem);
    for (const ViewSwitchInfo &view : kViewSwitches)
        mnuV[static_cast<std::size_t>(view.item)]->setCheckable(true);

    mnuHelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    fill(mnuHelp, {QStringLiteral("バージョン情報(&A)")}, mnuH, &frmReport::OnHelpItem);

    // The enabled states are fresh whenever a menu drops down; the Help menu has nothing to refresh.
    for (QMenu *menu : {mnuFile, mnuTree, mnuView})
        connect(menu, &QMenu::aboutToShow, this, &frmReport::UpdateCommandState);
}

void frmReport::CreateClientArea()
{
    mClient = new QWidget(this);
    setCentralWidget(mClient);
    mClient->installEventFilter(this);

    // The window's own background shows where no control covers it (SetWindowBackColor).
    mBackdrop = new QWidget(mClient);
    mBackdrop->setAutoFillBackground(true);

    cmdCancel = new QPushButton(QStringLiteral("Command1"), mClient);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdCancel->setGeometry(Twips(this, 6450), Twips(this, 2625), Twips(this, 1300), Twips(this, 315));
    connect(cmdCancel, &QPushButton::clicked, this, &frmReport::OnCancelClicked);
    // The cancel button answers Esc wherever the focus is, though it is out of sight.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);

    lsvFuncs = new QTreeView(mClient);
    lsvFuncs->setObjectName(QStringLiteral("lsvFuncs"));
    lsvFuncs->setRootIsDecorated(false);
    lsvFuncs->setUniformRowHeights(true);
    lsvFuncs->setAllColumnsShowFocus(true);
    lsvFuncs->setIconSize(QSize(16, 16));
    lsvFuncs->setModel(mListModel);
    lsvFuncs->header()->setStretchLastSection(false);
    for (int column = 0; column < ProcedureListModel::kColumnCount; ++column)
        lsvFuncs->header()->resizeSection(column, Twips(this, 1440));
    // A header click sorts the list once; the list does not keep itself sorted.
    lsvFuncs->header()->setSectionsClickable(true);
    connect(lsvFuncs->header(), &QHeaderView::sectionClicked, this, &frmReport::OnColumnClick);

    trvReport = new QTreeView(mClient);
    trvReport->setObjectName(QStringLiteral("trvReport"));
    trvReport->setHeaderHidden(true);
    trvReport->setUniformRowHeights(true);
    trvReport->setIconSize(QSize(16, 16));
    trvReport->setModel(mTreeModel);
    trvReport->viewport()->installEventFilter(this);
    connect(trvReport, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { mProject->tree.SetExpanded(mTreeModel->NodeOf(index), true); });
    connect(trvReport, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { mProject->tree.SetExpanded(mTreeModel->NodeOf(index), false); });
    connect(trvReport->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmReport::OnNodeSelected);
    // A tick has gone down the whole subtree by now: the command state is recomputed once.
    connect(mTreeModel, &ProjectTreeModel::CheckChanged, this, &frmReport::UpdateCommandState);
    connect(mTreeModel, &ProjectTreeModel::ManyNodesChanged, trvReport->viewport(), qOverload<>(&QWidget::update));

    stbReport = new QStatusBar(mClient);
    mpnlInfo = new QLabel(stbReport);
    mpnlInfo->setObjectName(QStringLiteral("Info"));
    mpnlInfo->setMinimumWidth(Twips(this, 500));
    stbReport->addWidget(mpnlInfo, 1);
    // The problems of a load are counted here, out of the way of the message line's texts; a
    // click lists them.
    mbtnProblems = new QToolButton(stbReport);
    mbtnProblems->setObjectName(QStringLiteral("Problems"));
    mbtnProblems->setAutoRaise(true);
    mbtnProblems->setToolTip(QStringLiteral("読込で見つかった問題を表示します"));
    mbtnProblems->hide();
    connect(mbtnProblems, &QToolButton::clicked, this, &frmReport::OnProblemButton);
    stbReport->addPermanentWidget(mbtnProblems);

    CreateToolBar();
    CreateViewBar();
    setTabOrder(trvReport, lsvFuncs);
}

void frmReport::CreateToolBar()
{
    tlbReport = new QToolBar(mClient);
    tlbReport->setObjectName(QStringLiteral("tlbReport"));
    tlbReport->setIconSize(QSize(16, 16));
    tlbReport->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto addButton = [this](QAction *action, const char *key, const QString &toolTip) {
        action->setIcon(mIcons->ToolbarIcon(QString::fromLatin1(key)));
        action->setProperty("key", QString::fromLatin1(key));
        tlbReport->addAction(action);
        if (!toolTip.isEmpty())
            action->setToolTip(toolTip);
        else // a button without a tooltip of its own shows none, rather than its menu caption
            tlbReport->widgetForAction(action)->installEventFilter(this);
        return action;
    };
    mbtnOpen = addButton(mnuF[kOpen], "Open", QStringLiteral("プロジェクトを開く"));
    mbtnRefresh = addButton(mnuF[kReload], "Refresh", QStringLiteral("再読込"));
    tlbReport->addSeparator();
    mbtnText = addButton(mnuF[kSaveText], "Text", QStringLiteral("テキストで保存"));
    mbtnHtml = addButton(mnuF[kSaveHtml], "Html", QStringLiteral("HTMLで保存"));
    tlbReport->addSeparator();
    mbtnExpand = addButton(mnuT[kExpandAll], "Expand", QString());
    mbtnCompless = addButton(mnuT[kCollapseAll], "Compless", QString());
    tlbReport->addSeparator();

    // The colour strip takes the place of the "Color" button: four swatches side by side, as high
    // as a button, each wide enough for its caption.
    picColor = new QWidget(tlbReport);
    const int height = tlbReport->widgetForAction(mbtnOpen)->sizeHint().height();
    int width = Twips(this, 1065);
    for (const ColourSwatchInfo &swatch : kColourSwatches)
        width = std::max(width, fontMetrics().horizontalAdvance(QString::fromUtf8(swatch.caption)) + 8);
    for (int i = 0; i < 4; ++i) {
        const ColourSwatchInfo &swatch = kColourSwatches[static_cast<std::size_t>(i)];
        auto *label = new QLabel(QString::fromUtf8(swatch.caption), picColor);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(i * width, 0, width, height);
        // Inside the toolbar a widget would take the toolbar's button roles; the label paints its own.
        label->setBackgroundRole(QPalette::Window);
        label->setForegroundRole(QPalette::WindowText);
        SetLabelBackColour(*label, swatch.fallback);
        lblColor[static_cast<std::size_t>(i)] = label;
    }
    picColor->setFixedSize(4 * width, height);
    mbtnColor = tlbReport->addWidget(picColor);
    mbtnColor->setProperty("key", QStringLiteral("Color"));
}

void frmReport::CreateViewBar()
{
    stbView = new QWidget(mClient);
    stbView->setObjectName(QStringLiteral("stbView"));
    auto *row = new QHBoxLayout(stbView);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (std::size_t i = 0; i < kViewSwitches.size(); ++i) {
        const ViewSwitchInfo &view = kViewSwitches[i];
        if (view.item == kCall)
            row->addSpacing(Twips(this, 100));
        auto *panel =
            new ViewPanel(QString::fromLatin1(view.key), QString::fromUtf8(view.panelText), Twips(this, 500), stbView);
        connect(panel, &ViewPanel::Clicked, this, &frmReport::OnViewPanel);
        row->addWidget(panel);
        mpnlViews[i] = panel;
    }
    row->addStretch(1);
    stbView->setFixedHeight(std::max(Twips(this, 390), stbView->sizeHint().height()));
}

void frmReport::RestoreSettings()
{
    const QString here = QDir::currentPath();
    mOpenPath = mSettings->ReadString(QStringLiteral("OpenPath"), here);
    mSavePath = mSettings->ReadString(QStringLiteral("SavePath"), here);
    for (const ViewSwitchInfo &view : kViewSwitches)
        mnuV[static_cast<std::size_t>(view.item)]->setChecked(
            mSettings->ReadBool(QString::fromLatin1(view.key), view.fallback));
    for (int i = 0; i < 4; ++i) {
        QLabel &label = *lblColor[static_cast<std::size_t>(i)];
        SetLabelBackColour(label, mSettings->ReadColour(ColourKey(i), LabelBackColour(label)));
    }
    mRecent.Restore(*mSettings);
    for (int item = kRecentFirst; item <= kRecentLast; ++item)
        mRecent.AddMenuItem(mnuF[static_cast<std::size_t>(item)]);
}

bool frmReport::SaveSettings()
{
    mSettings->WriteString(QStringLiteral("OpenPath"), mOpenPath);
    mSettings->WriteString(QStringLiteral("SavePath"), mSavePath);
    for (const ViewSwitchInfo &view : kViewSwitches)
        mSettings->WriteBool(QString::fromLatin1(view.key), mnuV[static_cast<std::size_t>(view.item)]->isChecked());
    for (int i = 0; i < 4; ++i)
        mSettings->WriteColour(ColourKey(i), ReportColour(i));
    mRecent.Save(*mSettings);
    return mSettings->Sync();
}

void frmReport::Start(const QString &commandLine)
{
    setWindowTitle(Description());
    show();
    mColours->PaintTree();
    SetWindowBackColor(ReportColour(0));
    UpdateCommandState();
    ApplyLayout();
    AutoSizeColumns();
    // Loaded once the window is up, so the user sees the window while the project loads.
    if (!commandLine.isEmpty())
        QTimer::singleShot(0, this, [this, commandLine] { LoadProject(commandLine); });
}

QString frmReport::CommandLineText(const QStringList &arguments)
{
    return arguments.join(u' ');
}

QString frmReport::Description() const
{
    return ApplicationInfo::Current().comments;
}

bool frmReport::IsProjectLoaded() const
{
    return windowTitle() != Description();
}

ViewSwitches frmReport::Switches() const
{
    const auto on = [this](int item) { return mnuV[static_cast<std::size_t>(item)]->isChecked(); };
    ViewSwitches switches;
    switches.Const = on(kConst);
    switches.Api = on(kApi);
    switches.Type = on(kType);
    switches.Enum = on(kEnum);
    switches.Dim = on(kDim);
    switches.Call = on(kCall);
    switches.Rev = on(kRev);
    return switches;
}

WinColour frmReport::ReportColour(int index) const
{
    return LabelBackColour(*lblColor[static_cast<std::size_t>(index)]);
}

WinColour frmReport::ReportTextColour(int index) const
{
    return LabelTextColour(*lblColor[static_cast<std::size_t>(index)]);
}

void frmReport::SetReportColour(int index, WinColour colour)
{
    SetLabelBackColour(*lblColor[static_cast<std::size_t>(index)], colour);
    mColours->PaintTree();
    SetWindowBackColor(ReportColour(0));
}

QString frmReport::InfoText() const
{
    return mpnlInfo->text();
}

void frmReport::SetInfoText(const QString &text)
{
    mpnlInfo->setText(text);
    emit InfoTextShown(text);
}

ViewPanel *frmReport::Panel(const QString &key) const
{
    for (ViewPanel *panel : mpnlViews) {
        if (panel->Key() == key)
            return panel;
    }
    return nullptr;
}

void frmReport::SetTreeBackColor(WinColour back)
{
    mTreeModel->SetTreeBackColor(back);
    // The tree's own background, where no node is; a system colour is resolved for it.
    QPalette tree = trvReport->palette();
    tree.setColor(QPalette::Base, ToQColor(back));
    trvReport->setPalette(tree);
}

void frmReport::SetTreeForeColor(WinColour text)
{
    mTreeModel->SetTreeForeColor(text);
    QPalette tree = trvReport->palette();
    tree.setColor(QPalette::Text, ToQColor(text));
    trvReport->setPalette(tree);
}

void frmReport::SetLevelColors(int level, WinColour text, WinColour back)
{
    mTreeModel->SetLevelColors(level, text, back);
}

void frmReport::SetWindowBackColor(WinColour back)
{
    // The backdrop shows where no control covers the window; a palette of the window itself would
    // spread the colour into the bars.
    QPalette backdrop = mBackdrop->palette();
    backdrop.setColor(QPalette::Window, ToQColor(back));
    mBackdrop->setPalette(backdrop);
}

void frmReport::ApplyLayout()
{
    const int width = mClient->width();
    const int height = mClient->height();
    const int toolHeight = tlbReport->sizeHint().height();
    const int viewHeight = stbView->height();
    const int infoHeight = stbReport->sizeHint().height();
    // The bars are docked: the toolbar and the view bar at the top, the message line at the bottom.
    mBackdrop->setGeometry(0, 0, width, height);
    tlbReport->setGeometry(0, 0, width, toolHeight);
    stbView->setGeometry(0, toolHeight, width, viewHeight);
    stbReport->setGeometry(0, height - infoHeight, width, infoHeight);

    const ReportLayout layout =
        ReportLayout::Compute(width, height, toolHeight + viewHeight, infoHeight, cmdCancel->width());
    if (layout.tree)
        trvReport->setGeometry(*layout.tree);
    if (layout.list)
        lsvFuncs->setGeometry(*layout.list);
    cmdCancel->move(layout.cancelLeft, cmdCancel->y());
}

void frmReport::AutoSizeColumns()
{
    // Each column as wide as the wider of its heading and its widest item.
    for (int column = 0; column < ProcedureListModel::kColumnCount; ++column)
        lsvFuncs->resizeColumnToContents(column);
}

void frmReport::UpdateCommandState()
{
    const ProjectTree &tree = mProject->tree;
    CommandInputs inputs;
    inputs.projectLoaded = IsProjectLoaded();
    inputs.nodeCount = tree.Count();
    inputs.rootChecked = tree.Count() > 0 && tree.Checked(tree.Root());
    inputs.selectedIsCallNode = tree.IsValid(tree.Selected()) && tree.IsCallNode(tree.Selected());
    inputs.switches = Switches();
    inputs.busy = mBusy;
    const CommandState state = ComputeCommandState(inputs);

    mbtnOpen->setEnabled(state.open);
    mRecent.SetItemsEnabled(state.recent);
    mbtnRefresh->setEnabled(state.refresh);
    mbtnText->setEnabled(state.text);
    mbtnHtml->setEnabled(state.html);
    mbtnExpand->setEnabled(state.expand);
    mbtnCompless->setEnabled(state.compless);
    mnuT[kJump]->setEnabled(state.jump);
    for (std::size_t i = 0; i < mpnlViews.size(); ++i)
        mpnlViews[i]->SetOn(state.panels[i]);
    for (QLabel *label : lblColor)
        label->setEnabled(state.colours);
}

void frmReport::OnFileItem(int index)
{
    switch (index) {
    case kOpen:
        LoadProject(QString());
        break;
    case kSaveText:
        SaveTextReport();
        break;
    case kSaveHtml:
        SaveHtmlReport();
        break;
    case kReload:
        LoadProject(windowTitle());
        break;
    case kQuit:
        close();
        return;
    default:
        if (index >= kRecentFirst && index <= kRecentLast)
            LoadProject(mRecent.FileAt(index - kRecentFirst));
        break;
    }
    UpdateCommandState();
}

void frmReport::OnTreeItem(int index)
{
    if (index == kExpandAll || index == kCollapseAll)
        ExpandAll(index == kExpandAll);
    else if (index == kJump)
        JumpToTarget();
    UpdateCommandState();
}

void frmReport::OnViewItem(int item)
{
    // The menu has already turned the item's check mark over; call and caller trees exclude each other.
    if (item == kCall && mnuV[kCall]->isChecked())
        mnuV[kRev]->setChecked(false);
    if (item == kRev && mnuV[kRev]->isChecked())
        mnuV[kCall]->setChecked(false);
    UpdateCommandState();
}

void frmReport::OnHelpItem(int index)
{
    if (index == 0)
        mPrompts.ShowAbout(this, ApplicationInfo::Current());
    UpdateCommandState();
}

void frmReport::ViewToggle(int item)
{
    mnuV[static_cast<std::size_t>(item)]->trigger();
}

void frmReport::OnViewPanel(const QString &key)
{
    for (const ViewSwitchInfo &view : kViewSwitches) {
        if (key == QLatin1String(view.key)) {
            ViewToggle(view.item);
            return;
        }
    }
    UpdateCommandState();
}

void frmReport::ExpandAll(bool expand)
{
    ProjectTree &tree = mProject->tree;
    if (tree.Count() == 0)
        return;
    const NodeIndex keep = tree.IsValid(tree.Selected()) ? tree.Selected() : tree.Root();
    // One layout for the whole tree instead of a repaint per node.
    trvReport->setUpdatesEnabled(false);
    tree.SetAllExpanded(expand);
    if (expand)
        trvReport->expandAll();
    else
        trvReport->collapseAll();
    trvReport->setUpdatesEnabled(true);
    // Showing the kept node opens the branches above it again.
    SelectNode(keep);
}

void frmReport::JumpToTarget()
{
    // The node a call or caller node stands for is its target; its key is the text after the last
    // "@" of the node's key, but the target is taken directly so that a name ending in "@" (a
    // Currency-typed function) still finds its declaration.
    const ProjectTree &tree = mProject->tree;
    const NodeIndex selected = tree.Selected();
    if (!tree.IsValid(selected) || !tree.IsCallNode(selected))
        return;
    SelectNode(tree.Target(selected));
}

void frmReport::SelectNode(NodeIndex node)
{
    const QModelIndex index = mTreeModel->IndexOf(node);
    if (!index.isValid())
        return;
    trvReport->setCurrentIndex(index);
    trvReport->scrollTo(index);
}

void frmReport::BeginBusy()
{
    mStop = false;
    mBusy = true;
    UpdateCommandState();
}

void frmReport::EndBusy()
{
    mBusy = false;
    UpdateCommandState();
}

void frmReport::AskToStop()
{
    const int answer = mPrompts.ShowMessage(this, kBusyQuestion, PromptBox::kYesNo | PromptBox::kIconQuestion);
    if (answer == PromptBox::kIdYes)
        mStop = true;
}

void frmReport::OnCancelClicked()
{
    if (mBusy)
        AskToStop();
}

void frmReport::NoteSessionEnding()
{
    mSessionEnding = true;
}

void frmReport::closeEvent(QCloseEvent *event)
{
    // The user's close (close box, "終了(&Q)") waits for a running operation; the end of the
    // session does not.
    if (mBusy && !mSessionEnding) {
        AskToStop();
        event->ignore();
        return;
    }
    if (!SaveSettings() && !mSessionEnding)
        mPrompts.ShowMessage(
            this, QStringLiteral("設定を保存できませんでした: %1").arg(QDir::toNativeSeparators(mSettings->FileName())),
            PromptBox::kOk | PromptBox::kIconExclamation);
    event->accept();
}

bool frmReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mClient && event->type() == QEvent::Resize && trvReport) {
        ApplyLayout();
    } else if (trvReport && watched == trvReport->viewport()) {
        // The right button shows the Tree menu for the selected node; it does not select the node
        // under the mouse.
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::RightButton)
                return false;
            if (type == QEvent::MouseButtonPress)
                OnTreeMouseRight(mouse->globalPosition().toPoint());
            return true;
        }
        if (type == QEvent::ContextMenu) {
            auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
                const QRect current = trvReport->visualRect(trvReport->currentIndex());
                OnTreeMouseRight(trvReport->viewport()->mapToGlobal(current.isValid() ? current.center() : QPoint()));
            }
            return true;
        }
    } else if (std::find(lblColor.begin(), lblColor.end(), watched) != lblColor.end()) {
        // No colour change while a load or a save runs.
        const auto type = event->type();
        if (mBusy && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                      type == QEvent::MouseButtonDblClick))
            return true;
    } else if (event->type() == QEvent::ToolTip) {
        return true; // the toolbar buttons without a tooltip of their own
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmReport::OnTreeMouseRight(const QPoint &globalPos)
{
    UpdateCommandState();
    mnuTree->popup(globalPos);
}

bool frmReport::LoadProject(const QString &requestedPath)
{
    // A second load while one runs would tear the running one apart.
    if (mBusy)
        return false;
    QString path = requestedPath;
    if (path.isEmpty()) {
        dlgReport.filter = QStringLiteral("VBプロジェクト(*.vbp)|*.vbp");
        dlgReport.flags =
            FileDialogRequest::kHideReadOnly | FileDialogRequest::kPathMustExist | FileDialogRequest::kFileMustExist;
        dlgReport.initDir = mOpenPath;
        dlgReport.fileName.clear();
        if (!mPrompts.ShowFileDialog(this, dlgReport, PromptBox::FileDialogMode::Open))
            return false;
        path = dlgReport.fileName;
    }
    path = ProjectReader::RemoveQuotes(path);
    // An empty path, a missing file or another extension loads nothing, silently.
    if (!ProjectReader::CheckProjectPath(path).isEmpty())
        return false;

    BeginLoad();
    LoadOptions options;
    // The switches in force now apply to the whole load.
    options.switches = Switches();
    options.stop = &mStop;
    RunLoad(path, std::move(options));
    return true;
}

void frmReport::BeginLoad()
{
    // The tree is out of sight until the load's closing steps, and the list is empty. The shown
    // project is kept aside rather than dropped, so that a file that cannot be read after all
    // leaves it as it was.
    trvReport->hide();
    mPrevious = std::move(mProject);
    InstallProject(std::make_unique<LoadedProject>());
    ShowProblems({});
    // Busy, but the window answers (Esc, the close box): the pointer says both.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    SetInfoText(kLoadingText);
    BeginBusy();
}

void frmReport::RunLoad(const QString &path, LoadOptions options)
{
    const int generation = ++mLoadGeneration;
    // One throttle per load; the worker alone asks it.
    auto throttle = std::make_shared<ProgressThrottle>();
    options.progress = [this, generation, throttle](const LoadProgress &progress) {
        if (progress.phase == LoadProgress::Phase::Expanding && throttle->Due())
            ReportProgress(progress, generation);
    };
    mLoadWatcher.setFuture(QtConcurrent::run([path, options = std::move(options)] {
        try {
            return ProjectReader::LoadProject(path, options);
        } catch (const std::bad_alloc &) {
            // Nothing of the load is kept; the window goes on with what it had.
            LoadedProject failed;
            failed.path = path;
            failed.problems.append(
                {path, 0, QStringLiteral("メモリが足りないため、プロジェクトを読み込めませんでした")});
            return failed;
        }
    }));
}

void frmReport::ReportProgress(const LoadProgress &progress, int generation)
{
    // On the worker thread, which waits here: the tree is not changing while its key is read.
    const QString text =
        kTreeProgressText +
        QStringLiteral("%1/%2(%3)").arg(progress.index).arg(progress.count).arg(progress.tree->Key(progress.node));
    QMetaObject::invokeMethod(
        this, [this, text, generation] { ShowProgress(text, generation); }, Qt::QueuedConnection);
}

void frmReport::ShowProgress(const QString &text, int generation)
{
    if (mBusy && generation == mLoadGeneration)
        SetInfoText(text);
}

void frmReport::FinishLoad(LoadedProject loaded)
{
    QGuiApplication::restoreOverrideCursor();
    trvReport->show();
    if (!loaded.loaded) {
        // The file could not be read after all: the previous project comes back, and the reason
        // shows.
        if (mPrevious)
            InstallProject(std::move(mPrevious));
        ShowExpandedNodes();
        SetInfoText(loaded.problems.isEmpty() ? QString() : loaded.problems.constFirst().message);
        ShowProblems(loaded.problems);
        EndBusy();
        emit LoadFinished();
        return;
    }
    // The closing steps, after a stop as well: the nodes made so far are shown, coloured and
    // ticked (the reader has ticked them and emptied their tags).
    const QString path = loaded.path;
    const bool cancelled = loaded.cancelled;
    InstallProject(std::make_unique<LoadedProject>(std::move(loaded)));
    DisposeInBackground(std::move(mPrevious));
    ShowExpandedNodes();
    const ProjectTree &tree = mProject->tree;
    SelectNode(tree.IsValid(tree.Selected()) ? tree.Selected() : tree.Root());
    mColours->PaintTree();
    AutoSizeColumns();
    mOpenPath = PathTools::GetFolder(path);
    mRecent.AddFile(path);
    setWindowTitle(QDir::toNativeSeparators(path));
    SetInfoText(cancelled ? kLoadCancelledText : kLoadedText);
    ShowProblems(mProject->problems);
    EndBusy();
    lsvFuncs->clearSelection();
    emit LoadFinished();
}

void frmReport::InstallProject(std::unique_ptr<LoadedProject> project)
{
    // The old project lives until the models have let go of it.
    const std::unique_ptr<LoadedProject> old = std::move(mProject);
    mProject = std::move(project);
    mTreeModel->SetTree(&mProject->tree);
    mListModel->SetList(&mProject->procedures);
    // A new list stands in its own order, not in the order of the last header click.
    lsvFuncs->header()->setSortIndicatorShown(false);
}

void frmReport::DisposeInBackground(std::unique_ptr<LoadedProject> project)
{
    if (!project)
        return;
    // Freeing a tree of a million nodes takes tens of milliseconds; the window does not wait.
    (void)QtConcurrent::run(
        [doomed = std::shared_ptr<LoadedProject>(std::move(project))]() mutable { doomed.reset(); });
}

void frmReport::ShowExpandedNodes()
{
    // Only the branches that are open are visited, not the whole tree.
    const ProjectTree &tree = mProject->tree;
    if (tree.Count() == 0)
        return;
    std::vector<NodeIndex> open{tree.Root()};
    while (!open.empty()) {
        const NodeIndex node = open.back();
        open.pop_back();
        if (!tree.Expanded(node))
            continue;
        trvReport->setExpanded(mTreeModel->IndexOf(node), true);
        open.insert(open.end(), tree.Children(node).begin(), tree.Children(node).end());
    }
}

void frmReport::ShowProblems(const ProblemList &problems)
{
    mProblems->SetProblems(problems);
    mbtnProblems->setText(kProblemCountText.arg(problems.size()));
    mbtnProblems->setVisible(!problems.isEmpty());
    if (problems.isEmpty())
        mProblems->hide();
}

void frmReport::OnProblemButton()
{
    // Beside the window, not over it: the user can go on browsing while it is open.
    mProblems->show();
    mProblems->raise();
    mProblems->activateWindow();
}

void frmReport::OnNodeSelected(const QModelIndex &current)
{
    ProjectTree &tree = mProject->tree;
    const NodeIndex node = mTreeModel->NodeOf(current);
    tree.SetSelected(node);
    // While a load or a save runs, the list and the message line are theirs.
    if (mBusy || !tree.IsValid(node))
        return;
    SetInfoText(tree.Key(node));
    // The procedure that the node stands for: its target (the node itself when it is no call node).
    const int item = mProject->procedures.IndexOf(tree.Key(tree.Target(node)));
    const int row = mListModel->RowOf(item);
    if (row < 0) {
        lsvFuncs->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex listIndex = mListModel->index(row, 0);
    lsvFuncs->setCurrentIndex(listIndex);
    lsvFuncs->scrollTo(listIndex);
}

void frmReport::OnColumnClick(int column)
{
    // Every click flips the direction, whichever column it is on.
    mSortOrder = mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    mListModel->Sort(column, mSortOrder);
    QHeaderView *header = lsvFuncs->header();
    header->setSortIndicator(column, mSortOrder);
    header->setSortIndicatorShown(true);
}

bool frmReport::SaveTextReport()
{
    return SaveReport({QStringLiteral("テキスト(*.txt)|*.txt"), QString::fromUtf16(TextReport::kExtension),
                       QStringLiteral("テキスト保存中..."), QStringLiteral("テキスト保存しました"),
                       &TextReport::Write});
}

bool frmReport::SaveHtmlReport()
{
    return SaveReport({QStringLiteral("テキスト(*.htm)|*.htm"), QString::fromUtf16(HtmlReport::kExtension),
                       QStringLiteral("HTML保存中..."), QStringLiteral("HTML保存しました"), &HtmlReport::Write});
}

bool frmReport::SaveReport(const ReportCommand &command)
{
    if (mBusy || !IsProjectLoaded() || mProject->tree.Count() == 0)
        return false;
    dlgReport.filter = command.filter;
    dlgReport.flags =
        FileDialogRequest::kOverwritePrompt | FileDialogRequest::kHideReadOnly | FileDialogRequest::kPathMustExist;
    dlgReport.initDir = mSavePath;
    dlgReport.fileName = PathTools::GetBaseName(windowTitle()) + u'.' + command.extension;
    if (!mPrompts.ShowFileDialog(this, dlgReport, PromptBox::FileDialogMode::Save) || dlgReport.fileName.isEmpty())
        return false;
    const QString path = dlgReport.fileName;
    // Another extension is refused before anything changes, silently.
    if (PathTools::GetExtension(path).compare(command.extension, Qt::CaseInsensitive) != 0)
        return false;

    const QString before = InfoText();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SetInfoText(command.savingText);
    BeginBusy();
    // The save does not yield: the text is painted now, or it would never be seen.
    mpnlInfo->repaint();

    ReportSource source;
    source.tree = &mProject->tree;
    source.projectPath = mProject->path;
    source.switches = mProject->switches;
    source.protectedFiles = mProject->sourceFiles;
    // The labels' colours; a system colour is the desktop's colour of the moment.
    for (int i = 0; i < 4; ++i) {
        const WinColour colour = ReportColour(i);
        source.colours[static_cast<std::size_t>(i)] =
            IsSystemColour(colour) ? GetSysColor(static_cast<int>(colour & 0xFFu)) : colour;
    }
    const ReportResult result = command.write(path, source);

    QGuiApplication::restoreOverrideCursor();
    if (result.Written()) {
        mSavePath = PathTools::GetFolder(path);
        SetInfoText(command.savedText);
        EndBusy();
        return true;
    }
    // Nothing was written; the window is as it was before the save.
    SetInfoText(before);
    EndBusy();
    if (result.status == ReportResult::Status::Failed)
        mPrompts.ShowMessage(this, result.Message(), PromptBox::kOk | PromptBox::kIconExclamation);
    return false;
}

void frmReport::ChooseColor(int index)
{
    // A colour change while busy would repaint a tree that is being replaced.
    if (mBusy || index < 0 || index > 3)
        return;
    mColours->ChooseColor(index);
}
