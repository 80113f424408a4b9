#pragma once

#include "report/ReportSource.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Runs one piece of work at a time off the window's thread, so that the window never waits: a
// load, a report, the procedure list as CSV. The work polls a stop request and may say how far it
// is; it ends in Finished, its result kept for TakeResult, or in Failed with the text of whatever
// it threw. No exception of the work ends the program.
class BackgroundJob final : public QObject {
    Q_OBJECT

public:
    // What the work is handed on its thread.
    class Run final {
    public:
        Run(BackgroundJob *job, quint64 number) : mJob(job), mNumber(number) {}

        const std::atomic<bool> *StopFlag() const { return &mStop; }
        bool StopRequested() const { return mStop.load(std::memory_order_relaxed); }
        // Entries done and in all, read on the window's thread a few times a second.
        WriteProgress *Counts() { return &mCounts; }
        // Runs message on the window's thread, unless this run has ended by then.
        void Tell(std::function<void()> message) const;

    private:
        friend class BackgroundJob;
        BackgroundJob *mJob;
        quint64 mNumber;
        std::atomic<bool> mStop{false};
        WriteProgress mCounts;
    };

    explicit BackgroundJob(QObject *parent = nullptr);
    // A running work is asked to stop and waited for: it may read what its owner holds.
    ~BackgroundJob() override;

    // Starts work(Run &) on a worker thread; its return value is kept until TakeResult. Only one
    // work runs at a time: the caller starts the next once this one has ended.
    template <typename Work> void Start(Work work)
    {
        using Result = std::invoke_result_t<Work &, Run &>;
        StartErased([work = std::move(work)](Run &run) mutable -> std::shared_ptr<void> {
            return std::make_shared<Result>(work(run));
        });
    }
    // The result of the work that has just Finished.
    template <typename Result> Result TakeResult()
    {
        return std::move(*std::static_pointer_cast<Result>(std::exchange(mResult, nullptr)));
    }
    // Asks the running work to stop; it ends as it ends, with Finished or Failed.
    void Stop();
    bool IsRunning() const { return mRun != nullptr; }

signals:
    // How far the running work is, once it knows its size: entries done and in all.
    void Progress(qint64 done, qint64 total);
    void Finished();
    // The work threw: what() of its exception (or a note that it was of no known kind);
    // outOfMemory when it was std::bad_alloc.
    void Failed(const QString &reason, bool outOfMemory);

private:
    using ErasedWork = std::function<std::shared_ptr<void>(Run &)>;
    struct Outcome {
        std::shared_ptr<void> result;
        bool failed = false;
        QString failure;
        bool outOfMemory = false;
    };

    void StartErased(ErasedWork work);
    void OnEnded();

    QFutureWatcher<Outcome> mWatcher;
    std::shared_ptr<Run> mRun; // the running work's, until its end has been passed on
    quint64 mRuns = 0;
    std::shared_ptr<void> mResult;
    QTimer mProgressTimer;
};
