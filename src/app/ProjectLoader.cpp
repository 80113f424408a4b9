/*
 * Runs the load function on a BackgroundJob and turns its outcome into Finished or Failed signals.
 * Start hands the load the job's stop flag and throttled progress callbacks, and keeps the path so
 * that failure messages can name it. OnFinished and OnFailed run when the job reports back.
 * Dispose frees dropped projects in QtConcurrent tasks, and the destructor waits for those tasks.
 */
#include "app/ProjectLoader.h"

#include "app/ProgressThrottle.h"
#include "load/ProjectLoad.h"

#include <QtConcurrent>

ProjectLoader::ProjectLoader(QObject *parent, LoadFunction load)
    : QObject(parent), mLoad(load ? std::move(load) : LoadFunction(&LoadProject))
{
    connect(&mJob, &BackgroundJob::Finished, this, &ProjectLoader::OnFinished);
    connect(&mJob, &BackgroundJob::Failed, this, &ProjectLoader::OnFailed);
}

void ProjectLoader::Start(const QString &path, LoadOptions options)
{
    mPath = path;
    // The worker gets its own copies of the path, the load function and the options; the callbacks
    // hold run by reference, which is valid only while this lambda runs.
    mJob.Start([this, path, load = mLoad, options = std::move(options)](BackgroundJob::Run &run) mutable {
        options.stop = run.StopFlag();
        // One throttle per load; the worker alone asks it.
        auto throttle = std::make_shared<ProgressThrottle>();
        options.progress = [this, &run, throttle](const LoadProgress &progress) {
            // Only the tree-expanding phase is reported; other phases, and reports that come
            // within the interval, are dropped.
            if (progress.phase != LoadProgress::Phase::Expanding || !throttle->Due())
                return;
            // On the worker, which waits here: the tree is not changing while the key is read.
            const QString text = tr("ツリー作成中...   %1/%2(%3)")
                                     .arg(progress.index)
                                     .arg(progress.count)
                                     .arg(progress.tree->Key(progress.node));
            run.Tell([this, text] { emit Progress(text); });
        };
        options.projectFileRead = [this, &run] { run.Tell([this] { emit ProjectFileRead(); }); };
        return load(path, options);
    });
}

void ProjectLoader::OnFinished()
{
    LoadedProject project = mJob.TakeResult<LoadedProject>();
    // A load that returns without loaded set is reported as Failed, with the problems it gave.
    if (project.loaded)
        emit Finished(project);
    else
        emit Failed(project.problems);
}

void ProjectLoader::OnFailed(const QString &reason, bool outOfMemory)
{
    // Nothing of the load is kept; the window goes on with what it had.
    const QString message = outOfMemory ? tr("メモリが足りないため、プロジェクトを読み込めませんでした")
                                        : tr("プロジェクトを読み込めませんでした: %1").arg(reason);
    emit Failed({{mPath, 0, message}});
}

void ProjectLoader::Dispose(std::unique_ptr<LoadedProject> project)
{
    if (!project)
        return;
    // Finished frees are dropped first, so the list does not grow with every project disposed.
    std::erase_if(mDisposals, [](const QFuture<void> &disposal) { return disposal.isFinished(); });
    mDisposals.push_back(
        QtConcurrent::run([doomed = std::shared_ptr<LoadedProject>(std::move(project))]() mutable { doomed.reset(); }));
}

ProjectLoader::~ProjectLoader()
{
    for (QFuture<void> &disposal : mDisposals)
        disposal.waitForFinished();
}
