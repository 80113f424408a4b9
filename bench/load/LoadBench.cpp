// What a load costs against the tools beside it, as paired runs of whole processes (processor time
// and peak memory of each, one command after the other in every round):
// 1. a declarations-only load (kestrune-report --tree --mode none) against universal-ctags on the
//    same member files and against reading and decoding them (cat | iconv), on the corpus projects
//    and on generated projects of 5,000 and 20,000 procedures;
// 2. on the 20,000-procedure project, --tree --mode call against --procs, at the default budget
//    and at a budget of 4,000,000 nodes;
// 3. the memory of a call node: the slope of peak memory over the node budget, at five budgets;
// 4. a project group of four generated 5,000-procedure projects against one generated
//    20,000-procedure project, declarations only and with call trees;
// 5. with --wine EXE only: the Windows build's kestrune-report.exe under Wine against this build,
//    --tree on each corpus project and the generated 20,000-procedure project, in wall-clock time
//    (Wine's work is shared with its server process, so the program's processor time says little).
//
//   kestrune_load_bench [--rounds N] [--skip-corpus] [--group-only] [--wine EXE]

#include "MemberList.h"
#include "ProcessRun.h"
#include "load/ProjectLoad.h"
#include "support/Corpus.h"
#include "support/SyntheticProject.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

QList<double> Cpu(const QList<ProcessFigures> &runs)
{
    QList<double> out;
    for (const ProcessFigures &run : runs)
        out << run.cpuSeconds;
    return out;
}

QList<double> Peak(const QList<ProcessFigures> &runs)
{
    QList<double> out;
    for (const ProcessFigures &run : runs)
        out << run.peakMb;
    return out;
}

// The median of the round-by-round ratios a / b.
double MedianRatio(const QList<double> &a, const QList<double> &b)
{
    QList<double> ratios;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ratios << a[i] / std::max(b[i], 1e-6);
    return Median(ratios);
}

void CompareWithTools(const QString &name, const QString &projectPath, const QString &scratch, int rounds,
                      bool haveCtags)
{
    const MemberList memberList = WriteMemberList(projectPath, scratch);
    const QStringList &members = memberList.files;
    const qint64 bytes = memberList.bytes;
    const QString &list = memberList.listFile;

    QList<QStringList> commands = {
        {KESTRUNE_REPORT_EXE, "--tree", "--mode", "none", projectPath},
        {"sh", "-c", "xargs -d '\\n' cat < \"$0\" | iconv -c -f CP932 -t UTF-8", list},
    };
    if (haveCtags)
        commands << QStringList{"ctags", "-f", "-", "--langmap=Basic:+.cls.frm.ctl.dsr", "-L", list};
    const auto runs = RunPaired(commands, rounds);
    const QList<double> ours = Cpu(runs[0]);
    const QList<double> floor = Cpu(runs[1]);
    Print("%-26s %5lld %8.1f %9.1f %9.1f %9s %7.2f x %9s\n", qPrintable(name), static_cast<long long>(members.size()),
          bytes / 1048576.0, Median(ours) * 1e3, Median(floor) * 1e3,
          haveCtags ? qPrintable(QString::number(Median(Cpu(runs[2])) * 1e3, 'f', 1)) : "-", MedianRatio(ours, floor),
          haveCtags ? qPrintable(QStringLiteral("%1 x").arg(MedianRatio(ours, Cpu(runs[2])), 0, 'f', 2)) : "-");
}

// Four generated projects of 5,000 procedures in one group against one of 20,000: the same number
// of procedures, lines and calls, read as a group.
void CompareGroupWithOneProject(const QString &scratch, int rounds)
{
    SyntheticProjectSize size;
    size.procedures = 20000;
    const QString single = SyntheticProject::Large(size).WriteTo(scratch + "/single");
    QString group = "VBGROUP 5.0\r\n";
    size.procedures = 5000;
    for (std::uint32_t part = 1; part <= 4; ++part) {
        size.seed = part;
        const QString path = SyntheticProject::Large(size).WriteTo(scratch + QStringLiteral("/group/p%1").arg(part));
        group += QStringLiteral("%1=p%2/%3\r\n")
                     .arg(part == 1 ? "StartupProject" : "Project")
                     .arg(part)
                     .arg(QFileInfo(path).fileName());
    }
    const QString groupFile = scratch + "/group/Four.vbg";
    QFile file(groupFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(groupFile));
    file.write(group.toLatin1());
    file.close();

    Print("\n4. a group of four generated 5000 against one generated 20000 (processor time, peak memory)\n");
    const QList<QStringList> modes = {{"--tree", "--mode", "none"}, {"--procs", "--mode", "call"}};
    for (const QStringList &mode : modes) {
        const auto runs = RunPaired({QStringList{KESTRUNE_REPORT_EXE} + mode + QStringList{groupFile},
                                     QStringList{KESTRUNE_REPORT_EXE} + mode + QStringList{single}},
                                    rounds);
        Print("  %-22s group %7.0f ms %6.0f MB   one project %7.0f ms %6.0f MB   time %.2f x  memory %.2f x\n",
              qPrintable(mode.join(' ')), Median(Cpu(runs[0])) * 1e3, Median(Peak(runs[0])), Median(Cpu(runs[1])) * 1e3,
              Median(Peak(runs[1])), MedianRatio(Cpu(runs[0]), Cpu(runs[1])),
              MedianRatio(Peak(runs[0]), Peak(runs[1])));
    }
}

