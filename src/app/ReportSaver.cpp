/*
 * Runs a report-writing job on a BackgroundJob and turns every way it can end into one Finished
 * signal: the job's own result when it ends, or a result built here with the path and reason when
 * it fails. Start stores the path before starting the job, so the failure handler can name the
 * file.
 */
#include "app/ReportSaver.h"

#include "app/BusyState.h"

ReportSaver::ReportSaver(QObject *parent) : QObject(parent)
{
    connect(&mJob, &BackgroundJob::Progress, this, &ReportSaver::Progress);
    connect(&mJob, &BackgroundJob::Finished, this, [this] { emit Finished(mJob.TakeResult<ReportResult>()); });
    connect(&mJob, &BackgroundJob::Failed, this, [this](const QString &reason, bool outOfMemory) {
        ReportResult failed;
        failed.file = mPath;
        // When memory ran out, the shared out-of-memory text replaces whatever reason came with
        // the failure.
        failed.reason = outOfMemory ? BusyState::OutOfMemoryText() : reason;
        emit Finished(failed);
    });
}

void ReportSaver::Start(const QString &path, Job job)
{
    mPath = path;
    mJob.Start([job = std::move(job)](BackgroundJob::Run &run) { return job(run.StopFlag(), run.Counts()); });
}

QString ReportSaver::SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return tr("%1 バイト").arg(bytes);
    static const char *const kUnits[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // The unit stops at PB however large the value. Example: 5,000,000 bytes gives 4882.8 KB, then
    // 4.77 MB, shown as "4.8".
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    QString number = QString::number(value, 'f', value < 100 ? 1 : 0);
    // 2048 bytes gives "2.0", which is shortened to "2".
    if (number.endsWith(QLatin1String(".0")))
        number.chop(2);
    return tr("約 %1 %2").arg(number, QLatin1String(kUnits[unit]));
}
