#pragma once

#include "load/LoadedProject.h"

#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <memory>

// Loads projects for the window on a worker thread, one at a time: the window never waits for a
// load. Progress is passed on as the message line's text, a few dozen times a second at most; a
// stop request is polled by the load; the projects the window lets go of are freed off its thread.
class ProjectLoader final : public QObject {
    Q_OBJECT

public:
    explicit ProjectLoader(QObject *parent = nullptr);
    // A running load is stopped and waited for: it reports to this object.
    ~ProjectLoader() override;

    // Starts loading path; the stop request and the progress of options are the loader's own.
    void Start(const QString &path, LoadOptions options);
    // Asks the running load to stop at its next line or node.
    void Stop() { mStop = true; }
    bool IsRunning() const { return mWatcher.isRunning(); }

    // Frees the project on a worker thread: freeing a tree of a million nodes takes tens of
    // milliseconds.
    static void Dispose(std::unique_ptr<LoadedProject> project);

signals:
    // "ツリー作成中...   12/340(modMain.Init)": the node being visited, the nodes so far, its key.
    void Progress(const QString &text);
    // The project file has been read and is text: the load will end with a project.
    void ProjectFileRead();
    // The load has ended with a project, finished or stopped (then project.cancelled is set).
    void Finished(LoadedProject &project);
    // The file could not be read as a project at all; the problems say why.
    void Failed(const ProblemList &problems);

private:
    void OnFinished();

    QFutureWatcher<LoadedProject> mWatcher;
    std::atomic<bool> mStop{false};
    // Counts the loads, so that a progress text of an earlier load is never passed on.
    int mGeneration = 0;
    // From Start until the end of the load has been passed on.
    bool mActive = false;
};