QList<double> Wall(const QList<ProcessFigures> &runs)
{
    QList<double> out;
    for (const ProcessFigures &run : runs)
        out << run.wallSeconds;
    return out;
}

// The same load under Wine and here; Wine's server is kept running between runs, as it is on a
// desktop where other Windows programs run.
void CompareWithWine(const QString &windowsExe, const QString &scratch, int rounds, bool corpus)
{
    Print("5. --tree under Wine (%s) against this build, wall-clock time\n", qPrintable(windowsExe));
    Print("%-26s %5s %10s %10s %9s\n", "project", "files", "Linux ms", "Wine ms", "Wine/Linux");
    RunProcess({"wineserver", "-p"});
    RunProcess({"wine", windowsExe, "--version"});
    QStringList projects = corpus ? CorpusProjects() : QStringList();
    SyntheticProjectSize size;
    size.procedures = 20000;
    projects << SyntheticProject::Large(size).WriteTo(scratch + QStringLiteral("/wine20000"));
    for (const QString &path : projects) {
        const auto runs =
            RunPaired({{KESTRUNE_REPORT_EXE, "--tree", path}, {"wine", windowsExe, "--tree", path}}, rounds);
        Print("%-26s %5lld %10.1f %10.1f %7.2f x\n", qPrintable(QFileInfo(path).fileName()),
              static_cast<long long>(WriteMemberList(path, scratch).files.size()), Median(Wall(runs[0])) * 1e3,
              Median(Wall(runs[1])) * 1e3, MedianRatio(Wall(runs[1]), Wall(runs[0])));
    }
    RunProcess({"wineserver", "-k"});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    bool corpus = true;
    bool groupOnly = false;
    QString wineExe;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == "--skip-corpus")
            corpus = false;
        else if (args[i] == "--group-only")
            groupOnly = true;
        else if (args[i] == "--wine" && i + 1 < args.size())
            wineExe = args[++i];
    }
    const bool haveCtags = !QStandardPaths::findExecutable("ctags").isEmpty();
    QTemporaryDir scratch;
    // Under Wine the program's work is shared with Wine's server, so those runs are timed by the clock.
    Print("load average %s; %d rounds; medians of %s\n\n", qPrintable(LoadAverage()), rounds,
          wineExe.isEmpty() || groupOnly ? "processor time" : "wall-clock time");
    if (groupOnly) {
        CompareGroupWithOneProject(scratch.path(), rounds);
        return 0;
    }
    if (!wineExe.isEmpty()) {
        CompareWithWine(wineExe, scratch.path(), rounds, corpus);
        return 0;
    }

    Print("1. declarations only (--tree --mode none) against read+decode (cat | iconv) and ctags\n");
    Print("%-26s %5s %8s %9s %9s %9s %9s %9s\n", "project", "files", "MB", "ours ms", "floor ms", "ctags ms",
          "vs floor", "vs ctags");
    if (corpus) {
        for (const QString &path : CorpusProjects())
            CompareWithTools(QFileInfo(path).fileName(), path, scratch.path(), rounds, haveCtags);
    }
    QString big;
    for (const int procedures : {5000, 20000}) {
        SyntheticProjectSize size;
        size.procedures = procedures;
        const QString path =
            SyntheticProject::Large(size).WriteTo(scratch.path() + QStringLiteral("/p%1").arg(procedures));
        CompareWithTools(QStringLiteral("generated %1").arg(procedures), path, scratch.path(), rounds, haveCtags);
        big = path;
    }

    Print("\n2. generated 20000: --tree --mode call against --procs (peak memory, processor time)\n");
    for (const char *budget : {"1000000", "4000000"}) {
        const auto runs = RunPaired({{KESTRUNE_REPORT_EXE, "--tree", "--mode", "call", "--max-nodes", budget, big},
                                     {KESTRUNE_REPORT_EXE, "--procs", "--max-nodes", budget, big}},
                                    rounds);
        Print("  budget %-8s --tree %6.0f MB %7.0f ms   --procs %6.0f MB %7.0f ms   memory %.2f x  time %.2f x\n",
              budget, Median(Peak(runs[0])), Median(Cpu(runs[0])) * 1e3, Median(Peak(runs[1])),
              Median(Cpu(runs[1])) * 1e3, MedianRatio(Peak(runs[0]), Peak(runs[1])),
              MedianRatio(Cpu(runs[0]), Cpu(runs[1])));
    }

    Print("\n3. memory of a call node: peak of --procs over the node budget, generated 20000\n");
    QList<double> nodes, peaks;
    for (const double budget : {250000.0, 500000.0, 1000000.0, 2000000.0, 4000000.0}) {
        QList<double> peak;
        for (int round = 0; round < std::max(1, rounds / 2); ++round)
            peak << RunProcess({KESTRUNE_REPORT_EXE, "--procs", "--max-nodes", QString::number(budget, 'f', 0), big})
                        .peakMb;
        nodes << budget;
        peaks << Median(peak) * 1048576.0;
        Print("  %9.0f nodes  %7.1f MB\n", budget, Median(peak));
    }
    Print("  slope: %.1f bytes per call node\n", Slope(nodes, peaks));
    CompareGroupWithOneProject(scratch.path(), rounds);
    return 0;
}
