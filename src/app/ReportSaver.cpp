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

QString ReportSaver::SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return tr("%1 バイト").arg(bytes);
    static const char *const kUnits[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    QString number = QString::number(value, 'f', value < 100 ? 1 : 0);
    if (number.endsWith(QLatin1String(".0")))
        number.chop(2);
    return tr("約 %1 %2").arg(number, QLatin1String(kUnits[unit]));
}
