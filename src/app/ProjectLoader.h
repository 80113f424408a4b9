#pragma once

#include "app/BackgroundJob.h"
#include "load/LoadedProject.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Loads projects for the window as a BackgroundJob, one at a time: the window never waits for a
// load. Progress is passed on as the message line's text, a few dozen times a second at most; a
// stop request is polled by the load; the projects the window lets go of are freed off its thread.
class ProjectLoader final : public QObject {
    Q_OBJECT

public:
    // How a path is loaded: LoadProject, or a stand-in of a test.
    using LoadFunction = std::function<LoadedProject(const QString &path, const LoadOptions &options)>;

    explicit ProjectLoader(QObject *parent = nullptr, LoadFunction load = {});
    ~ProjectLoader() override;

    // Starts loading path; the stop request and the progress of options are the loader's own.
    void Start(const QString &path, LoadOptions options);
    // Asks the running load to stop at its next line or node.
    void Stop() { mJob.Stop(); }
    bool IsRunning() const { return mJob.IsRunning(); }

    // Frees the project on a worker thread: freeing a tree of a million nodes takes tens of
    // milliseconds. The loader waits for what it frees when it goes: a thread still freeing when
    // the program ends would be cut off in the middle of the heap.
    void Dispose(std::unique_ptr<LoadedProject> project);

signals:
    // "ツリー作成中...   12/340(modMain.Init)": the node being visited, the nodes so far, its key.
    void Progress(const QString &text);
    // The project file has been read and is text: the load will end with a project, unless it
    // throws.
    void ProjectFileRead();
    // The load has ended with a project, finished or stopped (then project.cancelled is set).
    void Finished(LoadedProject &project);
    // The file could not be read as a project at all, or the load threw; the problems say why,
    // naming the path asked for.
    void Failed(const ProblemList &problems);

private:
    void OnFinished();
    void OnFailed(const QString &reason, bool outOfMemory);

    // Frees still running; waited for when the loader goes.
    std::vector<QFuture<void>> mDisposals;
    // Declared last: destroyed first, so a running load is stopped and waited for while the
    // loader it reports to is whole.
    LoadFunction mLoad;
    QString mPath;
    BackgroundJob mJob;
};
