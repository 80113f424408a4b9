#pragma once

#include "app/BusyState.h"
#include "app/MessageLine.h"
#include "app/RecentFileList.h"
#include "app/ReportCommands.h"
#include "app/ShownProject.h"
#include "app/TreeNavigator.h"
#include "app/ViewOptions.h"
#include "app/WindowSettings.h"

#include <QMainWindow>

#include <memory>

class Commands;
class FindBar;
class IconLibrary;
class ManualOpener;
class ProcedureListModel;
class ProjectLoader;
class ProjectTreeModel;
class PromptBox;
class QAction;
class ReportWindowUi;
class SettingsStore;
class SourcePane;
class frmAssessment;
class frmCallGraph;
class frmProblems;

// The main window. It creates its parts, places them and wires them together:
// - TreeNavigator: the selection, the browse history, jumps, the view kept across loads;
// - FindBar: the find field, the list's filter and count, finding in the tree;
// - SourcePane: the source of the selected node and the editor command;
// - ReportCommands: the reports and the CSV, saved beside the window;
// - MessageLine: the status bar's message;
// - ViewOptions: the View menu's switches, depths, encodings and readings, the report colours;
// - BusyState: whether a load or a save runs, and the question whether to stop it.
// What is left here is the window's own: its settings, language and caption, the enabled
// commands, the protocol of a load, and closing.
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
    static QString CommandLineText(const QStringList &arguments) { return arguments.join(u' '); }

    // Starts loading a project: with an empty path, the open dialog asks for one. A path that is
    // empty, not a file or not a ".vbp" loads nothing and says nothing, and so does a request while
    // busy: false. True when the load has started; LoadFinished is sent once its closing steps
    // are done, also after a stop or a failure.
    bool LoadProject(const QString &path);
    // The closing steps of a load: the finished or stopped load's result is shown, coloured and
    // selected, the list fitted, the project remembered in the recent list and the caption, the
    // outcome and the problems reported, and the busy state ended.
    void FinishLoad(LoadedProject loaded);

    // The parts, read and driven through their own interfaces (the tests do).
    TreeNavigator &Navigator() const { return *mNavigator; }
    ManualOpener &ManualPages() const { return *mManual; }
    ReportCommands &Reports() const { return *mReports; }
    // The overview window ("プロジェクトの概要"), once it has been shown; null before.
    frmAssessment *Overview() const { return mAssessment.get(); }
    BusyState &Busy() const { return *mBusy; }
    ViewOptions &Options() const { return *mOptions; }
    // What the window and its parts keep between sessions, as they are now.
    const WindowSettings &Settings() const { return mSettings; }

    // The program's description, as the reports name it.
    QString Description() const;
    // The same in the language of the window: the caption and the About box.
    QString ShownDescription() const;
    bool IsProjectLoaded() const { return mShown.IsLoaded(); }
    const LoadedProject &Project() const { return *mShown; }
    QString InfoText() const { return mMessages->Text(); }
    // A text of its own on the message line (a node's key, a problem), kept as it is when the
    // language changes.
    void SetInfoText(const QString &text) { mMessages->SetText(text); }
    // The language of the window's texts: "ja" (the default) or "en". Kept in the settings and
    // shown at once, Qt's own dialogs included.
    QString Language() const { return mSettings.language; }
    void SetLanguage(const QString &language);
    // A command by its name ("actOpen", ...).
    QAction *Action(const char *name) const;

public slots:
    // The session is ending (logoff, shutdown): closing is never refused from now on.
    void NoteSessionEnding() { mSessionEnding = true; }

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

private:
    void WireCommands();
    bool SaveSettings();
    // What the window shows of its state.
    void ShowCaption();
    // The Language menu's check mark on the language of the settings.
    void ShowLanguageCheck();
    void UpdateCommandState();
    // Sets every caption, tooltip, heading and status text again in the language installed now,
    // and re-derives the texts made from the window's state (the caption, the counts, the message
    // line's own messages).
    void RetranslateUi();
    void ShowProblemCount();
    // Another reading of calls chosen: a loaded project is loaded again with it at once.
    void ReadCallsAgain(CallReading reading);

    void OnProjectFileRead();
    void OnLoadFinished(LoadedProject &loaded);
    // The load could not read the file, or threw: the shown project stays as it was.
    void OnLoadFailed(const ProblemList &problems);
    // Shows another project in the models and the parts; the one shown before is handed back.
    std::unique_ptr<LoadedProject> InstallProject(std::unique_ptr<LoadedProject> project);
    // The tooltip of a member whose file could not be read: why, as the file is now.
    static QString UnreadTip(const QString &path, const QString &problem);
    // The message line's word after a step of "*" or 全展開.
    static QString ExpansionText(const ExpansionProgress &progress);
    void ShowProblems(const ProblemList &problems, const QString &projectPath);
    // The call graph of the selected node's procedure in its own window.
    void ShowCallGraph();
    // The place a procedure's reason to review names, selected in the tree and its line in the
    // source pane.
    void ShowReviewPlace(int procedure);
    // "プロジェクトの概要": the assessment of the project shown, in its window.
    void ShowAssessment();

    PromptBox &mPrompts;
    std::unique_ptr<IconLibrary> mIcons;
    std::unique_ptr<SettingsStore> mStore;
    WindowSettings mSettings;
    RecentFileList mRecent;
    ShownProject mShown;
    // The project shown before the running load; back on screen if the load fails.
    std::unique_ptr<LoadedProject> mPrevious;
    // The running load's path, and how the shown project was viewed when it started.
    QString mLoadingPath;
    TreeNavigator::ViewState mViewBeforeLoad;
    // A reload shows again what was open and selected.
    bool mReloading = false;
    // The load under way reads the shown project again by the other reading of calls.
    bool mReadingSwitched = false;
    // Whether the list showed rows when it was last filled: rows that come after none get their
    // columns fitted, which were fitted to the headings alone.
    bool mListHadRows = false;
    // The files of the shown project, handed to a load that only reads its calls another way.
    std::shared_ptr<const ReadFiles> mReuseFiles;
    // The problems of the last load, counted on the status bar and listed in the problems window.
    int mProblemCount = 0; // without the notes
    int mNoteCount = 0;
    ProblemList mListedProblems;
    bool mSessionEnding = false;

    ProjectTreeModel *mTreeModel = nullptr;
    ProcedureListModel *mListModel = nullptr;
    std::unique_ptr<Commands> mCommands;
    ReportWindowUi *mUi = nullptr;
    BusyState *mBusy = nullptr;
    MessageLine *mMessages = nullptr;
    TreeNavigator *mNavigator = nullptr;
    FindBar *mFind = nullptr;
    SourcePane *mSource = nullptr;
    ReportCommands *mReports = nullptr;
    ViewOptions *mOptions = nullptr;
    frmProblems *mProblems = nullptr;
    ManualOpener *mManual = nullptr;
    ProjectLoader *mLoader = nullptr;
    frmCallGraph *mCallGraph = nullptr;
    // Made when first shown; a window of its own, without a parent, that goes with this one.
    std::unique_ptr<frmAssessment> mAssessment;
};
