#pragma once

#include "report/ReportResult.h"
#include "report/ReportSource.h"

#include <QFutureWatcher>
#include <QObject>

#include <atomic>

// Writes a report for the window on a worker thread, so that the window keeps answering while a
// report of a million lines is written. The tree must not change until Finished (the window
// refuses ticks while busy).
class ReportSaver final : public QObject {
    Q_OBJECT

public:
    using Writer = ReportResult (*)(const QString &path, const ReportSource &source);

    explicit ReportSaver(QObject *parent = nullptr);
    // A running save is stopped and waited for: it reads the window's tree.
    ~ReportSaver() override;

    // Starts writing; the stop request of source is the saver's own.
    void Start(Writer write, const QString &path, ReportSource source);
    // Asks the running save to stop; the file is then left as it was.
    void Stop() { mStop = true; }
    bool IsRunning() const { return mWatcher.isRunning(); }

signals:
    void Finished(const ReportResult &result);

private:
    QFutureWatcher<ReportResult> mWatcher;
    std::atomic<bool> mStop{false};
};
