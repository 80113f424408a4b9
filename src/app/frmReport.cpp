#include "app/frmReport.h"

#include "app/ColourStrip.h"
#include "app/CommandState.h"
#include "app/Commands.h"
#include "app/FindBar.h"
#include "app/IconLibrary.h"
#include "app/Manual.h"
#include "app/MessageLine.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectLoader.h"
#include "app/ProjectTreeModel.h"
#include "app/ReportWindowUi.h"
#include "app/SourcePane.h"
#include "app/ViewOptions.h"
#include "app/ViewPanel.h"
#include "app/frmAssessment.h"
#include "app/frmCallGraph.h"
#include "app/frmProblems.h"
#include "base/ApplicationInfo.h"
#include "base/PathTools.h"
#include "base/RegularFile.h"
#include "base/SettingsStore.h"
#include "base/Translation.h"
#include "load/ProblemNode.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"
#include "widgets/FileDialogRequest.h"
#include "widgets/PromptBox.h"
#include "widgets/QtTranslation.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// The description of the program (CMake's KESTRUNE_DESCRIPTION), so that the caption has a
// translation; a description changed without its translation shows as it is.
const char *const kDescriptionText = QT_TRANSLATE_NOOP("frmReport", "Kestrune VBプロジェクト ブラウザ");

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
      mStore(std::make_unique<SettingsStore>(settingsFile))
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowIcon(mIcons->WindowIcon());
    // The toolbar and the bars are the window's own, not movable: no toolbar menu on a right click.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(true);
    mSettings = WindowSettings::Read(*mStore);
    mTreeModel = new ProjectTreeModel(*mIcons, this);
    mListModel = new ProcedureListModel(*mIcons, this);
    mTreeModel->SetTree(&mShown.Tree());
    mListModel->ShowProject(&*mShown);
    mCommands = std::make_unique<Commands>(this, *mIcons);
    const Commands &act = *mCommands;
    mUi = new ReportWindowUi(*this, act, *mTreeModel, *mListModel);
    mBusy = new BusyState(mPrompts, *this);
    mMessages = new MessageLine(*mUi->pnlInfo, this);
    // Each part is handed the widgets it owns and keeps its own settings.
    mNavigator = new TreeNavigator(mUi->ForNavigator(), act, *mTreeModel, *mListModel, mShown, *mBusy, *this);
    mFind = new FindBar(mUi->ForFind(), act, *mListModel, *mTreeModel, mShown, mSettings.view, *mBusy, *mNavigator,
                        *mMessages, *this);
    mSource = new SourcePane(mUi->ForSource(), act, mShown, mSettings.source, *mBusy, *mNavigator, *mMessages, mPrompts,
                             *this);
    mReports = new ReportCommands(act, mShown, mSettings.reports, mSettings.view.colours, *mBusy, *mMessages,
                                  *mTreeModel, *mListModel, mPrompts, *this);
    mOptions = new ViewOptions(mUi->ForOptions(), act, mSettings.view, *mBusy, *mTreeModel, *this);
    mProblems = new frmProblems(this);
    mManual = new ManualOpener(mPrompts, *this);
    mLoader = new ProjectLoader(this);

    // Where it was last time, or two thirds of the screen.
    if (mSettings.geometry.isEmpty() || !restoreGeometry(mSettings.geometry))
        setGeometry(ReportWindowUi::FirstPlace(screen()->availableGeometry()));
    for (const QString &name : Commands::RecentNames())
        mRecent.AddMenuItem(Action(name.toLatin1().constData()));
    mRecent.SetFiles(mSettings.recentFiles);
    mOptions->ShowChecks();
    mOptions->ShowColours();
    ShowLanguageCheck();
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
    delete std::exchange(mLoader, nullptr);
    delete std::exchange(mReports, nullptr);
    // The models must not outlive the project they show.
    mTreeModel->SetTree(nullptr);
    mListModel->ShowProject(nullptr);
}

