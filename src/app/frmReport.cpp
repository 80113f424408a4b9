#include "app/frmReport.h"

#include "app/ColourStrip.h"
#include "app/CommandState.h"
#include "app/Commands.h"
#include "app/EditorLauncher.h"
#include "app/IconLibrary.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectLoader.h"
#include "app/ProjectTreeModel.h"
#include "app/ReportSaver.h"
#include "app/ReportWindowUi.h"
#include "app/SwitchTable.h"
#include "app/ViewPanel.h"
#include "app/frmCallGraph.h"
#include "app/frmProblems.h"
#include "base/ApplicationInfo.h"
#include "base/PathTools.h"
#include "base/SettingsStore.h"
#include "base/Translation.h"
#include "load/ProjectLoad.h"
#include "load/SourceExcerpt.h"
#include "project/ProjectReader.h"
#include "project/TreeSearch.h"
#include "report/HtmlReport.h"
#include "report/ProcedureCsv.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"
#include "report/TextReport.h"
#include "widgets/PromptBox.h"
#include "widgets/QtTranslation.h"
#include "widgets/SourceView.h"
#include "widgets/SystemColours.h"
#include "widgets/frmColor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <vector>

namespace {

// The description of the program (CMake's KESTRUNE_DESCRIPTION), so that the caption has a
// translation; a description changed without its translation shows as it is.
const char *const kDescriptionText = QT_TRANSLATE_NOOP("frmReport", "Kestrune VBプロジェクト ブラウザ");
// Beyond this many lines or bytes a report is asked about before it is written.
constexpr int kLargeReportLines = 200000;
constexpr std::int64_t kLargeReportBytes = std::int64_t{64} << 20;

// The first dropped local file that is a project or a project group, by its extension.
QString DroppedProject(const QMimeData *data)
{
    for (const QUrl &url : data->urls()) {
        const QString path = url.toLocalFile();
        if (path.endsWith(QLatin1String(".vbp"), Qt::CaseInsensitive) ||
            path.endsWith(QLatin1String(".vbg"), Qt::CaseInsensitive))
            return path;
    }
    return QString();
}

} // namespace

frmReport::frmReport(PromptBox &prompts, const QString &settingsFile, QWidget *parent)
    : QMainWindow(parent), mPrompts(prompts), mIcons(std::make_unique<IconLibrary>()),
      mStore(std::make_unique<SettingsStore>(settingsFile)), mProject(std::make_unique<LoadedProject>())
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowIcon(mIcons->WindowIcon());
    // The toolbar and the bars are the window's own, not movable: no toolbar menu on a right click.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(true);
    mTreeModel = new ProjectTreeModel(*mIcons, this);
    mListModel = new ProcedureListModel(*mIcons, this);
    mTreeModel->SetTree(&mProject->tree);
    mListModel->SetList(&mProject->procedures, &mProject->xref);
    mCommands = std::make_unique<Commands>(this, *mIcons);
    mUi = new ReportWindowUi(*this, *mCommands, *mTreeModel, *mListModel);
    mColorPicker = new frmColor(this);
    mColorPicker->setObjectName(QStringLiteral("frmColor"));
    mProblems = new frmProblems(this);
    mLoader = new ProjectLoader(this);
    mSaver = new ReportSaver(this);

    mSettings = WindowSettings::Read(*mStore);
    // Where it was last time, or two thirds of the screen.
    if (mSettings.geometry.isEmpty() || !restoreGeometry(mSettings.geometry))
        setGeometry(ReportWindowUi::FirstPlace(screen()->availableGeometry()));
    for (const QString &name : Commands::RecentNames())
        mRecent.AddMenuItem(Action(name.toLatin1().constData()));
    mRecent.SetFiles(mSettings.recentFiles);
    ShowSwitches();
    ShowColours();
    mUi->pnlSource->setVisible(mSettings.showSource);
    WireCommands();
    // The language of the last session (another window of this program may have installed another).
    if (mSettings.language != Translation::Current())
        SetLanguage(mSettings.language);

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &frmReport::NoteSessionEnding);
}

frmReport::~frmReport()
{
    // The operations read the window's project: they end first.
    delete mLoader;
    delete mSaver;
    // The models must not outlive the project they show.
    mTreeModel->SetTree(nullptr);
    mListModel->SetList(nullptr);
}

