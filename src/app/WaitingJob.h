#pragma once

#include "app/BackgroundJob.h"
#include "app/BusyState.h"

#include <QEventLoop>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

// Runs work(BackgroundJob::Run &) on a worker while the caller waits and the window answers:
// busy meanwhile, so that every part but the stop question waits, and a confirmed stop asks the
// work to stop. progress(done, in all) is told a few times a second once the work counts. Returns
// the work's result; nothing when it threw, with failure saying what.
template <typename Work>
auto RunWhileWaiting(BusyState &busy, Work work, const std::function<void(qint64, qint64)> &progress, QString &failure)
    -> std::optional<std::invoke_result_t<Work &, BackgroundJob::Run &>>
{
    using Result = std::invoke_result_t<Work &, BackgroundJob::Run &>;
    BackgroundJob job;
    QEventLoop loop;
    bool failed = false;
    QObject::connect(&job, &BackgroundJob::Finished, &loop, &QEventLoop::quit);
    QObject::connect(&job, &BackgroundJob::Failed, &loop, [&](const QString &why, bool outOfMemory) {
        failed = true;
        failure = outOfMemory ? BusyState::OutOfMemoryText() : why;
        loop.quit();
    });
    if (progress)
        QObject::connect(&job, &BackgroundJob::Progress, &loop, progress);
    busy.Begin();
    const QMetaObject::Connection stop = QObject::connect(&busy, &BusyState::StopConfirmed, &job, &BackgroundJob::Stop);
    job.Start(std::move(work));
    while (job.IsRunning())
        loop.exec();
    QObject::disconnect(stop);
    busy.End();
    if (failed)
        return std::nullopt;
    return job.TakeResult<Result>();
}