void frmReport::WireCommands()
{
    const Commands &act = *mCommands;
    connect(act["actOpen"], &QAction::triggered, this, [this] { LoadProject(QString()); });
    connect(act["actCallGraph"], &QAction::triggered, this, &frmReport::ShowCallGraph);
    connect(act["actAssessment"], &QAction::triggered, this, &frmReport::ShowAssessment);
    for (int i = 0; i < Commands::RecentNames().size(); ++i)
        connect(act.Get(Commands::RecentNames().at(i)), &QAction::triggered, this,
                [this, i] { LoadProject(mRecent.FileAt(i)); });
    connect(act["actReload"], &QAction::triggered, this, [this] { LoadProject(mShown.Path()); });
    connect(act["actQuit"], &QAction::triggered, this, &QWidget::close);
    // The manual in the window's language, rendered beside the window.
    connect(act["actManual"], &QAction::triggered, this, [this] { mManual->Open(mSettings.language); });
    connect(act["actAbout"], &QAction::triggered, this, [this] {
        ApplicationInfo info = ApplicationInfo::Current();
        info.comments = ShownDescription();
        mPrompts.ShowAbout(this, info);
    });
    auto *languages = new QActionGroup(this);
    for (const QString &name : Commands::LanguageNames()) {
        QAction *action = act.Get(name);
        languages->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] {
            SetLanguage(QString::fromLatin1(name == QLatin1String("actLanguageEn") ? Translation::kEnglish
                                                                                   : Translation::kJapanese));
        });
    }
    // The enabled states are fresh whenever a menu drops down; the Help menu has nothing to refresh.
    for (QMenu *menu : {mUi->mnuFile, mUi->mnuTree, mUi->mnuView})
        connect(menu, &QMenu::aboutToShow, this, &frmReport::UpdateCommandState);

    // The cancel button answers Esc wherever the focus is, though it is out of sight.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, mUi->cmdCancel, &QPushButton::click);
    connect(mUi->cmdCancel, &QPushButton::clicked, this, [this] {
        if (mBusy->IsBusy())
            mBusy->AskToStop();
        else
            mFind->ClearIfFocused();
    });

    // The parts: what one of them changes, the window shows.
    connect(mBusy, &BusyState::Changed, this, &frmReport::UpdateCommandState);
    connect(mBusy, &BusyState::StopConfirmed, mLoader, &ProjectLoader::Stop);
    connect(mMessages, &MessageLine::Shown, this, &frmReport::InfoTextShown);
    connect(mNavigator, &TreeNavigator::StateChanged, this, &frmReport::UpdateCommandState);
    connect(mNavigator, &TreeNavigator::NodeShown, this, [this](NodeIndex node) {
        mSource->ShowNode(node);
        SetInfoText(mShown->tree.Key(node));
    });
    connect(mNavigator, &TreeNavigator::ExpansionShown, this, [this](const ExpansionProgress &progress) {
        mMessages->SetMessage([progress] { return ExpansionText(progress); });
    });
    // The word of the last opening goes with what it opened.
    connect(mNavigator, &TreeNavigator::AllCollapsed, this,
            [this] { mMessages->SetMessage([] { return tr("ツリーをすべて閉じました"); }); });
    connect(mNavigator, &TreeNavigator::ReviewPlaceChosen, this, &frmReport::ShowReviewPlace);
    mNavigator->SetReadingLine([this] { return mSource->TopLine(); });
    connect(mNavigator, &TreeNavigator::SourceLineWanted, this, [this](int line) { mSource->ShowFromLine(line); });
    // Go to definition is a step of the browse history, like a jump.
    connect(mSource, &SourcePane::DefinitionChosen, this, [this](NodeIndex node) { mNavigator->GoToNode(node); });
    connect(mReports, &ReportCommands::SaveFinished, this, &frmReport::SaveFinished);
    connect(mOptions, &ViewOptions::SwitchesChanged, this, &frmReport::UpdateCommandState);
    connect(mOptions, &ViewOptions::CallReadingChosen, this, &frmReport::ReadCallsAgain);
    connect(mListModel, &QAbstractItemModel::modelReset, this, [this] {
        const bool hasRows = mListModel->rowCount() > 0;
        if (hasRows && !mListHadRows)
            mUi->FitListColumns();
        mListHadRows = hasRows;
    });
    // A tick has gone down the whole subtree by now: the command state is recomputed once.
    connect(mTreeModel, &ProjectTreeModel::CheckChanged, this, &frmReport::UpdateCommandState);

    // A problem clicked shows the node it is about, as a step of the browse history.
    connect(mProblems, &frmProblems::ProblemChosen, this, [this](int index) {
        if (mBusy->IsBusy() || index < 0 || index >= mListedProblems.size())
            return;
        const NodeIndex node = NodeOfProblem(*mShown, mListedProblems.at(index));
        if (node != kNoNode)
            mNavigator->GoToNode(node);
    });
    connect(mUi->btnProblems, &QToolButton::clicked, this, [this] {
        // Beside the window, not over it: the user can go on browsing while it is open.
        mProblems->show();
        mProblems->raise();
        mProblems->activateWindow();
    });

    connect(mLoader, &ProjectLoader::Progress, this, [this](const QString &text) {
        if (mBusy->IsBusy())
            SetInfoText(text);
    });
    connect(mLoader, &ProjectLoader::ProjectFileRead, this, &frmReport::OnProjectFileRead);
    connect(mLoader, &ProjectLoader::Finished, this, &frmReport::OnLoadFinished);
    connect(mLoader, &ProjectLoader::Failed, this, &frmReport::OnLoadFailed);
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
    mOptions->ShowColours();
    UpdateCommandState();
    mUi->ApplyLayout();
    mUi->FitListColumns();
    // Loaded once the window is up, so the user sees the window while the project loads.
    if (!commandLine.isEmpty())
        QTimer::singleShot(0, this, [this, commandLine] { LoadProject(commandLine); });
}