void frmReport::WireCommands()
{
    const Commands &act = *mCommands;
    connect(act["actOpen"], &QAction::triggered, this, [this] { LoadProject(QString()); });
    connect(act["actSaveText"], &QAction::triggered, this, &frmReport::SaveTextReport);
    connect(act["actSaveHtml"], &QAction::triggered, this, &frmReport::SaveHtmlReport);
    connect(act["actSaveCsv"], &QAction::triggered, this, &frmReport::SaveProcedureCsv);
    connect(act["actCsvCp932"], &QAction::triggered, this, [this](bool on) { mSettings.csvInCodePage932 = on; });
    connect(act["actCallGraph"], &QAction::triggered, this, &frmReport::ShowCallGraph);
    connect(act["actUnusedOnly"], &QAction::triggered, this, [this](bool on) {
        mListModel->SetUnusedOnly(on);
        FilterList(mUi->txtFind->text());
        ShowReadingNote(on);
    });
    for (int i = 0; i < Commands::RecentNames().size(); ++i)
        connect(act.Get(Commands::RecentNames().at(i)), &QAction::triggered, this,
                [this, i] { LoadProject(mRecent.FileAt(i)); });
    connect(act["actReload"], &QAction::triggered, this, [this] { LoadProject(mProjectPath); });
    connect(act["actQuit"], &QAction::triggered, this, &QWidget::close);
    connect(act["actExpandAll"], &QAction::triggered, this, [this] { ExpandAll(true); });
    connect(act["actCollapseAll"], &QAction::triggered, this, [this] { ExpandAll(false); });
    connect(act["actJump"], &QAction::triggered, this, &frmReport::JumpToTarget);
    connect(act["actShowSource"], &QAction::triggered, this, &frmReport::ShowSourcePane);
    connect(act["actOpenInEditor"], &QAction::triggered, this, &frmReport::OpenInEditor);
    connect(act["actChooseEditor"], &QAction::triggered, this, &frmReport::ChooseEditor);
    connect(act["actBack"], &QAction::triggered, this, [this] { GoBack(true); });
    connect(act["actForward"], &QAction::triggered, this, [this] { GoBack(false); });
    connect(act["actAbout"], &QAction::triggered, this, [this] {
        ApplicationInfo info = ApplicationInfo::Current();
        info.comments = ShownDescription();
        mPrompts.ShowAbout(this, info);
    });
    for (const SwitchInfo &view : kSwitchTable) {
        // The menu has already turned the check mark over.
        connect(act[view.command], &QAction::triggered, this,
                [this, member = view.member](bool checked) { SetSwitch(member, checked); });
    }
    auto *languages = new QActionGroup(this);
    for (const QString &name : Commands::LanguageNames()) {
        QAction *action = act.Get(name);
        languages->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] {
            SetLanguage(QString::fromLatin1(name == QLatin1String("actLanguageEn") ? Translation::kEnglish
                                                                                   : Translation::kJapanese));
        });
    }
    auto *depths = new QActionGroup(this);
    for (int depth = 1; depth <= Commands::DepthNames().size(); ++depth) {
        QAction *action = act.Get(Commands::DepthNames().at(depth - 1));
        depths->addAction(action);
        connect(action, &QAction::triggered, this, [this, depth] {
            mSettings.callDepth = depth;
            ShowSwitches();
        });
    }
    auto *encodings = new QActionGroup(this);
    for (const EncodingChoice &choice : Commands::EncodingChoices()) {
        QAction *action = act[choice.name];
        encodings->addAction(action);
        connect(action, &QAction::triggered, this, [this, encoding = QString::fromLatin1(choice.encoding)] {
            mSettings.sourceEncoding = encoding;
            ShowSwitches();
        });
    }
    connect(act["actReportUtf8"], &QAction::triggered, this, [this](bool on) { mSettings.reportInUtf8 = on; });
    auto *readings = new QActionGroup(this);
    for (const CallReadingChoice &choice : Commands::CallReadingChoices()) {
        QAction *action = act[choice.name];
        readings->addAction(action);
        connect(action, &QAction::triggered, this, [this, reading = choice.reading] { SetCallReading(reading); });
    }
    for (ViewPanel *panel : mUi->pnlViews) {
        connect(panel, &ViewPanel::Clicked, this, [this](const QString &key) {
            for (const SwitchInfo &view : kSwitchTable) {
                if (key == QLatin1String(view.key))
                    SetSwitch(view.member, !(mSettings.switches.*view.member));
            }
        });
    }
    // The enabled states are fresh whenever a menu drops down; the Help menu has nothing to refresh.
    for (QMenu *menu : {mUi->mnuFile, mUi->mnuTree, mUi->mnuView})
        connect(menu, &QMenu::aboutToShow, this, &frmReport::UpdateCommandState);

    // The cancel button answers Esc wherever the focus is, though it is out of sight.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, mUi->cmdCancel, &QPushButton::click);
    connect(mUi->cmdCancel, &QPushButton::clicked, this, [this] {
        if (mBusy)
            AskToStop();
        else if (mUi->txtFind->hasFocus())
            mUi->txtFind->clear();
    });

    QLineEdit *find = mUi->txtFind;
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this, [find] {
        find->setFocus(Qt::ShortcutFocusReason);
        find->selectAll();
    });
    connect(find, &QLineEdit::textChanged, this, &frmReport::FilterList);
    connect(find, &QLineEdit::returnPressed, this, [this] { FindInTree(true); });
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] { FindInTree(true); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            [this] { FindInTree(false); });

    QTreeView *tree = mUi->trvReport;
    // The Tree menu on a right click (for the node under the mouse, which the click selects), on
    // the keyboard's menu key and on Shift+F10 (for the selected node).
    tree->viewport()->installEventFilter(this);
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), tree, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] { ShowTreeMenu(QPoint(), false); });
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmReport::OnNodeSelected);
    // A tick has gone down the whole subtree by now: the command state is recomputed once.
    connect(mTreeModel, &ProjectTreeModel::CheckChanged, this, &frmReport::UpdateCommandState);
    connect(mTreeModel, &ProjectTreeModel::ManyNodesChanged, tree->viewport(), qOverload<>(&QWidget::update));
    connect(mUi->lsvFuncs->header(), &QHeaderView::sectionClicked, this, &frmReport::OnColumnClick);
    connect(mUi->lsvFuncs->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmReport::OnProcedureChosen);

    connect(mUi->picColor, &ColourStrip::Clicked, this, &frmReport::ChooseColor);
    connect(mUi->btnProblems, &QToolButton::clicked, this, [this] {
        // Beside the window, not over it: the user can go on browsing while it is open.
        mProblems->show();
        mProblems->raise();
        mProblems->activateWindow();
    });

    connect(mLoader, &ProjectLoader::Progress, this, [this](const QString &text) {
        if (mBusy)
            SetInfoText(text);
    });
    connect(mLoader, &ProjectLoader::ProjectFileRead, this, &frmReport::OnProjectFileRead);
    connect(mLoader, &ProjectLoader::Finished, this, &frmReport::OnLoadFinished);
    connect(mLoader, &ProjectLoader::Failed, this, &frmReport::OnLoadFailed);
    connect(mSaver, &ReportSaver::Finished, this, &frmReport::OnSaveFinished);
    // "テキスト保存中...   12000/900000": the entries written and in all.
    connect(mSaver, &ReportSaver::Progress, this, [this](qint64 done, qint64 total) {
        SetInfoMessage([text = mSaving.savingText, done, total] {
            return tr(text) + QStringLiteral("   %1/%2").arg(done).arg(total);
        });
    });
}

