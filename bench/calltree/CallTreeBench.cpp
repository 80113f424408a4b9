// Benchmark of the call-tree expansion pass: writes synthetic projects of several sizes, loads
// them and prints the time of reading and scanning, the time of the pass, the nodes made and the
// peak memory; on the smaller project also the literal form of the pass, its time and whether
// both give the same tree.
//
//   calltree_bench [--sizes N,N,...] [--mode call|rev] [--literal N] [--budget N] [--runs N] [--keep DIR]
//
// --sizes: procedures of the projects in the table (default 5000,10000,20000); --literal: of the
// project compared with the literal pass (default 2000, 0 for none); --budget: one node budget
// for all (default 50 nodes a procedure in the table, 25 in the comparison); --runs: loads per
// size, the fastest shown (default 3); --keep: write the projects there and leave them.

#include "../../tests/analysis/LiteralCallTrees.h"
#include "Stopwatch.h"
#include "analysis/CallTrees.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"
#include "support/SyntheticProject.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>

namespace {

using ExpandPass = bool (*)(ExpansionTarget &, const ExpansionOptions &);

struct Times {
    double wallMs = 0;
    double cpuMs = 0;
};

struct Measure {
    Times read;   // from the start of the load to the start of the pass
    Times expand; // the pass
    Times total;  // the whole load, closing steps included
    std::int64_t nodesMade = 0;
    std::int64_t peakKb = 0;
    LoadedProject project;
};

// The peak resident size of this process since the last reset, in KiB.
std::int64_t PeakKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void ResetPeak()
{
    // Hand back what earlier runs freed, so that it does not count as this run's.
    malloc_trim(0);
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

Measure Load(const QString &path, ViewSwitches::TreeMode mode, std::int64_t maxNodes, ExpandPass expand)
{
    Measure m;
    LoadOptions options;
    options.switches.Call = mode == ViewSwitches::TreeMode::Call;
    options.switches.Rev = mode == ViewSwitches::TreeMode::Rev;
    options.maxNodes = maxNodes;
    Stopwatch whole;
    options.expandPass = [&](ExpansionTarget &target, const ExpansionOptions &o) {
        m.read = {whole.WallMs(), whole.ElapsedCpuMs()};
        const NodeIndex before = target.tree.Count();
        const Stopwatch pass;
        const bool finished = expand(target, o);
        m.expand = {pass.WallMs(), pass.ElapsedCpuMs()};
        m.nodesMade = target.tree.Count() - before;
        return finished;
    };
    ResetPeak();
    whole.Restart();
    m.project = LoadProject(path, options);
    m.total = {whole.WallMs(), whole.ElapsedCpuMs()};
    m.peakKb = PeakKb();
    return m;
}

void Print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes = {5000, 10000, 20000};
    int literalSize = 2000;
    std::int64_t fixedBudget = 0;
    int runs = 3;
    ViewSwitches::TreeMode mode = ViewSwitches::TreeMode::Call;
    QString keep;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--sizes") {
            sizes.clear();
            for (const QString &s : args[i + 1].split(','))
                sizes << s.toInt();
        } else if (args[i] == "--literal") {
            literalSize = args[i + 1].toInt();
        } else if (args[i] == "--runs") {
            runs = std::max(1, args[i + 1].toInt());
        } else if (args[i] == "--budget") {
            fixedBudget = args[i + 1].toLongLong();
        } else if (args[i] == "--mode") {
            mode = args[i + 1] == "rev" ? ViewSwitches::TreeMode::Rev : ViewSwitches::TreeMode::Call;
        } else if (args[i] == "--keep") {
            keep = args[i + 1];
        } else {
            std::fprintf(stderr, "usage: calltree_bench [--sizes N,N,...] [--mode call|rev] [--literal N] "
                                 "[--budget N] [--runs N] [--keep DIR]\n");
            return 2;
        }
    }
    QTemporaryDir temporary;
    const QString root = keep.isEmpty() ? temporary.path() : keep;
    const char *modeName = mode == ViewSwitches::TreeMode::Rev ? "rev" : "call";

    // Each size: 25 procedures a member, 25 lines a procedure, one body line in ten a call; the
    // budget grows with the size (50 nodes a procedure).
    struct Written {
        QString path;
        std::int64_t lines;
    };
    const auto write = [&](int procedures) {
        SyntheticProjectSize size;
        size.procedures = procedures;
        const SyntheticProject project = SyntheticProject::Large(size);
        return Written{project.WriteTo(QStringLiteral("%1/p%2").arg(root).arg(procedures)), project.memberLines};
    };

    if (literalSize > 0) {
        const std::int64_t budget = 25LL * literalSize;
        const QString path = write(literalSize).path;
        Print("literal comparison: %d procedures, mode %s, budget %lld nodes\n", literalSize, modeName,
              static_cast<long long>(budget));
        const Measure fast = Load(path, mode, budget, ExpandCallTrees);
        const Measure literal = Load(path, mode, budget, ExpandCallTreesLiterally);
        const QString difference = DescribeTreeDifference(literal.project.tree, fast.project.tree);
        Print("  fast pass    %10.1f ms (processor %.1f ms)  %lld nodes made\n", fast.expand.wallMs, fast.expand.cpuMs,
              static_cast<long long>(fast.nodesMade));
        Print("  literal pass %10.1f ms (processor %.1f ms)  %lld nodes made\n", literal.expand.wallMs,
              literal.expand.cpuMs, static_cast<long long>(literal.nodesMade));
        Print("  ratio        %10.0f x (processor %.0f x)  identical: %s\n\n",
              literal.expand.wallMs / std::max(fast.expand.wallMs, 0.001),
              literal.expand.cpuMs / std::max(fast.expand.cpuMs, 0.001),
              difference.isEmpty() ? "yes" : qPrintable(difference));
    }

    Print("times: wall clock (processor)\n");
    Print("%-10s %-7s %-17s %-17s %-17s %10s %8s %7s\n", "procedures", "lines", "read+scan ms", "expansion ms",
          "whole load ms", "nodes made", "budget", "peak MB");
    for (const int procedures : sizes) {
        const Written project = write(procedures);
        const std::int64_t budget = fixedBudget > 0 ? fixedBudget : 50LL * procedures;
        // The best of a few runs: other work on the machine only ever adds time.
        Measure fast;
        for (int run = 0; run < runs; ++run) {
            Measure m = Load(project.path, mode, budget, ExpandCallTrees);
            m.project = LoadedProject(); // only the figures are kept
            if (run == 0 || m.total.wallMs < fast.total.wallMs)
                fast = std::move(m);
        }
        const std::int64_t lines = project.lines;
        const auto times = [](const Times &t) {
            return QStringLiteral("%1 (%2)").arg(t.wallMs, 0, 'f', 0).arg(t.cpuMs, 0, 'f', 0);
        };
        Print("%-10d %-7lld %-17s %-17s %-17s %10lld %8lld %7.0f\n", procedures, static_cast<long long>(lines),
              qPrintable(times(fast.read)), qPrintable(times(fast.expand)), qPrintable(times(fast.total)),
              static_cast<long long>(fast.nodesMade), static_cast<long long>(budget), fast.peakKb / 1024.0);
    }
    return 0;
}
