#pragma once

#include "colour/ColourValues.h"
#include "colour/ReportColourPainter.h"
#include "project/LoadedProject.h"
#include "project/ViewSwitches.h"
#include "services/FileDialogRequest.h"
#include "services/RecentFileList.h"

#include <QFutureWatcher>
#include <QMainWindow>

#include <array>
#include <atomic>
#include <memory>

class IconLibrary;
class ProcedureListModel;
class ProjectTreeModel;
class PromptBox;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;
class ReportColourChooser;
struct ReportResult;
struct ReportSource;
class SettingsStore;
class ViewPanel;
class frmColor;
class frmProblems;

// The main window: the project tree over the procedure list, the toolbar with the colour strip,
// the view bar with the seven switches, the message line, the menus, and the run-time state they
// share. Every command is one QAction, shared by its menu item and its toolbar button, so each
// command has one code path and one enabled state; UpdateCommandState is the only place that sets
// enabled states.
//
// A load runs on a worker thread; the window stays responsive, shows the progress and can stop
// it. The window paints the report colours on its tree (ReportColourPainter).
class frmReport final : public QMainWindow, public ReportColourPainter {
    Q_OBJECT

public:
    // Menu item numbers that other code addresses.
    enum FileItem {
        kOpen = 0,
        kSaveText = 2,
        kSaveHtml = 3,
        kRecentFirst = 5,
        kRecentLast = 9,
        kReload = 11,
        kQuit = 13
    };
    enum TreeItem { kExpandAll = 0, kCollapseAll = 1, kJump = 3 };
    enum ViewItem { kConst = 0, kApi = 1, kType = 2, kEnum = 3, kDim = 4, kCall = 6, kRev = 7 };

    // Restores the settings (from settingsFile, or the user's own when empty), builds the controls
    // and binds the recent projects. prompts answers every question and dialog of the window.
    explicit frmReport(PromptBox &prompts, const QString &settingsFile = QString(), QWidget *parent = nullptr);
    ~frmReport() override;

    // The rest of start-up: the caption, showing the window, the page colour, command state, layout
    // and column widths; then, once the window is up, the project named by the command line.
    void Start(const QString &commandLine);
    // The program's command line as one text: its arguments joined by blanks. Only a text that is
    // one project path (quotes removed) loads; anything else loads nothing.
    static QString CommandLineText(const QStringList &arguments);

    // Starts loading a project: with an empty path, the open dialog asks for one. A path that is
    // empty, not a file or not a ".vbp" loads nothing and says nothing, and so does a request while
    // busy: false. True when the load has started; it runs on a worker thread, and LoadFinished
    // is sent once its closing steps are done, also after a stop.
    bool LoadProject(const QString &path);
    // Recomputes every enabled state and the look of the view panels.
    void UpdateCommandState();
    // Opens (or closes) every node at once, keeping the selected node in view.
    void ExpandAll(bool expand);
    // Selects the procedure that the selected call or caller node stands for.
    void JumpToTarget();
    // Toggles a view switch; "呼出ツリー作成" and "逆引きツリー作成" are never both on afterwards.
    void ViewToggle(int item);

    // The busy protocol of the long operations (load, report save): set when the real work starts,
    // cleared when it ends, finished or stopped; both recompute the command state, so what a running
    // operation refuses is usable again when it ends. A stop confirmed by the user is a request that
    // the running operation polls.
    bool IsBusy() const { return mBusy; }
    void BeginBusy();
    void EndBusy();
    bool StopRequested() const { return mStop.load(); }
    // The closing steps of a load, on this thread: the finished or stopped load's result is shown,
    // coloured and selected, the list fitted, the project remembered in the recent list and the
    // caption, the outcome and the problems reported, and the busy state ended.
    void FinishLoad(LoadedProject loaded);

    QString Description() const;
    bool IsProjectLoaded() const;
    ViewSwitches Switches() const;
    WinColour ReportColour(int index) const;
    WinColour ReportTextColour(int index) const;
    // Sets one report colour (0 page, 1 project, 2 folders, 3 items) and repaints the tree and
    // the window's background with the four colours.
    void SetReportColour(int index, WinColour colour);
    QString InfoText() const;
    void SetInfoText(const QString &text);

    // What the report colours paint: the tree's nodes through its model, the tree's own
    // background and text, the window's background.
    void SetTreeBackColor(WinColour back) override;
    void SetTreeForeColor(WinColour text) override;
    void SetLevelColors(int level, WinColour text, WinColour back) override;
    void SetWindowBackColor(WinColour back) override;

    QString OpenPath() const { return mOpenPath; }
    QString SavePath() const { return mSavePath; }
    const LoadedProject &Project() const { return *mProject; }