QAction *frmReport::Action(const char *name) const
{
    return (*mCommands)[name];
}

bool frmReport::SaveSettings()
{
    mSettings.recentFiles = mRecent.Files();
    mSettings.geometry = saveGeometry();
    mSettings.Write(*mStore);
    return mStore->Sync();
}

void frmReport::Start(const QString &commandLine)
{
    ShowCaption();
    show();
    ShowColours();
    UpdateCommandState();
    mUi->ApplyLayout();
    mUi->FitListColumns();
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

void frmReport::ShowCaption()
{
    setWindowTitle(IsProjectLoaded() ? QDir::toNativeSeparators(mProjectPath) : ShownDescription());
}

QString frmReport::ShownDescription() const
{
    // Description() itself is the reports'; the window shows it in its language.
    const QString description = Description();
    return description == QString::fromUtf8(kDescriptionText) ? tr(kDescriptionText) : description;
}

void frmReport::SetLanguage(const QString &language)
{
    mSettings.language = Translation::Normalised(language);
    Translation::Install(mSettings.language);
    QtTranslation::Install(mSettings.language);
    // At once rather than when the posted LanguageChange arrives; that one shows the same again.
    RetranslateUi();
}

void frmReport::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QMainWindow::changeEvent(event);
}

void frmReport::RetranslateUi()
{
    mCommands->Retranslate();
    mUi->Retranslate();
    mListModel->Retranslate();
    ShowCaption();
    ShowMatchCount();
    ShowProblemCount();
    if (mInfoMessage)
        ShowInfo(mInfoMessage());
    if (mSettings.showSource)
        ShowSourceOf(SelectedNode());
}

void frmReport::ShowProblemCount()
{
    mUi->btnProblems->setText(tr("問題 %1件").arg(mProblemCount));
}

void frmReport::ShowSwitches()
{
    for (const SwitchInfo &view : kSwitchTable)
        Action(view.command)->setChecked(mSettings.switches.*view.member);
    mCommands->Get(Commands::DepthNames().at(mSettings.callDepth - 1))->setChecked(true);
    Action("actShowSource")->setChecked(mSettings.showSource);
    Action("actCsvCp932")->setChecked(mSettings.csvInCodePage932);
    for (const EncodingChoice &choice : Commands::EncodingChoices())
        Action(choice.name)->setChecked(QLatin1String(choice.encoding) == ChosenEncoding());
    Action("actReportUtf8")->setChecked(mSettings.reportInUtf8);
    for (const CallReadingChoice &choice : Commands::CallReadingChoices())
        Action(choice.name)->setChecked(choice.reading == mSettings.switches.calls);
    const bool english = mSettings.language == QLatin1String(Translation::kEnglish);
    Action(english ? "actLanguageEn" : "actLanguageJa")->setChecked(true);
}

