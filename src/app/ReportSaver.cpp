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

void ReportSaver::Start(Writer write, const QString &path, ReportSource source)
{
    mStop = false;
    source.stop = &mStop;
    mWatcher.setFuture(QtConcurrent::run([write, path, source = std::move(source)] {
        try {
            return write(path, source);
        } catch (const std::bad_alloc &) {
            ReportResult failed;
            failed.file = path;
            failed.reason = QStringLiteral("メモリが足りません");
            return failed;
        }
    }));
}
