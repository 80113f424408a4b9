// Benchmark of the cross reference: what the call counts and the unused states add to a load, the
// procedure list written as CSV, and the layout of a call graph of 200 boxes.
//
//   kestrune_xref_bench [--procedures N] [--runs N] [--keep DIR]
//
// Each load is timed twice in turn: the load as it is, and the same steps without the cross
// reference (member facts and relation), so the difference is what the cross reference costs; the
// two parts are also timed by themselves. Defaults: the 20,000-procedure synthetic project, 5 runs
// each, every mode.

#include "Stopwatch.h"
#include "analysis/CallReading.h"
#include "analysis/CallTrees.h"
#include "analysis/CrossReference.h"
#include "analysis/DeclarationScanner.h"
#include "analysis/MemberFacts.h"
#include "graph/CallGraph.h"
#include "graph/GraphRenderer.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"
#include "report/ProcedureCsv.h"
#include "support/SyntheticProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void Print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

LoadOptions OptionsFor(ViewSwitches::TreeMode mode)
{
    LoadOptions options;
    options.switches.Call = mode == ViewSwitches::TreeMode::Call;
    options.switches.Rev = mode == ViewSwitches::TreeMode::Rev;
    return options;
}

struct Times {
    double wallMs = 0;
    double cpuMs = 0;

    static Times Of(const Stopwatch &watch) { return {watch.WallMs(), watch.ElapsedCpuMs()}; }
    Times &operator+=(const Times &other)
    {
        wallMs += other.wallMs;
        cpuMs += other.cpuMs;
        return *this;
    }
    Times operator-(const Times &other) const { return {wallMs - other.wallMs, cpuMs - other.cpuMs}; }
};

struct Parts {
    Times load;  // the load without the cross reference
    Times facts; // reading the member facts
    Times build; // the relation and the states
};

// The steps of LoadProject without the cross reference, with its two parts timed apart.
Parts LoadInParts(const QString &path, const LoadOptions &options)
{
    Parts parts;
    const Stopwatch whole;
    Stopwatch part;
    LoadedProject project;
    project.path = QFileInfo(path).absoluteFilePath();
    QStringList lines;
    if (!ProjectReader::ReadProjectFile(project.path, path, options.encoding, lines, project.problems))
        qFatal("cannot read %s", qPrintable(path));
    const QDir folder = QFileInfo(project.path).absoluteDir();
    std::vector<MemberFacts> members;
    ProjectReadHooks hooks;
    hooks.onMember = [&](const MemberSource &member) {
        ScanDeclarations({project.tree, project.procedures, project.problems, options.switches}, member.node,
                         member.kind, member.source, member.path);
        part.Restart();
        MemberFacts &facts = members.emplace_back(ReadMemberFacts(*member.source));
        facts.key = project.tree.Key(member.node);
        facts.kind = member.kind;
        facts.file = folder.relativeFilePath(member.path);
        parts.facts += Times::Of(part);
    };
    ProjectReader::ReadProjectLines(project.path, lines, {project.tree, project.problems, project.sourceFiles}, hooks);
    // The call index is made before the pass, as the load makes it; when the pass grows trees it
    // would have made it anyway, so only without trees it is part of what the cross reference adds.
    // The relation is read before the pass, as the load reads it, and serves the trees too.
    part.Restart();
    ReadCallsResult calls =
        ReadCalls(options.switches.calls, {project.tree, project.procedures, members, nullptr, {}, {}});
    project.xref = CrossReference::Build(std::move(calls.relation), project.procedures, members,
                                         UnusedProcedures::ReadProjectType(lines));
    parts.build = Times::Of(part);
    ExpansionTarget target{project.tree, project.procedures, project.problems, project.path};
    target.relation = &project.xref.Relation();
    target.textIndex = calls.textIndex.get();
    ExpandCallTrees(target, {options.switches.Mode(), options.maxNodes, nullptr, {}});
    project.tree.SetAllChecked(true);
    project.tree.ClearNodeTags();
    parts.load = Times::Of(whole) - parts.facts - parts.build;
    return parts;
}

// The median of each figure over the runs.
Times Median(std::vector<Times> values)
{
    if (values.empty())
        return {};
    const std::size_t middle = values.size() / 2;
    std::vector<double> wall, cpu;
    for (const Times &t : values) {
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
    }
    std::nth_element(wall.begin(), wall.begin() + static_cast<std::ptrdiff_t>(middle), wall.end());
    std::nth_element(cpu.begin(), cpu.begin() + static_cast<std::ptrdiff_t>(middle), cpu.end());
    return {wall[middle], cpu[middle]};
}