QString frmReport::Description() const
{
    return ApplicationInfo::Current().comments;
}

void frmReport::ShowCaption()
{
    setWindowTitle(IsProjectLoaded() ? QDir::toNativeSeparators(mShown.Path()) : ShownDescription());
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
    ShowLanguageCheck();
    // At once rather than when the posted LanguageChange arrives; that one shows the same again.
    RetranslateUi();
}

void frmReport::ShowLanguageCheck()
{
    const bool english = mSettings.language == QLatin1String(Translation::kEnglish);
    (*mCommands)[english ? "actLanguageEn" : "actLanguageJa"]->setChecked(true);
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
    // Headings of another length: the columns sized for the old ones would cut them.
    mUi->FitListColumns();
    ShowCaption();
    mFind->Retranslate();
    ShowProblemCount();
    mMessages->Retranslate();
    mSource->Retranslate();
}

void frmReport::ShowProblemCount()
{
    // Notes (the encodings files were judged to be in) are counted apart from the problems.
    if (mNoteCount == 0)
        mUi->btnProblems->setText(tr("問題 %1件").arg(mProblemCount));
    else if (mProblemCount == 0)
        mUi->btnProblems->setText(tr("注記 %1件").arg(mNoteCount));
    else
        mUi->btnProblems->setText(tr("問題 %1件、注記 %2件").arg(mProblemCount).arg(mNoteCount));
}

void frmReport::ReadCallsAgain(CallReading reading)
{
    if (!IsProjectLoaded() || mShown->switches.calls == reading)
        return;
    // The counts, states and trees shown come from the calls found: a shown project is read again
    // at once, as 再読込 reads it, rather than shown beside a menu that says otherwise.
    // The files are taken as the shown project read them, not read again.
    mReuseFiles = mShown->files;
    mReadingSwitched = LoadProject(mShown.Path());
    mReuseFiles.reset();
}

