#pragma once

#include "app/BackgroundJob.h"
#include "report/ReportResult.h"
#include "report/ReportSource.h"

#include <QObject>

#include <atomic>
#include <functional>

// Writes a report (or another file made from the project: the procedure list as CSV) for the
// window as a BackgroundJob, so that the window keeps answering while a report of a million lines
// is written. What it is written from must not change until Finished (the window refuses ticks
// while busy).
class ReportSaver final : public QObject {
    Q_OBJECT

public:
    // Writes the file, polling the stop request it is given and telling progress how far it is
    // (a job that cannot tell leaves it alone).
    using Job = std::function<ReportResult(const std::atomic<bool> *stop, WriteProgress *progress)>;

    // A running save is stopped and waited for when the saver goes: it reads the window's tree.
    explicit ReportSaver(QObject *parent = nullptr);

    // Starts writing; path names the file in the result should the job throw.
    void Start(const QString &path, Job job);
    // Asks the running save to stop; the file is then left as it was.
    void Stop() { mJob.Stop(); }
    bool IsRunning() const { return mJob.IsRunning(); }

    // A size in bytes as the window shows it, in the units of Windows (1 KB = 1024 bytes), with
    // one decimal below 100: "約 1.2 GB", "約 340 MB"; under a kilobyte, "512 バイト".
    static QString SizeText(qint64 bytes);

signals:
    // How far the running save is, a few times a second once it knows its size: entries written
    // and entries in all.
    void Progress(qint64 done, qint64 total);
    // The save has ended: written, stopped, or failed with the reason (also when the job threw).
    void Finished(const ReportResult &result);

private:
    QString mPath;
    BackgroundJob mJob;
};
