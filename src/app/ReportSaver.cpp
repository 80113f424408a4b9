#include "app/ReportSaver.h"

#include <QtConcurrent>

ReportSaver::ReportSaver(QObject *parent) : QObject(parent)
{
    connect(&mWatcher, &QFutureWatcherBase::finished, this, [this] {
        mProgressTimer.stop();
        emit Finished(mWatcher.future().takeResult());
    });
    mProgressTimer.setInterval(100);
    connect(&mProgressTimer, &QTimer::timeout, this, [this] {
        if (const qint64 total = mProgress.total.load(std::memory_order_relaxed); total > 0)
            emit Progress(mProgress.done.load(std::memory_order_relaxed), total);
    });
}

ReportSaver::~ReportSaver()
{
    if (mWatcher.isRunning()) {
        mStop = true;
        mWatcher.waitForFinished();
    }
}

void ReportSaver::Start(const QString &path, Job job)
{
    mStop = false;
    mProgress.done = 0;
    mProgress.total = 0;
    mProgressTimer.start();
    mWatcher.setFuture(QtConcurrent::run([this, path, job = std::move(job)] {
        try {
            return job(&mStop, &mProgress);
        } catch (const std::bad_alloc &) {
            ReportResult failed;
            failed.file = path;
            failed.reason = tr("メモリが足りません");
            return failed;
        }
    }));
}