void frmReport::UpdateCommandState()
{
    const ProjectTree &tree = mShown->tree;
    const NodeIndex selected = mNavigator->SelectedNode();
    CommandInputs inputs;
    inputs.projectLoaded = IsProjectLoaded();
    inputs.nodeCount = tree.Count();
    for (const NodeIndex root : tree.Roots())
        inputs.rootChecked = inputs.rootChecked || tree.Checked(root);
    inputs.selectedIsCallNode = selected != kNoNode && tree.IsCallNode(selected);
    inputs.selectedHasSource = mShown.HasSource(selected);
    inputs.selectedIsProcedure = mShown.ProcedureOf(selected) >= 0;
    inputs.referencesRead = mShown->references.IsRead();
    inputs.canGoBack = mNavigator->CanGoBack();
    inputs.canGoForward = mNavigator->CanGoForward();
    inputs.switches = mSettings.view.switches;
    inputs.busy = mBusy->IsBusy();
    const CommandState state = ComputeCommandState(inputs);

    mCommands->ShowState(state);
    mRecent.SetItemsEnabled(state.recent);
    for (std::size_t i = 0; i < mUi->pnlViews.size(); ++i)
        mUi->pnlViews[i]->SetOn(state.panels[i]);
    for (int i = 0; i < ColourStrip::kLabelCount; ++i)
        mUi->picColor->Label(i)->setEnabled(state.colours);
}

void frmReport::closeEvent(QCloseEvent *event)
{
    // The user's close (close box, "終了(&Q)") waits for a running operation; the end of the
    // session does not.
    if (mBusy->IsBusy() && !mSessionEnding) {
        mBusy->AskToStop();
        event->ignore();
        return;
    }
    if (!SaveSettings() && !mSessionEnding)
        mPrompts.ShowMessage(this,
                             tr("設定を保存できませんでした: %1").arg(QDir::toNativeSeparators(mStore->FileName())),
                             PromptBox::kOk | PromptBox::kIconExclamation);
    // The overview is a window of its own: it goes with this one.
    if (mAssessment)
        mAssessment->close();
    event->accept();
}

void frmReport::dragEnterEvent(QDragEnterEvent *event)
{
    if (!mBusy->IsBusy() && !DroppedProject(event->mimeData()).isEmpty())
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
    if (mBusy->IsBusy())
        return false;
    QString path = requestedPath;
    if (path.isEmpty()) {
        FileDialogRequest dialog;
        dialog.filter = tr("VBプロジェクト(*.vbp;*.vbg)|*.vbp;*.vbg");
        dialog.flags =
            FileDialogRequest::kHideReadOnly | FileDialogRequest::kPathMustExist | FileDialogRequest::kFileMustExist;
        dialog.initDir = mSettings.openPath;
        if (!mPrompts.ShowFileDialog(this, dialog, PromptBox::FileDialogMode::Open))
            return false;
        path = dialog.fileName;
    }
    path = ProjectReader::RemoveQuotes(path);
    // An empty path, a missing file or another extension loads nothing, silently.
    if (!CheckLoadPath(path).isEmpty())
        return false;

    // The tree is out of sight until the load's closing steps, and the list is empty. The shown
    // project is kept aside with how it was viewed rather than dropped, so that a load that fails
    // leaves it as it was.
    mLoadingPath = path;
    mViewBeforeLoad = mNavigator->CaptureViewState();
    mReloading = IsProjectLoaded() && PathTools::SamePath(path, mShown.Path());
    mUi->trvReport->hide();
    mPrevious = InstallProject(std::make_unique<LoadedProject>());
    // The count belongs to the project out of sight; the list keeps showing until the load ends.
    mUi->btnProblems->hide();
    // Busy, but the window answers (Esc, the close box): the pointer says both.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    mMessages->SetMessage([] { return tr("プロジェクト読込中..."); });
    mBusy->Begin();
    LoadOptions options;
    // The switches in force now apply to the whole load.
    options.switches = mSettings.view.switches;
    options.depthLimit = mSettings.view.callDepth;
    options.encoding = mOptions->ChosenEncoding();
    options.keepFiles = true;
    options.reuse = mReuseFiles;
    // Find references, go to definition and the unused declarations read from them.
    options.readReferences = true;
    // The list's metric columns and the project's overview.
    options.measure = true;
    // Call and caller trees grow as they are opened: no budget, and a load that costs what the
    // project costs, not what its trees would.
    options.growTreesOnDemand = true;
    mLoader->Start(path, std::move(options));
    return true;
}

