#pragma once

#include "app/MessageLine.h"
#include "report/ReportResult.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class BusyState;
class Commands;
class ProjectTreeModel;
class PromptBox;
class QWidget;
class ReportSaver;
struct ReportSource;
struct ShownProject;
struct WindowSettings;
struct WriteProgress;

// The files written from the shown project: the text, HTML and web reports of the ticked tree and the
// procedure list as CSV, with their encodings' check marks. A save asks about a very large report
// first, runs as a BackgroundJob while the window is busy, and keeps the ticks as they were at its
// start until it ends.
class ReportCommands final : public QObject {
    Q_OBJECT

public:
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
    };

    ReportCommands(const Commands &commands, const ShownProject &shown, WindowSettings &settings, BusyState &busy,
                   MessageLine &messages, ProjectTreeModel &treeModel, PromptBox &prompts, QWidget &window);

    // The save dialog, then the file written. True when a save has started; SaveFinished tells
    // how it ended.
    bool SaveTextReport();
    bool SaveHtmlReport();
    // The web report of the ticked tree and the procedure list.
    bool SaveWebReport();
    // In UTF-8 or code page 932 as the settings say.
    bool SaveProcedureCsv();
    bool Save(const Command &command);

signals:
    // A save has ended: written or not.
    void SaveFinished(bool written);

private:
    // A report of the ticked tree as it is now, written by write.
    Job TreeReportJob(ReportResult (*write)(const QString &, const ReportSource &)) const;
    // What a report of the shown project is written from, its colours resolved now.
    ReportSource CurrentReportSource() const;
    // A report too large is refused, and a very large one asked about: true when it may be written.
    bool AcceptSize(const Command &command);
    void OnSaveFinished(const ReportResult &result);

    const ShownProject &mShown;
    WindowSettings &mSettings;
    BusyState &mBusy;
    MessageLine &mMessages;
    PromptBox &mPrompts;
    QWidget &mWindow;
    ReportSaver *mSaver = nullptr;
    // The running save: what it shows when it ends, and what the message line showed before.
    Command mSaving;
    QString mSavingPath;
    MessageLine::Content mBeforeSave;
};