QString frmReport::ChosenEncoding() const
{
    // A setting edited by hand to something the menu does not offer reads as the default.
    for (const EncodingChoice &choice : Commands::EncodingChoices()) {
        if (mSettings.sourceEncoding.compare(QLatin1String(choice.encoding), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(choice.encoding);
    }
    return QString::fromLatin1(Commands::EncodingChoices().first().encoding);
}

void frmReport::ShowColours()
{
    const ReportColours &colours = mSettings.colours;
    mUi->picColor->ShowColours(colours);
    mTreeModel->SetColours(colours);
    // The tree's own background and text, where no node is; a system colour is resolved for them.
    QPalette tree = mUi->trvReport->palette();
    tree.setColor(QPalette::Base, ToQColor(colours[0]));
    // The text colour also draws the branches' arrows.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        tree.setColor(role, ToQColor(ReadableTextColour(colours[0])));
    mUi->trvReport->setPalette(tree);
    // The backdrop shows where no control covers the window; a palette of the window itself would
    // spread the colour into the bars.
    QPalette backdrop = mUi->backdrop->palette();
    backdrop.setColor(QPalette::Window, ToQColor(colours[0]));
    mUi->backdrop->setPalette(backdrop);
}

void frmReport::SetSwitch(bool ViewSwitches::*member, bool on)
{
    ViewSwitches &switches = mSettings.switches;
    switches.*member = on;
    // Call and caller trees exclude each other.
    if (on && member == &ViewSwitches::Call)
        switches.Rev = false;
    if (on && member == &ViewSwitches::Rev)
        switches.Call = false;
    ShowSwitches();
    UpdateCommandState();
}

void frmReport::SetCallReading(CallReading reading)
{
    // A running load goes on with the reading it started with; the menu keeps saying which.
    if (!mBusy)
        mSettings.switches.calls = reading;
    ShowSwitches();
    if (mBusy || mProject->switches.calls == reading)
        return;
    // The counts, states and trees shown come from the calls found: a shown project is read again
    // at once, as 再読込 reads it, rather than shown beside a menu that says otherwise.
    // The files are taken as the shown project read them, not read again.
    if (IsProjectLoaded()) {
        mReuseFiles = mProject->files;
        LoadProject(mProjectPath);
        mReuseFiles.reset();
    }
}

void frmReport::ShowReadingNote(bool unusedOnly)
{
    if (unusedOnly && mSettings.switches.calls == CallReading::Text) {
        SetInfoMessage([] { return ReadingNote(); });
        return;
    }
    // The note goes with the list it explains.
    if (!unusedOnly && mInfoMessage && InfoText() == ReadingNote())
        SetInfoText(QString());
}

QString frmReport::ReadingNote()
{
    return tr("呼出は文字列一致で判定しています。行頭の呼出や名前の一部の一致で誤ることがあります"
              "（表示 > 呼出の判定 > 字句解析）。");
}

void frmReport::SetReportColour(int index, WinColour colour)
{
    if (index < 0 || index >= ColourStrip::kLabelCount)
        return;
    mSettings.colours[static_cast<std::size_t>(index)] = colour;
    ShowColours();
}

void frmReport::ChooseColor(int index)
{
    // A colour change while busy would repaint a tree that is being replaced.
    if (mBusy || index < 0 || index >= ColourStrip::kLabelCount)
        return;
    SetReportColour(index, mColorPicker->ShowEx(ReportColour(index), mUi->picColor->Label(index)));
}

QString frmReport::InfoText() const
{
    return mUi->pnlInfo->text();
}

void frmReport::SetInfoText(const QString &text)
{
    mInfoMessage = nullptr;
    ShowInfo(text);
}

void frmReport::SetInfoMessage(std::function<QString()> message)
{
    ShowInfo(message());
    mInfoMessage = std::move(message);
}

void frmReport::ShowInfo(const QString &text)
{
    mUi->pnlInfo->setText(text);
    emit InfoTextShown(text);
}

void frmReport::UpdateCommandState()
{
    const ProjectTree &tree = mProject->tree;
    const NodeIndex selected = SelectedNode();
    CommandInputs inputs;
    inputs.projectLoaded = IsProjectLoaded();
    inputs.nodeCount = tree.Count();
    for (const NodeIndex root : tree.Roots())
        inputs.rootChecked = inputs.rootChecked || tree.Checked(root);
    inputs.selectedIsCallNode = selected != kNoNode && tree.IsCallNode(selected);
    inputs.selectedHasSource = selected != kNoNode && (mProject->sources.members.contains(tree.Target(selected)) ||
                                                       mProject->sources.lines.contains(tree.Target(selected)));
    inputs.selectedIsProcedure =
        selected != kNoNode && mProject->procedures.IndexOf(tree.Key(tree.Target(selected))) >= 0;
    inputs.canGoBack = mHistory.CanGoBack();
    inputs.canGoForward = mHistory.CanGoForward();
    inputs.switches = mSettings.switches;
    inputs.busy = mBusy;
    const CommandState state = ComputeCommandState(inputs);

    Action("actOpen")->setEnabled(state.open);
    mRecent.SetItemsEnabled(state.recent);
    Action("actReload")->setEnabled(state.refresh);
    Action("actSaveText")->setEnabled(state.text);
    Action("actSaveHtml")->setEnabled(state.html);
    Action("actExpandAll")->setEnabled(state.expand);
    Action("actCollapseAll")->setEnabled(state.compless);
    Action("actJump")->setEnabled(state.jump);
    Action("actOpenInEditor")->setEnabled(state.editor);
    Action("actCallGraph")->setEnabled(state.callGraph);
    Action("actSaveCsv")->setEnabled(state.csv);
    Action("actBack")->setEnabled(state.back);
    for (const CallReadingChoice &choice : Commands::CallReadingChoices())
        Action(choice.name)->setEnabled(state.calls);
    Action("actForward")->setEnabled(state.forward);
    for (std::size_t i = 0; i < mUi->pnlViews.size(); ++i)
        mUi->pnlViews[i]->SetOn(state.panels[i]);
    for (int i = 0; i < ColourStrip::kLabelCount; ++i)
        mUi->picColor->Label(i)->setEnabled(state.colours);
}

NodeIndex frmReport::SelectedNode() const
{
    return mTreeModel->NodeOf(mUi->trvReport->currentIndex());
}

void frmReport::ExpandAll(bool expand)
{
    const ProjectTree &tree = mProject->tree;
    if (tree.Count() == 0)
        return;
    const NodeIndex selected = SelectedNode();
    const NodeIndex keep = selected != kNoNode ? selected : tree.Root();
    QTreeView *view = mUi->trvReport;
    // One layout for the whole tree instead of a repaint per node.
    view->setUpdatesEnabled(false);
    if (expand)
        view->expandAll();
    else
        view->collapseAll();
    view->setUpdatesEnabled(true);
    // Showing the kept node opens the branches above it again.
    SelectNode(keep);
    UpdateCommandState();
}

void frmReport::JumpToTarget()
{
    // The node a call or caller node stands for is its target. It is taken directly rather than
    // cut from the key after its last "@", so that a name ending in "@" (a Currency-typed
    // function) still finds its declaration.
    const ProjectTree &tree = mProject->tree;
    const NodeIndex selected = SelectedNode();
    if (selected == kNoNode || !tree.IsCallNode(selected))
        return;
    GoToNode(tree.Target(selected));
}

void frmReport::GoToNode(NodeIndex node)
{
    mHistory.Go(SelectedNode(), node);
    SelectNode(node);
    UpdateCommandState();
}

void frmReport::GoBack(bool back)
{
    const NodeIndex node = back ? mHistory.Back() : mHistory.Forward();
    if (node != kNoNode)
        SelectNode(node);
    UpdateCommandState();
}

frmReport::ViewState frmReport::CaptureViewState() const
{
    // Breadth first, so that the upper branches are kept when a huge expansion is cut short.
    constexpr qsizetype kMostRemembered = 20000;
    ViewState state;
    const ProjectTree &tree = mProject->tree;
    if (tree.Count() == 0)
        return state;
    const QTreeView *view = mUi->trvReport;
    std::vector<NodeIndex> open;
    for (const NodeIndex root : tree.Roots())
        open.push_back(root);
    for (std::size_t i = 0; i < open.size() && state.expanded.size() < kMostRemembered; ++i) {
        const NodeIndex node = open[i];
        if (!view->isExpanded(mTreeModel->IndexOf(node)))
            continue;
        state.expanded.append(tree.Key(node));
        open.insert(open.end(), tree.Children(node).begin(), tree.Children(node).end());
    }
    const NodeIndex selected = SelectedNode();
    if (selected != kNoNode)
        state.selected = tree.Key(selected);
    return state;
}

void frmReport::RestoreViewState(const ViewState &state)
{
    const ProjectTree &tree = mProject->tree;
    for (const QString &key : state.expanded) {
        const NodeIndex node = tree.Find(key);
        if (node != kNoNode)
            mUi->trvReport->setExpanded(mTreeModel->IndexOf(node), true);
    }
    const NodeIndex selected = state.selected.isEmpty() ? kNoNode : tree.Find(state.selected);
    if (selected != kNoNode)
        SelectNode(selected);
}

void frmReport::SelectNode(NodeIndex node)
{
    const QModelIndex index = mTreeModel->IndexOf(node);
    if (!index.isValid())
        return;
    mUi->trvReport->setCurrentIndex(index);
    mUi->trvReport->scrollTo(index);
}

void frmReport::ShowTreeMenu(const QPoint &viewportPos, bool atMouse)
{
    QTreeView *view = mUi->trvReport;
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
    UpdateCommandState();
    mUi->mnuTree->popup(view->viewport()->mapToGlobal(pos));
}

void frmReport::BeginBusy()
{
    mStopRequested = false;
    mBusy = true;
    // The reports are written from the ticks as they are at the start.
    mTreeModel->SetChecksLocked(true);
    UpdateCommandState();
}

void frmReport::EndBusy()
{
    // The operation ended while the user was asked whether to stop it: the question has no point.
    if (mAskingToStop)
        mPrompts.CloseMessage();
    mBusy = false;
    mTreeModel->SetChecksLocked(false);
    UpdateCommandState();
}

void frmReport::AskToStop()
{
    mAskingToStop = true;
    const int answer =
        mPrompts.ShowMessage(this, tr("処理中です。中止しますか？"), PromptBox::kYesNo | PromptBox::kIconQuestion);
    mAskingToStop = false;
    if (answer != PromptBox::kIdYes || !mBusy)
        return;
    mStopRequested = true;
    mLoader->Stop();
    mSaver->Stop();
}

void frmReport::NoteSessionEnding()
{
    mSessionEnding = true;
}

bool frmReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mUi->trvReport->viewport() && event->type() == QEvent::ContextMenu) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        ShowTreeMenu(menu->pos(), menu->reason() == QContextMenuEvent::Mouse);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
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
        mPrompts.ShowMessage(this,
                             tr("設定を保存できませんでした: %1").arg(QDir::toNativeSeparators(mStore->FileName())),
                             PromptBox::kOk | PromptBox::kIconExclamation);
    event->accept();
}