QString frmReport::ExpansionText(const ExpansionProgress &progress)
{
    // How far the user is: the nodes shown by the presses so far and the call levels open whole,
    // never what waits below (a count that grows with every level opened).
    const QString levels =
        progress.levels == 0
            ? QString()
            : tr("呼出ツリーは %1 段目まで開いています (最深 %2 段)。").arg(progress.levelsOpened).arg(progress.levels);
    if (!progress.stopped)
        return tr("展開しました: これまでに %L1 ノードを開きました。").arg(progress.openedInAll) + levels;
    return tr("展開は %L1 ノードで止めました (これまでに %L2 ノード)。")
               .arg(progress.opened)
               .arg(progress.openedInAll) +
           levels +
           (progress.all ? tr("全展開をもう一度選ぶと続きを開きます") : tr("* をもう一度押すと続きを開きます"));
}

void frmReport::OnProjectFileRead()
{
    // The new project will replace the old one whatever happens now: one tree in memory at a time.
    mLoader->Dispose(std::move(mPrevious));
}

void frmReport::OnLoadFailed(const ProblemList &problems)
{
    QGuiApplication::restoreOverrideCursor();
    mUi->trvReport->show();
    if (mPrevious) {
        InstallProject(std::move(mPrevious));
    } else {
        // The load failed after it had let go of the shown project: nothing is loaded now.
        mShown.SetPath(QString());
        ShowCaption();
    }
    mReloading = false;
    mReadingSwitched = false;
    mBusy->End();
    // The previous project as it was viewed: opened, selected (the list following), its history.
    mNavigator->RestoreViewState(std::exchange(mViewBeforeLoad, {}));
    // The message line says the first problem, or the first note when there is no problem.
    const auto firstProblem =
        std::find_if(problems.begin(), problems.end(), [](const Problem &problem) { return !problem.note; });
    SetInfoText(problems.isEmpty() ? QString()
                                   : (firstProblem != problems.end() ? *firstProblem : problems.constFirst()).message);
    ShowProblems(problems, mLoadingPath);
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
    mLoader->Dispose(std::move(mPrevious));
    // The project and its files are open, everything else closed; the project is selected.
    const ProjectTree &tree = mShown->tree;
    if (tree.Count() > 0) {
        mNavigator->ExpandProjectsAndFiles();
        mNavigator->SelectNode(tree.Root());
    }
    // A reload shows again what was open and selected, and keeps the history where its nodes are left.
    if (std::exchange(mReloading, false))
        mNavigator->RestoreViewState(std::exchange(mViewBeforeLoad, {}));
    mViewBeforeLoad = {};
    mUi->FitListColumns();
    mSettings.openPath = PathTools::GetFolder(path);
    mRecent.AddFile(path);
    mShown.SetPath(path);
    ShowCaption();
    mMessages->SetMessage(
        [cancelled] { return cancelled ? tr("プロジェクト読込は中止されました") : tr("プロジェクト読込完了"); });
    // Read again by the other rule while the unused are listed: what the list now rests on is said.
    if (std::exchange(mReadingSwitched, false))
        mFind->ShowReadingNoteForList();
    ShowProblems(mShown->problems, path);
    mBusy->End();
    // The selection was made while the load was busy, when selecting shows nothing: its source now.
    mSource->ShowNode(mNavigator->SelectedNode());
    mUi->lsvFuncs->clearSelection();
    emit LoadFinished();
}

std::unique_ptr<LoadedProject> frmReport::InstallProject(std::unique_ptr<LoadedProject> project)
{
    // The old project lives until the models have let go of it.
    std::unique_ptr<LoadedProject> old = mShown.Install(std::move(project));
    NodeIndex startup = kNoNode;
    for (const ProjectPart &part : mShown->projects) {
        if (mShown->group && part.startup)
            startup = part.root;
    }
    mTreeModel->SetTree(&mShown.Tree(), startup, mShown->callTrees);
    QHash<NodeIndex, QString> unread;
    for (auto member = mShown->sources.unread.constBegin(); member != mShown->sources.unread.constEnd(); ++member)
        unread.insert(member.key(), UnreadTip(member->path, member->problem.message));
    mTreeModel->SetGreyed(std::move(unread));
    mListModel->ShowProject(&*mShown);
    mNavigator->Reset();
    // The graph shows the project going away.
    if (mCallGraph)
        mCallGraph->Forget();
    if (mAssessment)
        mAssessment->SetAssessment(mShown->assessment, &mShown->procedures, &mShown->metrics, mShown->switches.calls);
    mSource->Reset();
    mFind->Reset();
    return old;
}

