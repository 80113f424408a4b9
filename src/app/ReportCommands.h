#pragma once

#include "app/MessageLine.h"
#include "report/ReportColours.h"
#include "report/ReportFile.h"
#include "report/ReportResult.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class BackgroundJob;
class BusyState;
class Commands;
class ProjectTreeModel;
class ProcedureListModel;
class PromptBox;
class QAction;
class QWidget;
class ReportSaver;
struct ReportSource;
struct ReportTree;
class ShownProject;
struct ReportSettings;
struct WriteProgress;

// The files written from the shown project: the text, HTML and web reports of the ticked tree and the
// procedure list as CSV, with their encodings' check marks. A save asks about a very large report
// first, runs as a BackgroundJob while the window is busy, and keeps the ticks as they were at its
// start until it ends.
class ReportCommands final : public QObject {
    Q_OBJECT

public:
    // A report of the ticked tree: TextReport::Write, HtmlReport::Write, the web report.
    using TreeWrite = std::function<ReportResult(const QString &, const ReportSource &)>;
    // The save dialog's filter pairs of a report of the ticked tree, one for each encoding.
    enum ReportFilter : int { kCodePage932Filter = 0, kUtf8Filter = 1 };
    // Writes a file on the worker thread, polling the stop request.
    using Job =
        std::function<ReportResult(const QString &path, const std::atomic<bool> *stop, WriteProgress *progress)>;
    // What the file commands differ in; they share every step.
    struct Command {
        QString filter;
        QString extension;
        // Source texts of the message line, translated when shown.
        const char *savingText = nullptr;
        const char *savedText = nullptr;
        // A report of the ticked tree, which is asked about first when it is very large.
        bool fromTicks = true;
        Job write;
        // The rows written when the list was filtered, said instead of savedText; -1: not filtered.
        int filteredRows = -1;
        // When set, the file is written from the tree (write is made from it once the dialog is
        // confirmed), grown whole first when the window grows call trees on demand.
        TreeWrite treeWrite = nullptr;
        // The filter holds one pair per ReportFilter: the dialog offers the report's encoding.
        bool offersEncodings = false;
    };

    // colours: the report colours the view keeps, read when a report is written.
    ReportCommands(const Commands &commands, const ShownProject &shown, ReportSettings &settings,
                   const ReportColours &colours, BusyState &busy, MessageLine &messages, ProjectTreeModel &treeModel,
                   const ProcedureListModel &listModel, PromptBox &prompts, QWidget &window);

    // The save dialog, then the file written. True when a save has started (a report whose call
    // trees must first be grown whole starts at once, and asks its questions once they have);
    // SaveFinished tells how it ended. The reports' dialog offers code page 932 and UTF-8, the setting's choice first;
    // the encoding chosen there is written and becomes the setting (the View menu's check item).
    bool SaveTextReport();
    bool SaveHtmlReport();
    // The web report of the ticked tree and the procedure list.
    bool SaveWebReport();
    // In UTF-8 or code page 932 as the settings say; the rows the list shows while it is filtered
    // (the find text, the unused only), in the list's order.
    bool SaveProcedureCsv();
    bool Save(const Command &command);

signals:
    // A save has ended: written or not.
    void SaveFinished(bool written);

private:
    // A report of the ticked tree as it is now, written by write.
    Job TreeReportJob(TreeWrite write) const;
    // What a report of the shown project is written from, its colours resolved now: the tree grown
    // whole for the save when there is one.
    ReportSource CurrentReportSource() const;
    // The save once the tree it is written from is ready, the message line to show again when it
    // does not start given when it has already changed.
    bool SaveFromTree(const Command &command, std::optional<MessageLine::Content> before = std::nullopt);
    // The shown tree grown whole as the command line grows it, with the window's ticks, and the
    // report's size when the save asks about it.
    struct GrownTree {
        std::shared_ptr<const ReportTree> tree; // null when the work failed
        std::optional<ReportFile::Size> size;
    };
    // The pending save goes on with the grown tree, or ends (failure says why when the work failed).
    void OnWholeTreeGrown(GrownTree grown, const QString &failure);
    // How a report is measured before it is asked about: TextReport::Measure, HtmlReport::Measure,
    // or null for a file that is not asked about.
    using Measure = ReportFile::Size (*)(const ReportSource &);
    static Measure MeasureOf(const Command &command);
    // A report too large is refused, and a very large one asked about: true when it may be written.
    bool AcceptSize(const Command &command);
    void OnSaveFinished(const ReportResult &result);

    const ShownProject &mShown;
    const ProcedureListModel &mListModel;
    QAction &mReportUtf8;
    ReportSettings &mSettings;
    const ReportColours &mColours;
    BusyState &mBusy;
    MessageLine &mMessages;
    PromptBox &mPrompts;
    QWidget &mWindow;
    ReportSaver *mSaver = nullptr;
    // Grows the shown tree whole for a report, when its call trees grow as they are opened; the
    // save waiting for it.
    BackgroundJob *mGrower = nullptr;
    Command mPending;
    // The tree of the save being made, grown whole; null when the shown tree is written.
    std::shared_ptr<const ReportTree> mWholeTree;
    std::optional<ReportFile::Size> mWholeTreeSize;
    // The running save: what it shows when it ends, and what the message line showed before.
    Command mSaving;
    QString mSavingPath;
    // Until a report is saved in this session, the save dialog starts in the project's folder, not
    // in the kept one, which is where the program was started when nothing was ever saved.
    bool mSavedThisSession = false;
    MessageLine::Content mBeforeSave;
};