void frmReport::dragEnterEvent(QDragEnterEvent *event)
{
    if (!mBusy && !DroppedProject(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmReport::dropEvent(QDropEvent *event)
{
    // LoadProject takes what it can load today and ignores the rest, as for a path it is given.
    const QString path = DroppedProject(event->mimeData());
    if (!path.isEmpty() && LoadProject(path))
        event->acceptProposedAction();
}

bool frmReport::LoadProject(const QString &requestedPath)
{
    // A second load while one runs would tear the running one apart.
    if (mBusy)
        return false;
    QString path = requestedPath;
    if (path.isEmpty()) {
        dlgReport.filter = tr("VBプロジェクト(*.vbp;*.vbg)|*.vbp;*.vbg");
        dlgReport.flags =
            FileDialogRequest::kHideReadOnly | FileDialogRequest::kPathMustExist | FileDialogRequest::kFileMustExist;
        dlgReport.initDir = mSettings.openPath;
        dlgReport.fileName.clear();
        if (!mPrompts.ShowFileDialog(this, dlgReport, PromptBox::FileDialogMode::Open))
            return false;
        path = dlgReport.fileName;
    }
    path = ProjectReader::RemoveQuotes(path);
    // An empty path, a missing file or another extension loads nothing, silently.
    if (!CheckLoadPath(path).isEmpty())
        return false;

    // The tree is out of sight until the load's closing steps, and the list is empty. The shown
    // project is kept aside rather than dropped, so that a file that cannot be read after all
    // leaves it as it was.
    // A reload shows again what was open and selected.
    mReloadView = QFileInfo(path).absoluteFilePath() == mProjectPath ? CaptureViewState() : ViewState();
    mUi->trvReport->hide();
    mPrevious = std::move(mProject);
    InstallProject(std::make_unique<LoadedProject>());
    // The count belongs to the project out of sight; the list keeps showing until the load ends.
    mUi->btnProblems->hide();
    // Busy, but the window answers (Esc, the close box): the pointer says both.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    SetInfoMessage([] { return tr("プロジェクト読込中..."); });
    BeginBusy();
    LoadOptions options;
    // The switches in force now apply to the whole load.
    options.switches = mSettings.switches;
    options.depthLimit = mSettings.callDepth;
    options.encoding = ChosenEncoding();
    options.keepFiles = true;
    options.reuse = mReuseFiles;
    mLoader->Start(path, std::move(options));
    return true;
}

void frmReport::OnProjectFileRead()
{
    // The new project will replace the old one whatever happens now: one tree in memory at a time.
    ProjectLoader::Dispose(std::move(mPrevious));
}

void frmReport::OnLoadFailed(const ProblemList &problems)
{
    QGuiApplication::restoreOverrideCursor();
    mUi->trvReport->show();
    // The file could not be read after all: the previous project comes back, and the reason shows.
    if (mPrevious)
        InstallProject(std::move(mPrevious));
    if (IsProjectLoaded())
        ExpandProjectsAndFiles();
    SetInfoText(problems.isEmpty() ? QString() : problems.constFirst().message);
    ShowProblems(problems, mProjectPath);
    EndBusy();
    emit LoadFinished();
}

void frmReport::OnLoadFinished(LoadedProject &loaded)
{
    QGuiApplication::restoreOverrideCursor();
    FinishLoad(std::move(loaded));
}

void frmReport::FinishLoad(LoadedProject loaded)
{
    mUi->trvReport->show();
    // The closing steps, after a stop as well: the nodes made so far are shown, coloured and
    // ticked (the load has ticked them and emptied their tags).
    const QString path = loaded.path;
    const bool cancelled = loaded.cancelled;
    InstallProject(std::make_unique<LoadedProject>(std::move(loaded)));
    ProjectLoader::Dispose(std::move(mPrevious));
    // The project and its files are open, everything else closed; the project is selected.
    const ProjectTree &tree = mProject->tree;
    if (tree.Count() > 0) {
        ExpandProjectsAndFiles();
        SelectNode(tree.Root());
    }
    RestoreViewState(std::exchange(mReloadView, {}));
    mUi->FitListColumns();
    mSettings.openPath = PathTools::GetFolder(path);
    mRecent.AddFile(path);
    mProjectPath = path;
    ShowCaption();
    SetInfoMessage(
        [cancelled] { return cancelled ? tr("プロジェクト読込は中止されました") : tr("プロジェクト読込完了"); });
    ShowProblems(mProject->problems, path);
    EndBusy();
    mUi->lsvFuncs->clearSelection();
    emit LoadFinished();
}

void frmReport::ExpandProjectsAndFiles()
{
    for (const ProjectPart &part : mProject->projects) {
        mUi->trvReport->setExpanded(mTreeModel->IndexOf(part.root), true);
        mUi->trvReport->setExpanded(mTreeModel->IndexOf(mProject->tree.Find(part.keyPrefix + QStringLiteral("File"))),
                                    true);
    }
}

void frmReport::InstallProject(std::unique_ptr<LoadedProject> project)
{
    // The old project lives until the models have let go of it.
    const std::unique_ptr<LoadedProject> old = std::move(mProject);
    mProject = std::move(project);
    NodeIndex startup = kNoNode;
    for (const ProjectPart &part : mProject->projects) {
        if (mProject->group && part.startup)
            startup = part.root;
    }
    mTreeModel->SetTree(&mProject->tree, startup);
    mListModel->SetList(&mProject->procedures, &mProject->xref);
    mHistory.Clear();
    mSearch.reset();
#ifndef KESTRUNE_NO_CALL_GRAPH_WINDOW
    // The graph shows the project going away.
    if (mCallGraph)
        mCallGraph->Forget();
#endif
    if (mSettings.showSource)
        ShowSourceOf(kNoNode);
    // The find field's filter holds for the new list too.
    FilterList(mUi->txtFind->text());
    // A new list stands in its own order, not in the order of the last header click.
    mUi->lsvFuncs->header()->setSortIndicatorShown(false);
}

void frmReport::ShowProblems(const ProblemList &problems, const QString &projectPath)
{
    // The list stays open across loads and shows the newest problems.
    mProblems->SetProblems(problems, PathTools::GetFolder(projectPath));
    mProblemCount = static_cast<int>(problems.size());
    ShowProblemCount();
    mUi->btnProblems->setVisible(!problems.isEmpty());
}

void frmReport::OnNodeSelected(const QModelIndex &current)
{
    const ProjectTree &tree = mProject->tree;
    const NodeIndex node = mTreeModel->NodeOf(current);
    // "ジャンプ" follows the selection.
    UpdateCommandState();
    // While a load or a save runs, the list and the message line are theirs.
    if (mBusy || node == kNoNode)
        return;
    if (mSettings.showSource)
        ShowSourceOf(node);
    SetInfoText(tree.Key(node));
    // The procedure that the node stands for: its target (the node itself when it is no call node).
    const int item = mProject->procedures.IndexOf(tree.Key(tree.Target(node)));
    const int row = mListModel->RowOf(item);
    QTreeView *list = mUi->lsvFuncs;
    if (row < 0) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex listIndex = mListModel->index(row, 0);
    mListFollowsTree = true;
    list->setCurrentIndex(listIndex);
    mListFollowsTree = false;
    list->scrollTo(listIndex);
}

void frmReport::ShowSourcePane(bool show)
{
    mSettings.showSource = show;
    Action("actShowSource")->setChecked(show);
    mUi->pnlSource->setVisible(show);
    if (show)
        ShowSourceOf(SelectedNode());
}

void frmReport::ShowSourceOf(NodeIndex node)
{
    const SourceExcerpt excerpt = SourceExcerpt::Of(*mProject, node);
    QString caption = excerpt.path.isEmpty() ? QString() : QDir::toNativeSeparators(excerpt.path);
    if (!excerpt.note.isEmpty())
        caption += QStringLiteral("  (%1)").arg(excerpt.note);
    mUi->lblSourceFile->setText(caption);
    mUi->txtSource->ShowLines(excerpt.lines, excerpt.firstLine, excerpt.markedLine);
}

void frmReport::OpenInEditor()
{
    const NodeIndex node = SelectedNode();
    if (node == kNoNode || mBusy)
        return;
    const NodeIndex target = mProject->tree.Target(node);
    const SourceMap &sources = mProject->sources;
    const bool declaration = sources.lines.contains(target);
    const auto file = sources.members.constFind(declaration ? mProject->tree.Parent(target) : target);
    if (file == sources.members.constEnd())
        return;
    const QString failure = EditorLauncher::Open(mSettings.editorCommand, file->path, sources.lines.value(target, 1));
    if (!failure.isEmpty())
        mPrompts.ShowMessage(this, failure, PromptBox::kOk | PromptBox::kIconExclamation);
}

void frmReport::ChooseEditor()
{
    QString command = mSettings.editorCommand;
    // A command that cannot be split is refused with the reason and asked again as it was typed,
    // so that the user mends it instead of typing it anew; cancelling keeps the command there was.
    while (mPrompts.AskText(this,
                            tr("エディタのコマンド (%f はファイル、%l は行番号。空なら既定のプログラム)\n"
                               "例: code -g %f:%l    gvim +%l %f"),
                            command)) {
        const QString problem = EditorLauncher::CheckCommand(command);
        if (problem.isEmpty()) {
            mSettings.editorCommand = command.trimmed();
            return;
        }
        mPrompts.ShowMessage(this, tr("このエディタのコマンドは使えません: %1").arg(problem),
                             PromptBox::kOk | PromptBox::kIconExclamation);
    }
}

void frmReport::FilterList(const QString &text)
{
    mListModel->SetFilter(text);
    ShowMatchCount();
}

void frmReport::ShowMatchCount()
{
    const QString text = mUi->txtFind->text();
    const bool unusedOnly = Action("actUnusedOnly")->isChecked();
    const int review = mProject->xref.ReviewCount();
    if (unusedOnly && text.isEmpty() && review > 0) {
        // The procedures that may be called at run time are counted apart from the surely unused.
        mUi->pnlMatches->setText(tr("未使用 %1 件、要確認 %2 件").arg(mProject->xref.UnusedCount()).arg(review));
    } else {
        const QString format = unusedOnly && text.isEmpty() ? tr("未使用 %1/%2件") : tr("一致 %1/%2件");
        mUi->pnlMatches->setText(format.arg(mListModel->ShownCount()).arg(mListModel->ItemCount()));
    }
    mUi->pnlMatches->setVisible(unusedOnly || !text.isEmpty());
}

void frmReport::ShowCallGraph()
{
    const NodeIndex selected = SelectedNode();
    if (mBusy || selected == kNoNode)
        return;
    const ProjectTree &tree = mProject->tree;
    const int procedure = mProject->procedures.IndexOf(tree.Key(tree.Target(selected)));
    if (procedure < 0)
        return;
#ifdef KESTRUNE_NO_CALL_GRAPH_WINDOW
    mPrompts.ShowMessage(this,
                         tr("このプログラムは Graphviz と Qt SVG なしで作られたため、呼出関係図を表示できません。"
                            "kestrune-report --graph %1 で DOT を書けます")
                             .arg(mProject->procedures.At(procedure).key),
                         PromptBox::kOk | PromptBox::kIconInformation);
#else
    if (!mCallGraph) {
        mCallGraph = new frmCallGraph(mPrompts, this);
        // A box clicked in the graph is a step in the browse history like a jump.
        connect(mCallGraph, &frmCallGraph::ProcedureChosen, this, [this](int item) {
            if (mBusy || item < 0 || item >= mProject->procedures.Count())
                return;
            const NodeIndex node = mProject->procedures.At(item).node;
            if (node != kNoNode)
                GoToNode(node);
        });
    }
    mCallGraph->ShowGraph(*mProject, procedure);
#endif
}

void frmReport::FindInTree(bool forward)
{
    const QString text = mUi->txtFind->text();
    if (text.isEmpty() || mBusy)
        return;
    if (!mSearch || text != mSearchText) {
        mSearch = std::make_unique<TreeSearch>(mProject->tree, text);
        mSearchText = text;
    }
    bool wrapped = false;
    const NodeIndex found = mSearch->Next(SelectedNode(), forward, &wrapped);
    if (found == kNoNode) {
        SetInfoMessage([text] { return tr("見つかりません: %1").arg(text); });
        return;
    }
    // Its branches are opened, and nothing else.
    SelectNode(found);
    if (wrapped)
        SetInfoMessage([] { return tr("先頭から検索しました"); });
}

void frmReport::OnProcedureChosen(const QModelIndex &current)
{
    // A procedure chosen in the list: its declaration in the tree, opened to it.
    if (mListFollowsTree || mBusy || !current.isValid())
        return;
    const int item = mListModel->ItemAt(current.row());
    const NodeIndex node = item >= 0 ? mProject->procedures.At(item).node : kNoNode;
    if (node != kNoNode && node != SelectedNode())
        GoToNode(node);
}

void frmReport::OnColumnClick(int column)
{
    // Every click flips the direction, whichever column it is on.
    mSortOrder = mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    mListModel->Sort(column, mSortOrder);
    QHeaderView *header = mUi->lsvFuncs->header();
    header->setSortIndicator(column, mSortOrder);
    header->setSortIndicatorShown(true);
}

bool frmReport::SaveTextReport()
{
    return SaveReport({tr("テキスト(*.txt)|*.txt"), QString::fromUtf16(TextReport::kExtension),
                       QT_TR_NOOP("テキスト保存中..."), QT_TR_NOOP("テキスト保存しました"), true,
                       TreeReportJob(&TextReport::Write)});
}

bool frmReport::SaveHtmlReport()
{
    return SaveReport({tr("テキスト(*.htm)|*.htm"), QString::fromUtf16(HtmlReport::kExtension),
                       QT_TR_NOOP("HTML保存中..."), QT_TR_NOOP("HTML保存しました"), true,
                       TreeReportJob(&HtmlReport::Write)});
}

bool frmReport::SaveProcedureCsv()
{
    const LoadedProject *project = mProject.get();
    const ReportFile::Encoding encoding =
        mSettings.csvInCodePage932 ? ReportFile::Encoding::Cp932 : ProcedureCsv::kDefaultEncoding;
    return SaveReport({QStringLiteral("CSV(*.csv)|*.csv"), QString::fromUtf16(ProcedureCsv::kExtension),
                       QT_TR_NOOP("一覧CSV保存中..."), QT_TR_NOOP("一覧CSV保存しました"), false,
                       [project, encoding](const QString &path, const std::atomic<bool> *stop, WriteProgress *) {
                           return ProcedureCsv::Write(path, project->procedures, project->xref,
                                                      {project->sourceFiles, stop, encoding});
                       }});
}

frmReport::ReportJob frmReport::TreeReportJob(ReportResult (*write)(const QString &, const ReportSource &)) const
{
    return [write, source = CurrentReportSource()](const QString &path, const std::atomic<bool> *stop,
                                                   WriteProgress *progress) {
        ReportSource stoppable = source;
        stoppable.stop = stop;
        stoppable.progress = progress;
        return write(path, stoppable);
    };
}

ReportSource frmReport::CurrentReportSource() const
{
    ReportSource source;
    source.tree = &mProject->tree;
    source.projectPath = mProject->path;
    source.switches = mProject->switches;
    source.stopped = mProject->cancelled;
    source.cutAtNodes = mProject->cutAtNodes;
    source.protectedFiles = mProject->sourceFiles;
    if (mProject->group) {
        for (const ProjectPart &part : mProject->projects)
            source.groupProjects.push_back({part.root, part.path});
    }
    source.encoding = mSettings.reportInUtf8 ? ReportEncoding::Utf8 : ReportEncoding::Cp932;
    // The labels' colours; a system colour is the desktop's colour of the moment.
    for (std::size_t i = 0; i < source.colours.size(); ++i)
        source.colours[i] = ResolvedColour(mSettings.colours[i]);
    return source;
}

bool frmReport::SaveReport(const ReportCommand &command)
{
    if (mBusy || !IsProjectLoaded() || mProject->tree.Count() == 0)
        return false;
    // The report's size is worked out from the ticked tree before anything is asked or written: one
    // over the bound is refused, and one of hundreds of thousands of lines or tens of megabytes,
    // more than a browser or an editor opens well, is asked about.
    if (command.fromTicks) {
        const ReportSource source = CurrentReportSource();
        const ReportFile::Size size = command.extension == QStringView(HtmlReport::kExtension)
                                          ? HtmlReport::Measure(source)
                                          : TextReport::Measure(source);
        if (size.bytes > ReportFile::kDefaultMaxBytes) {
            mPrompts.ShowMessage(this,
                                 tr("レポートは %1 (%2 バイト) になり、上限の %3 を超えるため保存できません。\n"
                                    "小さくするには、表示メニューの「呼出ツリーの深さ」を浅くして再読込するか、"
                                    "レポートに要らないノードのチェックを外してください。")
                                     .arg(ReportSaver::SizeText(size.bytes))
                                     .arg(size.bytes)
                                     .arg(ReportSaver::SizeText(ReportFile::kDefaultMaxBytes)),
                                 PromptBox::kOk | PromptBox::kIconExclamation);
            return false;
        }
        if (size.entries > kLargeReportLines || size.bytes > kLargeReportBytes) {
            const QString question =
                tr("レポートは %1 行、%2 になります。続けますか？\n"
                   "小さくするには、表示メニューの「呼出ツリーの深さ」を浅くして再読込してください。")
                    .arg(size.entries)
                    .arg(ReportSaver::SizeText(size.bytes));
            if (mPrompts.ShowMessage(this, question, PromptBox::kYesNo | PromptBox::kIconQuestion) != PromptBox::kIdYes)
                return false;
        }
    }
    dlgReport.filter = command.filter;
    dlgReport.flags =
        FileDialogRequest::kOverwritePrompt | FileDialogRequest::kHideReadOnly | FileDialogRequest::kPathMustExist;
    dlgReport.initDir = mSettings.savePath;
    dlgReport.fileName = PathTools::GetBaseName(mProjectPath) + u'.' + command.extension;
    dlgReport.defaultSuffix = command.extension;
    const bool chosen = mPrompts.ShowFileDialog(this, dlgReport, PromptBox::FileDialogMode::Save);
    dlgReport.defaultSuffix.clear();
    if (!chosen || dlgReport.fileName.isEmpty())
        return false;
    const QString path = dlgReport.fileName;
    // Another extension is refused before anything changes.
    if (PathTools::GetExtension(path).compare(command.extension, Qt::CaseInsensitive) != 0) {
        mPrompts.ShowMessage(
            this, tr("拡張子は .%1 にしてください (大文字でもかまいません): %2").arg(command.extension, path),
            PromptBox::kOk | PromptBox::kIconExclamation);
        return false;
    }

    mSaving = command;
    mSavingPath = path;
    mInfoBeforeSave = InfoText();
    mInfoMessageBeforeSave = mInfoMessage;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    SetInfoMessage([text = command.savingText] { return tr(text); });
    BeginBusy();

    mSaver->Start(path, [write = command.write, path](const std::atomic<bool> *stop, WriteProgress *progress) {
        return write(path, stop, progress);
    });
    return true;
}

void frmReport::OnSaveFinished(const ReportResult &result)
{
    QGuiApplication::restoreOverrideCursor();
    if (result.Written()) {
        mSettings.savePath = PathTools::GetFolder(mSavingPath);
        SetInfoMessage([text = mSaving.savedText] { return tr(text); });
        EndBusy();
        emit SaveFinished(true);
        return;
    }
    // Nothing was written; the window is as it was before the save.
    if (mInfoMessageBeforeSave)
        SetInfoMessage(mInfoMessageBeforeSave);
    else
        SetInfoText(mInfoBeforeSave);
    EndBusy();
    if (result.status == ReportResult::Status::Failed)
        mPrompts.ShowMessage(this, result.Message(), PromptBox::kOk | PromptBox::kIconExclamation);
    emit SaveFinished(false);
}