QString frmReport::UnreadTip(const QString &path, const QString &problem)
{
    // The common reasons in the program's own words, not the system's (which may be English);
    // anything else as the load said it.
    const QFileInfo file(path);
    QString reason;
    if (!file.exists())
        reason = tr("ファイルがありません");
    else if (file.isDir())
        reason = tr("フォルダーです");
    else if (!file.isReadable())
        reason = tr("読み取る権限がありません");
    else if (file.size() > RegularFile::kMostBytes)
        reason = tr("大きすぎます");
    if (reason.isEmpty())
        return problem;
    return tr("メンバーファイルを開けません (%1): %2").arg(reason, QDir::toNativeSeparators(path));
}

void frmReport::ShowProblems(const ProblemList &problems, const QString &projectPath)
{
    // The list stays open across loads and shows the newest problems.
    mProblems->SetProblems(problems, PathTools::GetFolder(projectPath));
    mListedProblems = problems;
    mNoteCount =
        static_cast<int>(std::count_if(problems.begin(), problems.end(), [](const Problem &p) { return p.note; }));
    mProblemCount = static_cast<int>(problems.size()) - mNoteCount;
    ShowProblemCount();
    mUi->btnProblems->setVisible(!problems.isEmpty());
}

void frmReport::ShowAssessment()
{
    if (mBusy->IsBusy())
        return;
    const bool first = !mAssessment;
    if (first) {
        // A window of its own rather than one kept over this one: the place a row leads to is
        // shown here, which comes forward over it.
        mAssessment = std::make_unique<frmAssessment>();
        mAssessment->setAttribute(Qt::WA_QuitOnClose, false);
        // A row clicked shows its place, as a step of the browse history.
        connect(mAssessment.get(), &frmAssessment::PlaceChosen, this, [this](const AssessmentPlace &place) {
            if (mBusy->IsBusy())
                return;
            const NodeIndex node = NodeOfPlace(*mShown, place);
            if (node == kNoNode)
                return;
            mNavigator->GoToNode(node);
            mSource->ShowFromLine(place.line);
            raise();
            activateWindow();
        });
    }
    mAssessment->SetAssessment(mShown->assessment, &mShown->procedures, &mShown->metrics, mShown->switches.calls);
    mAssessment->show();
    if (first)
        mAssessment->FitToScreen();
    mAssessment->raise();
    mAssessment->activateWindow();
}

void frmReport::ShowReviewPlace(int procedure)
{
    // The procedure under review that calls it, or the place where the code names it late bound:
    // the procedure whose lines hold it (the member above them all), that line selected.
    const LoadedProject &project = *mShown;
    const CrossReference::ReviewPlace place = project.xref.ReviewPlaceOf(project.procedures, procedure);
    NodeIndex node = kNoNode;
    if (place.via >= 0)
        node = project.procedures.At(place.via).node;
    else if (place.procedure >= 0)
        node = project.procedures.At(place.procedure).node;
    else if (!place.member.isEmpty())
        node = project.tree.Find(place.member);
    if (node == kNoNode)
        return;
    mNavigator->GoToNode(node);
    if (place.line > 0)
        mSource->ShowLine(place.line);
}

void frmReport::ShowCallGraph()
{
    const NodeIndex selected = mNavigator->SelectedNode();
    if (mBusy->IsBusy() || selected == kNoNode)
        return;
    const int procedure = mShown.ProcedureOf(selected);
    if (procedure < 0)
        return;
    if (!mCallGraph) {
        mCallGraph = new frmCallGraph(mPrompts, this);
        // A box clicked in the graph is a step in the browse history like a jump.
        connect(mCallGraph, &frmCallGraph::ProcedureChosen, this, [this](int item) {
            if (mBusy->IsBusy() || item < 0 || item >= mShown->procedures.Count())
                return;
            const NodeIndex node = mShown->procedures.At(item).node;
            if (node != kNoNode)
                mNavigator->GoToNode(node);
        });
    }
    mCallGraph->ShowGraph(*mShown, procedure);
}
