#include "app/ProjectLoader.h"

#include "app/ProgressThrottle.h"
#include "load/ProjectLoad.h"

#include <QtConcurrent>

ProjectLoader::ProjectLoader(QObject *parent) : QObject(parent)
{
    connect(&mWatcher, &QFutureWatcherBase::finished, this, &ProjectLoader::OnFinished);
}

ProjectLoader::~ProjectLoader()
{
    if (mWatcher.isRunning()) {
        mStop = true;
        mWatcher.waitForFinished();
    }
}

void ProjectLoader::Start(const QString &path, LoadOptions options)
{
    mStop = false;
    mActive = true;
    const int generation = ++mGeneration;
    options.stop = &mStop;
    // One throttle per load; the worker alone asks it.
    auto throttle = std::make_shared<ProgressThrottle>();
    options.progress = [this, generation, throttle](const LoadProgress &progress) {
        if (progress.phase != LoadProgress::Phase::Expanding || !throttle->Due())
            return;
        // On the worker, which waits here: the tree is not changing while the key is read.
        const QString text = tr("ツリー作成中...   %1/%2(%3)")
                                 .arg(progress.index)
                                 .arg(progress.count)
                                 .arg(progress.tree->Key(progress.node));
        QMetaObject::invokeMethod(
            this,
            [this, text, generation] {
                // Not after the load's end, which may come first: it was queued earlier.
                if (generation == mGeneration && mActive)
                    emit Progress(text);
            },
            Qt::QueuedConnection);
    };
    options.projectFileRead = [this, generation] {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == mGeneration)
                    emit ProjectFileRead();
            },
            Qt::QueuedConnection);
    };
    mWatcher.setFuture(QtConcurrent::run([path, options = std::move(options)] {
        try {
            return LoadProject(path, options);
        } catch (const std::bad_alloc &) {
            // Nothing of the load is kept; the window goes on with what it had.
            LoadedProject failed;
            failed.path = path;
            failed.problems.append({path, 0, tr("メモリが足りないため、プロジェクトを読み込めませんでした")});
            return failed;
        }
    }));
}

void ProjectLoader::OnFinished()
{
    mActive = false;
    LoadedProject project = mWatcher.future().takeResult();
    if (project.loaded)
        emit Finished(project);
    else
        emit Failed(project.problems);
}

void ProjectLoader::Dispose(std::unique_ptr<LoadedProject> project)
{
    if (!project)
        return;
    (void)QtConcurrent::run(
        [doomed = std::shared_ptr<LoadedProject>(std::move(project))]() mutable { doomed.reset(); });
}
