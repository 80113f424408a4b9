// What counting the metrics adds to a load, and how long the assessment page takes to write.
//
//   kestrune_metrics_bench [--rounds N] [--procedures N] [--keep DIR] [PROJECT.vbp|GROUP.vbg ...]
//
// (DIR keeps the generated project, for a whole-process comparison of kestrune-report with and
// without --metrics.)
//
// For each project (by default a generated one of 20,000 procedures) and each reading of calls,
// loads it as the window does (calls and references read, no trees grown) without and with the
// metrics (LoadOptions::measure: the counting in the code model's walk and the assessment), the two
// in turn in each round, the first of a pair alternating, and prints the median, least and most of
// the pairs' ratios of processor time (with / without) with the machine's load before and after.
// Then the assessment page of the last load with metrics: made and written, processor and
// wall-clock time, median of the rounds.

#include "ProcessRun.h"
#include "Stopwatch.h"
#include "load/ProjectLoad.h"
#include "report/AssessmentPage.h"
#include "support/SyntheticProject.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void Print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

LoadOptions WindowLoad(CallReading reading, bool measure)
{
    LoadOptions options;
    options.switches.Call = false;
    options.switches.Rev = false;
    options.switches.calls = reading;
    options.readCalls = true;
    options.readReferences = true;
    options.measure = measure;
    return options;
}

void Compare(const QString &path, int rounds, const QString &scratch)
{
    Print("%s\n", qPrintable(QFileInfo(path).fileName()));
    for (const CallReading reading : {CallReading::Text, CallReading::Code}) {
        const char *name = reading == CallReading::Text ? "text" : "code";
        QList<double> ratios;
        QList<double> without;
        QList<double> with;
        std::shared_ptr<const Assessment> assessment;
        LoadedProject measured;
        const QString loadBefore = LoadAverage();
        // One load of each first, not counted: the files come from the cache from then on.
        LoadProject(path, WindowLoad(reading, false));
        for (int round = 0; round < rounds; ++round) {
            double cost[2] = {0, 0};
            for (int turn = 0; turn < 2; ++turn) {
                const bool measure = (turn + round) % 2 == 1;
                Stopwatch clock;
                LoadedProject project = LoadProject(path, WindowLoad(reading, measure));
                cost[measure ? 1 : 0] = clock.ElapsedCpuMs();
                if (measure)
                    measured = std::move(project);
            }
            without << cost[0];
            with << cost[1];
            ratios << cost[1] / cost[0];
        }
        Print("  %s reading: without %.0f ms, with %.0f ms of processor time (medians); with/without: median "
              "%.3f, least %.3f, most %.3f over %d pairs; load %s before, %s after\n",
              name, Median(without), Median(with), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), rounds, qPrintable(loadBefore),
              qPrintable(LoadAverage()));
        if (!measured.assessment)
            continue;
        QList<double> pageCpu;
        QList<double> pageWall;
        qsizetype bytes = 0;
        for (int round = 0; round < rounds; ++round) {
            Stopwatch clock;
            const QString page = AssessmentPage::Page(*measured.assessment, measured.procedures, measured.metrics,
                                                      measured.path, measured.switches.calls);
            const ReportResult written = AssessmentPage::Write(scratch + QStringLiteral("/assessment.html"), page, {});
            pageCpu << clock.ElapsedCpuMs();
            pageWall << clock.WallMs();
            bytes = page.size();
            if (!written.Written())
                Print("  the page was not written: %s\n", qPrintable(written.Message()));
        }
        Print("  %s reading: the assessment page (%lld characters) made and written in %.0f ms of processor time, "
              "%.0f ms wall-clock (medians of %d)\n",
              name, static_cast<long long>(bytes), Median(pageCpu), Median(pageWall), rounds);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 7;
    int procedures = 20000;
    QStringList projects;
    QString keep;
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--rounds") && i + 1 < arguments.size())
            rounds = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--keep") && i + 1 < arguments.size())
            keep = arguments[++i];
        else if (arguments[i] == QLatin1String("--procedures") && i + 1 < arguments.size())
            procedures = std::max(1, arguments[++i].toInt());
        else
            projects << arguments[i];
    }
    QTemporaryDir scratch;
    if (projects.isEmpty()) {
        SyntheticProjectSize size;
        size.procedures = procedures;
        projects << SyntheticProject::Large(size).WriteTo(keep.isEmpty() ? scratch.path() + QStringLiteral("/generated")
                                                                         : keep);
    }
    for (const QString &project : projects)
        Compare(project, rounds, scratch.path());
    return 0;
}