    QAction *FileMenuItem(int index) const { return mnuF[static_cast<std::size_t>(index)]; }
    QAction *TreeMenuItem(int index) const { return mnuT[static_cast<std::size_t>(index)]; }
    QAction *ViewMenuItem(int index) const { return mnuV[static_cast<std::size_t>(index)]; }
    QAction *HelpMenuItem(int index) const { return mnuH[static_cast<std::size_t>(index)]; }
    QMenu *TreeMenu() const { return mnuTree; }
    QToolBar *ToolBar() const { return tlbReport; }
    ViewPanel *Panel(const QString &key) const;
    QTreeView *TreeView() const { return trvReport; }
    QTreeView *ProcedureView() const { return lsvFuncs; }
    ProjectTreeModel *TreeModel() const { return mTreeModel; }
    ProcedureListModel *ListModel() const { return mListModel; }
    QLabel *ColourSwatch(int index) const { return lblColor[static_cast<std::size_t>(index)]; }
    frmColor *ColourPicker() const { return mColorPicker; }
    // The problems of the last load: the status-bar button that counts them (hidden when there are
    // none) and the window that lists them.
    QToolButton *ProblemButton() const { return mbtnProblems; }
    frmProblems *ProblemWindow() const { return mProblems; }

public slots:
    // The report commands: the save dialog, then the report written from the ticked tree. True
    // when a report was written; false after a cancelled dialog, another extension or a failure.
    bool SaveTextReport();
    bool SaveHtmlReport();
    // A click on a colour label: the palette opens under it and the label takes the colour picked.
    void ChooseColor(int index);
    // The session is ending (logoff, shutdown): closing is never refused from now on.
    void NoteSessionEnding();

signals:
    // A load has done its closing steps (finished, stopped, or the file could not be read).
    void LoadFinished();
    // The message line shows a new text.
    void InfoTextShown(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateViewBar();
    void CreateClientArea();
    void RestoreSettings();
    bool SaveSettings();
    void ApplyLayout();
    void AutoSizeColumns();

    void OnFileItem(int index);
    void OnTreeItem(int index);
    void OnViewItem(int item);
    void OnHelpItem(int index);
    void OnViewPanel(const QString &key);
    void OnCancelClicked();
    void OnTreeMouseRight(const QPoint &globalPos);
    // Browsing: a node selected, a column header clicked.
    void OnNodeSelected(const QModelIndex &current);
    void OnColumnClick(int column);
    // Asks whether to stop the running operation; on Yes the stop is requested.
    void AskToStop();

    // The steps of a load around the reader, which runs on a worker thread.
    void BeginLoad();
    void RunLoad(const QString &path, LoadOptions options);
    // On the worker thread: passes a due progress report on to the message line.
    void ReportProgress(const LoadProgress &progress, int generation);
    void ShowProgress(const QString &text, int generation);
    void InstallProject(std::unique_ptr<LoadedProject> project);
    void DisposeInBackground(std::unique_ptr<LoadedProject> project);
    void ShowExpandedNodes();
    void SelectNode(NodeIndex node);
    void ShowProblems(const ProblemList &problems);
    void OnProblemButton();

    // The two report commands share their steps; they differ in these.
    struct ReportCommand {
        QString filter;
        QString extension;
        QString savingText;
        QString savedText;
        ReportResult (*write)(const QString &path, const ReportSource &source);
    };
    bool SaveReport(const ReportCommand &command);

    PromptBox &mPrompts;
    std::unique_ptr<IconLibrary> mIcons;
    std::unique_ptr<SettingsStore> mSettings;
    RecentFileList mRecent;
    std::unique_ptr<LoadedProject> mProject;
    // The project shown before the running load; back on screen if the load cannot read its file.
    std::unique_ptr<LoadedProject> mPrevious;
    QFutureWatcher<LoadedProject> mLoadWatcher;
    // Counts the loads, so that a progress report of an earlier load is never shown.
    int mLoadGeneration = 0;

    // The controls.
    QWidget *mClient = nullptr;
    QWidget *mBackdrop = nullptr;
    QPushButton *cmdCancel = nullptr;
    QTreeView *lsvFuncs = nullptr;
    QTreeView *trvReport = nullptr;
    QStatusBar *stbReport = nullptr;
    QToolBar *tlbReport = nullptr;
    QWidget *picColor = nullptr;
    std::array<QLabel *, 4> lblColor{};
    frmColor *mColorPicker = nullptr;
    ReportColourChooser *mColours = nullptr;
    frmProblems *mProblems = nullptr;
    QToolButton *mbtnProblems = nullptr;
    QWidget *stbView = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuTree = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuHelp = nullptr;
    std::array<QAction *, 14> mnuF{};
    std::array<QAction *, 4> mnuT{};
    std::array<QAction *, 8> mnuV{};
    std::array<QAction *, 1> mnuH{};
    ProjectTreeModel *mTreeModel = nullptr;
    ProcedureListModel *mListModel = nullptr;

    // Toolbar buttons and panels by their keys (the buttons are the shared actions).
    QAction *mbtnOpen = nullptr;
    QAction *mbtnRefresh = nullptr;
    QAction *mbtnExpand = nullptr;
    QAction *mbtnCompless = nullptr;
    QAction *mbtnText = nullptr;
    QAction *mbtnHtml = nullptr;
    QAction *mbtnColor = nullptr;
    QLabel *mpnlInfo = nullptr;
    std::array<ViewPanel *, 7> mpnlViews{}; // Const, Api, Type, Enum, Dim, Call, Rev

    FileDialogRequest dlgReport;
    QString mOpenPath;
    QString mSavePath;
    bool mBusy = false;
    std::atomic<bool> mStop{false};
    bool mSessionEnding = false;
    // The procedure list's sort direction, flipped by every header click whichever the column.
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
};
