#pragma once

#include "app/BrowseHistory.h"
#include "app/RecentFileList.h"
#include "app/WindowSettings.h"
#include "load/LoadedProject.h"
#include "report/ReportResult.h"
#include "widgets/FileDialogRequest.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class Commands;
class IconLibrary;
class ProcedureListModel;
class ProjectLoader;
class ProjectTreeModel;
class PromptBox;
class QAction;
class ReportSaver;
class ReportWindowUi;
class SettingsStore;
class TreeSearch;
class frmCallGraph;
class frmColor;
class frmProblems;
struct ReportSource;
struct WriteProgress;

// The main window: its commands, how they are wired to the controls, and the protocol of the long
// operations (a load, a report save) that run beside it. Its state is kept in fields (the loaded
// project and its path, the settings with the switches and the four report colours); the caption,
// the check marks, the panels and the colour labels are derived from them. The controls and their
// places are ReportWindowUi's; the threads are ProjectLoader's and ReportSaver's.
class frmReport final : public QMainWindow {
    Q_OBJECT

public:
    // Restores the settings (from settingsFile, or the user's own when empty) and builds the
    // controls. prompts answers every question and dialog of the window.
    explicit frmReport(PromptBox &prompts, const QString &settingsFile = QString(), QWidget *parent = nullptr);
    ~frmReport() override;

    // The rest of start-up: the caption, showing the window, its colours, command state, layout
    // and column widths; then, once the window is up, the project named by the command line.
    void Start(const QString &commandLine);
    // The program's command line as one text: its arguments joined by blanks. Only a text that is
    // one project path (quotes removed) loads; anything else loads nothing.
    static QString CommandLineText(const QStringList &arguments);

    // Starts loading a project: with an empty path, the open dialog asks for one. A path that is
    // empty, not a file or not a ".vbp" loads nothing and says nothing, and so does a request while
    // busy: false. True when the load has started; LoadFinished is sent once its closing steps
    // are done, also after a stop.
    bool LoadProject(const QString &path);
    // The report commands: the save dialog, then the report written from the ticked tree on a
    // worker thread. True when a save has started; SaveFinished tells how it ended.
    bool SaveTextReport();
    bool SaveHtmlReport();
    // The procedure list with its cross reference as CSV, in UTF-8 or code page 932 as the settings say.
    bool SaveProcedureCsv();
    // Opens (or closes) every node at once, keeping the selected node in view.
    void ExpandAll(bool expand);
    // Selects the procedure that the selected call or caller node stands for.
    void JumpToTarget();
    // The palette opens under the colour label and the label's report colour becomes the one picked.
    void ChooseColor(int index);
    // Sets one report colour (0 page, 1 project, 2 folders, 3 items) and repaints what it paints.
    void SetReportColour(int index, WinColour colour);

    // The busy protocol of the long operations: set when the real work starts, cleared when it ends,
    // finished or stopped; both recompute the command state, so what a running operation refuses
    // is usable again when it ends. A stop confirmed by the user is passed on to the operation.
    bool IsBusy() const { return mBusy; }
    void BeginBusy();
    void EndBusy();
    bool StopRequested() const { return mStopRequested; }
    // The closing steps of a load: the finished or stopped load's result is shown, coloured and
    // selected, the list fitted, the project remembered in the recent list and the caption, the
    // outcome and the problems reported, and the busy state ended.
    void FinishLoad(LoadedProject loaded);

