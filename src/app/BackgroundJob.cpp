/*
 * Runs one work at a time on a QtConcurrent thread and hands its outcome back on the window's
 * thread. StartErased makes a new Run with a fresh number. The watcher's finished signal then
 * calls OnEnded, which moves the result or failure out and drops mRun. Tell and the progress timer
 * both check mRun, so timer ticks after the end do nothing and messages from an ended run are
 * lost.
 */
#include "app/BackgroundJob.h"

#include <QtConcurrent>

#include <exception>
#include <new>

void BackgroundJob::Run::Tell(std::function<void()> message) const
{
    // Queued to the job itself: dropped with it, and dropped when the run has ended meanwhile.
    BackgroundJob *job = mJob;
    QMetaObject::invokeMethod(
        job,
        [job, number = mNumber, message = std::move(message)] {
            // Comparing the number, not only mRun, also drops a message from an earlier run that
            // arrives after a newer run has started.
            if (job->mRun && job->mRun->mNumber == number)
                message();
        },
        Qt::QueuedConnection);
}

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent)
{
    connect(&mWatcher, &QFutureWatcherBase::finished, this, &BackgroundJob::OnEnded);
    mProgressTimer.setInterval(100);
    connect(&mProgressTimer, &QTimer::timeout, this, [this] {
        if (!mRun)
            return;
        const WriteProgress &counts = mRun->mCounts;
        // A total of 0 means the work has not yet said its size, so no progress is sent.
        if (const qint64 total = counts.total.load(std::memory_order_relaxed); total > 0)
            emit Progress(counts.done.load(std::memory_order_relaxed), total);
    });
}

BackgroundJob::~BackgroundJob()
{
    if (mWatcher.isRunning()) {
        Stop();
        mWatcher.waitForFinished();
    }
}

void BackgroundJob::Stop()
{
    if (mRun)
        mRun->mStop = true;
}

void BackgroundJob::StartErased(ErasedWork work)
{
    mRun = std::make_shared<Run>(this, ++mRuns);
    mResult.reset();
    mProgressTimer.start();
    // The lambda holds its own shared_ptr to the Run, so the Run stays alive while the thread uses
    // it, even after OnEnded or a next start resets mRun.
    mWatcher.setFuture(QtConcurrent::run([run = mRun, work = std::move(work)] {
        Outcome outcome;
        outcome.failed = true;
        try {
            outcome.result = work(*run);
            outcome.failed = false;
        } catch (const std::bad_alloc &) {
            outcome.failure = QString::fromLatin1("std::bad_alloc");
            outcome.outOfMemory = true;
        } catch (const std::exception &exception) {
            outcome.failure = QString::fromUtf8(exception.what());
        } catch (...) {
            outcome.failure = tr("種類の分からない例外");
        }
        return outcome;
    }));
}

void BackgroundJob::OnEnded()
{
    mProgressTimer.stop();
    Outcome outcome = mWatcher.future().takeResult();
    mRun.reset();
    if (!outcome.failed) {
        mResult = std::move(outcome.result);
        emit Finished();
    } else {
        emit Failed(outcome.failure, outcome.outOfMemory);
    }
}
