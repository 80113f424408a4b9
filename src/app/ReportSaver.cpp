#include "app/ReportSaver.h"

#include <QtConcurrent>

ReportSaver::ReportSaver(QObject *parent) : QObject(parent)
{
    connect(&mWatcher, &QFutureWatcherBase::finished, this, [this] { emit Finished(mWatcher.future().takeResult()); });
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
    mWatcher.setFuture(QtConcurrent::run([this, path, job = std::move(job)] {
        try {
            return job(&mStop);
        } catch (const std::bad_alloc &) {
            ReportResult failed;
            failed.file = path;
            failed.reason = tr("メモリが足りません");
            return failed;
        }
    }));
}