    // The program's description, as the reports name it.
    QString Description() const;
    // The same in the language of the window: the caption and the About box.
    QString ShownDescription() const;
    bool IsProjectLoaded() const { return !mProjectPath.isEmpty(); }
    const LoadedProject &Project() const { return *mProject; }
    ViewSwitches Switches() const { return mSettings.switches; }
    WinColour ReportColour(int index) const { return mSettings.colours[static_cast<std::size_t>(index)]; }
    QString OpenPath() const { return mSettings.openPath; }
    QString SavePath() const { return mSettings.savePath; }
    QString InfoText() const;
    // A text of its own on the message line (a node's key, a problem), kept as it is when the
    // language changes.
    void SetInfoText(const QString &text);
    // The language of the window's texts: "ja" (the default) or "en". Kept in the settings and
    // shown at once, Qt's own dialogs included.
    QString Language() const { return mSettings.language; }
    void SetLanguage(const QString &language);
    // A command by its name ("actOpen", ...).
    QAction *Action(const char *name) const;

public slots:
    // The session is ending (logoff, shutdown): closing is never refused from now on.
    void NoteSessionEnding();

signals:
    // A load has done its closing steps (finished, stopped, or the file could not be read).
    void LoadFinished();
    // A report save has ended: written or not.
    void SaveFinished(bool written);
    // The message line shows a new text.
    void InfoTextShown(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    // A new translation installed: every text shown again in its language.
    void changeEvent(QEvent *event) override;
    // A project file dropped from a file manager loads as if opened.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void WireCommands();
    bool SaveSettings();
    // What the window shows of its state.
    void ShowCaption();
    void ShowSwitches();
    // The encoding of the "文字コード" menu that the settings name, or the default one.
    QString ChosenEncoding() const;
    void ShowColours();
    void UpdateCommandState();
    // Sets every caption, tooltip, heading and status text again in the language installed now,
    // and re-derives the texts made from the window's state (the caption, the counts, the message
    // line's own messages).
    void RetranslateUi();
    // A message of the window's own on the message line, made again by message() whenever the
    // language changes.
    void SetInfoMessage(std::function<QString()> message);
    void ShowInfo(const QString &text);
    void ShowProblemCount();
    // "一致 12/20000件" or "未使用 3/20000件" while the list is filtered; "未使用 3 件、要確認 2 件
    // (全 20000 件)" for the unused when some of them need a review.
    void ShowMatchCount();
    // How the next load finds calls; a loaded project is loaded again with it at once.
    void SetCallReading(CallReading reading);
    // With the text rule, listing the unused says on the message line how far to trust it.
    void ShowReadingNote(bool unusedOnly);
    static QString ReadingNote();

    void SetSwitch(bool ViewSwitches::*member, bool on);
    void AskToStop();
    void ShowTreeMenu(const QPoint &viewportPos, bool atMouse);
    void OnNodeSelected(const QModelIndex &current);
    void OnProcedureChosen(const QModelIndex &current);
    // The source pane: shown or not, and the source of the selected node in it.
    void ShowSourcePane(bool show);
    void ShowSourceOf(NodeIndex node);
    // The selected node's member file in the editor, at its declaration's line.
    void OpenInEditor();
    void ChooseEditor();
    // The find field: the list filtered as the user types; the next or previous node in the tree.
    void FilterList(const QString &text);
    void FindInTree(bool forward);
    void OnColumnClick(int column);
    void SelectNode(NodeIndex node);
    // Selects the node as a step of the browse history (a jump, a click in the list).
    void GoToNode(NodeIndex node);
    void GoBack(bool back);
    NodeIndex SelectedNode() const;

    // What the user had opened and selected, by key, so that a reload of the same project shows it
    // again where the keys still exist.
    struct ViewState {
        QStringList expanded; // parents before their children
        QString selected;
    };
    ViewState CaptureViewState() const;
    void RestoreViewState(const ViewState &state);

    void OnProjectFileRead();
    void OnLoadFinished(LoadedProject &loaded);
    void OnLoadFailed(const ProblemList &problems);
    // Opens each project's node and its files' folder, as a load leaves them.
    void ExpandProjectsAndFiles();
    void InstallProject(std::unique_ptr<LoadedProject> project);
    void ShowProblems(const ProblemList &problems, const QString &projectPath);

    // The file commands (the two reports, the list as CSV) share their steps; they differ in these.
    // Writes a file on the worker thread, polling the stop request.
    using ReportJob =
        std::function<ReportResult(const QString &path, const std::atomic<bool> *stop, WriteProgress *progress)>;
    struct ReportCommand {
        QString filter;
        QString extension;
        // Source texts of the message line, translated when shown.
        const char *savingText = nullptr;
        const char *savedText = nullptr;
        // A report of the ticked tree, which is asked about first when it is very large.
        bool fromTicks = true;
        ReportJob write;
    };
    // A report of the ticked tree as it is now, written by write.
    ReportJob TreeReportJob(ReportResult (*write)(const QString &, const ReportSource &)) const;
    bool SaveReport(const ReportCommand &command);
    // What a report of the shown project is written from, its colours resolved now.
    ReportSource CurrentReportSource() const;
    // The call graph of the selected node's procedure in its own window.
    void ShowCallGraph();
    void OnSaveFinished(const ReportResult &result);

    PromptBox &mPrompts;
    std::unique_ptr<IconLibrary> mIcons;
    std::unique_ptr<SettingsStore> mStore;
    WindowSettings mSettings;
    RecentFileList mRecent;
    // The project shown, and its path while one is loaded (the caption shows it).
    std::unique_ptr<LoadedProject> mProject;
    QString mProjectPath;
    // The project shown before the running load; back on screen if the load cannot read its file.
    std::unique_ptr<LoadedProject> mPrevious;

    ProjectTreeModel *mTreeModel = nullptr;
    ProcedureListModel *mListModel = nullptr;
    std::unique_ptr<Commands> mCommands;
    ReportWindowUi *mUi = nullptr;
    frmColor *mColorPicker = nullptr;
    frmProblems *mProblems = nullptr;
    ProjectLoader *mLoader = nullptr;
    ReportSaver *mSaver = nullptr;
    frmCallGraph *mCallGraph = nullptr;

    FileDialogRequest dlgReport;
    bool mBusy = false;
    bool mStopRequested = false;
    bool mAskingToStop = false;
    bool mSessionEnding = false;
    // The running save: what it shows when it ends.
    ReportCommand mSaving;
    QString mInfoBeforeSave;
    std::function<QString()> mInfoMessageBeforeSave;
    // What the message line shows when it is a message of the window's own; empty otherwise.
    std::function<QString()> mInfoMessage;
    // The problems of the last load, counted on the status bar.
    int mProblemCount = 0;
    QString mSavingPath;
    // The files of the shown project, handed to a load that only reads its calls another way.
    std::shared_ptr<const ReadFiles> mReuseFiles;
    ViewState mReloadView;
    // The search of the find field's text in the tree shown, kept for the next F3.
    std::unique_ptr<TreeSearch> mSearch;
    QString mSearchText;
    BrowseHistory mHistory;
    // The list's selection is being set to follow the tree's, not by the user.
    bool mListFollowsTree = false;
    // The procedure list's sort direction, flipped by every header click whichever the column.
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
};