QString Format(const Times &t)
{
    return QStringLiteral("%1 (%2)").arg(t.wallMs, 0, 'f', 1).arg(t.cpuMs, 0, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int procedures = 20000;
    int runs = 5;
    QString keep;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--procedures") {
            procedures = args[i + 1].toInt();
        } else if (args[i] == "--runs") {
            runs = std::max(1, args[i + 1].toInt());
        } else if (args[i] == "--keep") {
            keep = args[i + 1];
        } else {
            std::fprintf(stderr, "usage: kestrune_xref_bench [--procedures N] [--runs N] [--keep DIR]\n");
            return 2;
        }
    }
    QTemporaryDir temporary;
    SyntheticProjectSize size;
    size.procedures = procedures;
    const SyntheticProject generated = SyntheticProject::Large(size);
    const QString written =
        generated.WriteTo(QStringLiteral("%1/p%2").arg(keep.isEmpty() ? temporary.path() : keep).arg(procedures));
    Print("synthetic project: %d procedures, %lld lines; medians of %d paired runs (wall clock, processor time in "
          "brackets, ms)\n",
          procedures, static_cast<long long>(generated.memberLines), runs);
    Print("%-6s %-17s %-17s %-15s %-15s %-15s %s\n", "mode", "load", "without xref", "added", "facts", "relation",
          "ratio");

    LoadedProject kept;
    for (const auto mode : {ViewSwitches::TreeMode::None, ViewSwitches::TreeMode::Call, ViewSwitches::TreeMode::Rev}) {
        const LoadOptions options = OptionsFor(mode);
        std::vector<Times> whole, without, added, facts, build;
        for (int run = 0; run < runs; ++run) {
            const Stopwatch watch;
            LoadedProject project = LoadProject(written, options);
            whole.push_back(Times::Of(watch));
            const Parts parts = LoadInParts(written, options);
            without.push_back(parts.load);
            added.push_back(whole.back() - parts.load);
            facts.push_back(parts.facts);
            build.push_back(parts.build);
            if (mode == ViewSwitches::TreeMode::None)
                kept = std::move(project);
        }
        const char *name = mode == ViewSwitches::TreeMode::None   ? "none"
                           : mode == ViewSwitches::TreeMode::Call ? "call"
                                                                  : "rev";
        Print("%-6s %-17s %-17s %-15s %-15s %-15s %.3f\n", name, qPrintable(Format(Median(whole))),
              qPrintable(Format(Median(without))), qPrintable(Format(Median(added))), qPrintable(Format(Median(facts))),
              qPrintable(Format(Median(build))), Median(whole).wallMs / std::max(Median(without).wallMs, 0.001));
    }
    Print("unused procedures: %d of %d\n\n", kept.xref.UnusedCount(), kept.procedures.Count());

    // The list as CSV, in both encodings.
    const QString folder = keep.isEmpty() ? temporary.path() : keep;
    for (const auto &[name, encoding] : {std::pair{"UTF-8 with byte-order mark", ReportFile::Encoding::Utf8WithBom},
                                         std::pair{"code page 932", ReportFile::Encoding::Cp932}}) {
        std::vector<Times> times;
        qint64 bytes = 0;
        for (int run = 0; run < runs; ++run) {
            const QString path = folder + "/list.csv";
            const Stopwatch watch;
            if (!ProcedureCsv::Write(path, kept.procedures, kept.xref, {{}, nullptr, encoding}).Written())
                qFatal("cannot write %s", qPrintable(path));
            times.push_back(Times::Of(watch));
            bytes = QFileInfo(path).size();
        }
        Print("CSV, %-27s %s ms, %lld bytes\n", name, qPrintable(Format(Median(times))), static_cast<long long>(bytes));
    }

    // The call graph of the procedure with the most callers, as deep as it takes to fill 200 boxes.
    int busiest = 0;
    for (int p = 0; p < kept.xref.Count(); ++p) {
        if (kept.xref.CallerCount(p) > kept.xref.CallerCount(busiest))
            busiest = p;
    }
    int depth = CallGraph::kDefaultDepth;
    CallGraph graph = CallGraph::Build(kept.procedures, kept.xref.Relation(), busiest, depth);
    while (graph.LeftOut() == 0 && depth < 20)
        graph = CallGraph::Build(kept.procedures, kept.xref.Relation(), busiest, ++depth);
    std::vector<Times> build, layout;
    for (int run = 0; run < runs; ++run) {
        Stopwatch watch;
        const QString dot = CallGraph::Build(kept.procedures, kept.xref.Relation(), busiest, depth).ToDot();
        build.push_back(Times::Of(watch));
        watch.Restart();
        if (!GraphRenderer::Render(dot).Rendered())
            qFatal("the graph could not be rendered");
        layout.push_back(Times::Of(watch));
    }
    Print("graph of %s, depth %d: %zu boxes (%d left out), %zu arrows\n", qPrintable(kept.procedures.At(busiest).key),
          depth, graph.Boxes().size(), graph.LeftOut(), graph.Edges().size());
    Print("  boxes and DOT text %s ms, layout and SVG %s ms\n", qPrintable(Format(Median(build))),
          qPrintable(Format(Median(layout))));
    return 0;
}
