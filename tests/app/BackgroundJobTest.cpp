// One way to run work off the window's thread: results, failures of every kind, stops and
// progress, none of which may end the program; and the loader, which runs on it.

#include "app/BackgroundJob.h"
#include "app/ProjectLoader.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

namespace {

// One minute for every wait. Each wait returns as soon as its signal arrives, so the long bound
// only matters on a slow or loaded machine.
constexpr int kWaitMs = 60000;

} // namespace

// Each test holds its BackgroundJob on the stack, so the job's destructor runs at the end of every
// test. The last test shows that this destructor stops the work and waits for it.
class BackgroundJobTest final : public QObject {
    Q_OBJECT

private slots:
    void aResultComesBackOnTheWindowsThread()
    {
        BackgroundJob job;
        QSignalSpy finished(&job, &BackgroundJob::Finished);
        QSignalSpy failed(&job, &BackgroundJob::Failed);
        job.Start([](BackgroundJob::Run &) { return std::make_unique<QString>("done"); });
        // This is checked straight after Start, before the event loop has turned, so IsRunning
        // must already be true when Start returns.
        QVERIFY(job.IsRunning());
        // The spy's wait runs the event loop, which is where a result that crosses threads gets
        // delivered to this thread.
        QVERIFY(finished.wait(kWaitMs));
        QVERIFY(failed.isEmpty());
        QVERIFY(!job.IsRunning());
        // The result is taken out by naming its type, which lets a move-only value such as a
        // unique_ptr come back.
        QCOMPARE(*job.TakeResult<std::unique_ptr<QString>>(), QString("done"));
    }

    // Each row pairs a kind of throw with the text and the out-of-memory flag that Failed must
    // carry. Kind 3 throws an int, which has no what(), so its row expects the job's fixed text
    // for an unknown exception.
    void whateverTheWorkThrowsIsAFailureWithItsText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("outOfMemory");
        QTest::newRow("runtime_error") << 0 << "disk on fire" << false;
        QTest::newRow("logic_error, Japanese text") << 1 << "索引が範囲外です" << false;
        QTest::newRow("bad_alloc") << 2 << "std::bad_alloc" << true;
        QTest::newRow("not an exception class") << 3 << "種類の分からない例外" << false;
    }

    void whateverTheWorkThrowsIsAFailureWithItsText()
    {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QFETCH(bool, outOfMemory);
        BackgroundJob job;
        QSignalSpy finished(&job, &BackgroundJob::Finished);
        QSignalSpy failed(&job, &BackgroundJob::Failed);
        // The explicit int return type lets the lambda compile even though every path throws.
        job.Start([kind](BackgroundJob::Run &) -> int {
            switch (kind) {
            case 0:
                throw std::runtime_error("disk on fire");
            case 1:
                throw std::logic_error("索引が範囲外です");
            case 2:
                throw std::bad_alloc();
            default:
                throw 42;
            }
        });
        QVERIFY(failed.wait(kWaitMs));
        QVERIFY(finished.isEmpty());
        // Failed carries the reason as its first argument and the out-of-memory flag as its
        // second.
        QCOMPARE(failed.first().at(0).toString(), reason);
        QCOMPARE(failed.first().at(1).toBool(), outOfMemory);
        QVERIFY(!job.IsRunning());

        // The job goes on: the next work runs as if nothing had happened.
        job.Start([](BackgroundJob::Run &) { return 7; });
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(job.TakeResult<int>(), 7);
    }

    void aStopIsSeenByTheWorkAndMessagesComeBeforeTheEnd()
    {
        BackgroundJob job;
        QSignalSpy finished(&job, &BackgroundJob::Finished);
        QStringList told;
        // The work only polls StopRequested. The function handed to Tell is run by the window's
        // event loop, so told is only touched on this thread.
        job.Start([&told](BackgroundJob::Run &run) {
            run.Tell([&told] { told.append("while running"); });
            while (!run.StopRequested())
                QThread::msleep(1);
            // The stop flag is returned so the test proves the work saw the stop, rather than
            // ending by itself.
            return run.StopRequested();
        });
        // The message is delivered by the window's event loop while the work waits for the stop.
        QTRY_COMPARE_WITH_TIMEOUT(told, QStringList({"while running"}), kWaitMs);
        job.Stop();
        QVERIFY(finished.wait(kWaitMs));
        QVERIFY(job.TakeResult<bool>());

        // What a run tells is delivered before its end, in the order told.
        told.clear();
        // This slot is connected after the spy and appends "end" when Finished arrives. The
        // expected list therefore shows that both told functions ran first.
        connect(&job, &BackgroundJob::Finished, this, [&told] { told.append("end"); });
        job.Start([&told](BackgroundJob::Run &run) {
            run.Tell([&told] { told.append("first"); });
            run.Tell([&told] { told.append("second"); });
            return 0;
        });
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(told, QStringList({"first", "second", "end"}));
    }

    void progressIsReportedOnceTheWorkKnowsItsSize()
    {
        BackgroundJob job;
        QSignalSpy progress(&job, &BackgroundJob::Progress);
        QSignalSpy finished(&job, &BackgroundJob::Finished);
        job.Start([](BackgroundJob::Run &run) {
            // The work writes the counts from its own thread. Progress reports them with done as
            // its first argument and total as its second.
            run.Counts()->total = 10;
            run.Counts()->done = 4;
            while (!run.StopRequested())
                QThread::msleep(1);
            return 0;
        });
        QVERIFY(progress.wait(kWaitMs));
        QCOMPARE(progress.last().at(0).toLongLong(), 4);
        QCOMPARE(progress.last().at(1).toLongLong(), 10);
        // The work loops until it is stopped, so Finished can only come after this Stop.
        job.Stop();
        QVERIFY(finished.wait(kWaitMs));
    }

    void aLoadThatThrowsFailsWithItsReasonAgainstItsPath()
    {
        // The loader is given its load function, so the load can throw without reading any file.
        ProjectLoader loader(nullptr, [](const QString &, const LoadOptions &) -> LoadedProject {
            throw std::runtime_error("disk on fire");
        });
        QSignalSpy failed(&loader, &ProjectLoader::Failed);
        bool finished = false;
        connect(&loader, &ProjectLoader::Finished, this, [&finished] { finished = true; });
        loader.Start("/p/Shop.vbp", LoadOptions());
        QVERIFY(failed.wait(kWaitMs));
        QVERIFY(!finished);
        const auto problems = failed.first().first().value<ProblemList>();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().file, QString("/p/Shop.vbp"));
        QCOMPARE(problems.first().line, 0);
        QCOMPARE(problems.first().message, QString("プロジェクトを読み込めませんでした: disk on fire"));
    }

    void aJobGoingAwayStopsItsWorkAndWaits()
    {
        std::atomic<bool> sawStop{false};
        {
            // The job is destroyed at the end of this block while its work still loops. Unless the
            // destructor requests the stop and waits, sawStop is still false when it is checked
            // below.
            BackgroundJob job;
            job.Start([&sawStop](BackgroundJob::Run &run) {
                while (!run.StopRequested())
                    QThread::msleep(1);
                sawStop = true;
                return 0;
            });
        }
        QVERIFY(sawStop);
    }
};

QTEST_GUILESS_MAIN(BackgroundJobTest)
#include "BackgroundJobTest.moc"
