// The two readings of calls side by side: what each finds and what each costs.
//
//   kestrune_call_reading_bench [--runs N] [--procedures N] [--show N] [PROJECT.vbp|GROUP.vbg ...]
//
// For each project (by default the 20,000-procedure synthetic project), loads it in turn with the
// text reading and with the code reading, without trees, as `--xref` does, and prints:
// - the calls each reading finds, the text reading's calls that the code reading does not find
//   ("no call": a name inside a longer name, in a string, a method of another class) and the code
//   reading's calls that the text reading misses (calls at the start of a line, type characters,
//   another letter case);
// - the unused procedures under each, and those the code reading leaves to review;
// - the medians of the paired loads' processor time, and their ratio (code / text);
// - with --show N, up to N calls of each difference, "caller -> callee", to see why they differ;
// - whole processes in turn: the code reading with references, as a window load reads them
//   (kestrune-report --calls code --xref --refs KEY), against the text reading's --xref: the medians
//   of the pairs' ratios of processor time and of peak memory.

#include "ProcessRun.h"
#include "Stopwatch.h"
#include "analysis/References.h"
#include "load/ProjectLoad.h"
#include "support/SyntheticProject.h"
#include "vb/CodeModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace {

LoadOptions OptionsFor(CallReading reading)
{
    LoadOptions options;
    options.switches.Call = false;
    options.switches.Rev = false;
    options.switches.calls = reading;
    options.keepCodeModel = true;
    return options;
}

// Calls the code reading finds that the first code reading could not: calls of property
// procedures (distinct pairs), and call places through a chain (a name after a Function's or
// Property Get's value, link by link).
void PrintThroughPropertiesAndChains(const LoadedProject &asCode)
{
    int propertyCalls = 0;
    const CallRelation &relation = asCode.xref.Relation();
    for (int p = 0; p < relation.Count(); ++p) {
        relation.ForEachCallee(p, [&](int callee) {
            propertyCalls += asCode.procedures.At(callee).kind == QLatin1StringView("PROPERTY");
        });
    }
    int chained = 0;
    if (asCode.code) {
        for (const Use &use : asCode.code->Uses()) {
            if (!use.throughChain || !use.target.IsDeclaration())
                continue;
            const Declaration &target = asCode.code->DeclarationAt(use.target.value);
            chained += target.IsProcedure() && use.kind != UseKind::AddressOf;
        }
    }
    std::printf("  code calls of properties %d, call places through chains %d\n", propertyCalls, chained);
}

// The calls by key: under the code reading the procedure list is the code model's, which can hold
// procedures the line rule misses, so list indexes of the two loads differ.
using Calls = std::set<std::pair<QString, QString>>;

Calls CallsOf(const LoadedProject &project)
{
    Calls calls;
    const CallRelation &relation = project.xref.Relation();
    for (int p = 0; p < relation.Count(); ++p) {
        relation.ForEachCallee(
            p, [&](int callee) { calls.emplace(project.procedures.At(p).key, project.procedures.At(callee).key); });
    }
    return calls;
}

double Median(std::vector<double> values)
{
    return Median(QList<double>(values.begin(), values.end()));
}

std::size_t CountNotIn(const Calls &from, const Calls &other)
{
    return static_cast<std::size_t>(
        std::count_if(from.begin(), from.end(), [&](const auto &call) { return !other.contains(call); }));
}

void ShowSome(const char *what, const Calls &from, const Calls &other, int most)
{
    for (const auto &[caller, callee] : from) {
        if (most <= 0)
            break;
        if (other.contains({caller, callee}))
            continue;
        std::printf("    %s: %s -> %s\n", what, qPrintable(caller), qPrintable(callee));
        --most;
    }
}

void Compare(const QString &path, int runs, int show)
{
    std::vector<double> textMs, codeMs, bareMs, referencesMs;
    LoadedProject asText, asCode, withReferences;
    // Without calls, and without calls but with references: the passes' own costs by difference.
    LoadOptions bare = OptionsFor(CallReading::Code);
    bare.readCalls = false;
    LoadOptions references = bare;
    references.readReferences = true;
    for (int run = 0; run < runs; ++run) {
        Stopwatch watch;
        asText = LoadProject(path, OptionsFor(CallReading::Text));
        textMs.push_back(watch.ElapsedCpuMs());
        watch.Restart();
        asCode = LoadProject(path, OptionsFor(CallReading::Code));
        codeMs.push_back(watch.ElapsedCpuMs());
        watch.Restart();
        LoadProject(path, bare);
        bareMs.push_back(watch.ElapsedCpuMs());
        watch.Restart();
        withReferences = LoadProject(path, references);
        referencesMs.push_back(watch.ElapsedCpuMs());
    }
    if (!asText.loaded) {
        std::printf("%s: not loaded\n", qPrintable(path));
        return;
    }
    const auto textCalls = CallsOf(asText);
    const auto codeCalls = CallsOf(asCode);
    const std::size_t noCall = CountNotIn(textCalls, codeCalls);
    const std::size_t missed = CountNotIn(codeCalls, textCalls);
    const auto percent = [](std::size_t part, std::size_t whole) { return whole ? 100.0 * part / whole : 0.0; };
    std::printf("%s: %d procedures (%d as code)\n", qPrintable(QFileInfo(path).fileName()), asText.procedures.Count(),
                asCode.procedures.Count());
    std::printf("  calls: text %zu, code %zu; text calls that are none %zu (%.0f%%), calls the text misses %zu "
                "(%.0f%%)\n",
                textCalls.size(), codeCalls.size(), noCall, percent(noCall, textCalls.size()), missed,
                percent(missed, codeCalls.size()));
    ShowSome("no call", textCalls, codeCalls, show);
    ShowSome("missed", codeCalls, textCalls, show);
    PrintThroughPropertiesAndChains(asCode);
    std::printf("  unused: text %d, code %d, to review %d\n", asText.xref.UnusedCount(), asCode.xref.UnusedCount(),
                asCode.xref.ReviewCount());
    const double text = Median(textMs);
    const double code = Median(codeMs);
    std::printf("  load without trees, processor ms (median of %d pairs): text %.1f, code %.1f, ratio %.2f\n", runs,
                text, code, code / std::max(text, 0.001));
    // References: their pass against the code reading's call pass, and the slowest lookup of one
    // node's places (what "find references" asks).
    const double none = Median(bareMs);
    const double callPass = std::max(Median(codeMs) - none, 0.001);
    const double referencePass = Median(referencesMs) - none;
    double slowestUs = 0;
    std::size_t places = 0;
    for (NodeIndex node = 0; node < withReferences.tree.Count(); ++node) {
        if (withReferences.tree.IsCallNode(node) || !IsReferenceTarget(withReferences.tree.Image(node)))
            continue;
        Stopwatch lookup;
        places += withReferences.references.Of(node).size();
        slowestUs = std::max(slowestUs, lookup.ElapsedCpuMs() * 1000);
    }
    std::printf("  references: %zu places, %zu unused declarations; pass %.1f ms against the call pass %.1f ms, "
                "ratio %.2f; slowest lookup %.1f us\n",
                places, withReferences.unusedDeclarations.size(), referencePass, callPass, referencePass / callPass,
                slowestUs);
    // Whole processes: the code reading with references against the text reading's --xref.
    const QString key = asText.procedures.Count() > 0 ? asText.procedures.At(0).key : QStringLiteral("none");
    const auto pairs =
        RunPaired({{KESTRUNE_REPORT_EXE, "--calls", "code", "--mode", "none", "--xref", "--refs", key, path},
                   {KESTRUNE_REPORT_EXE, "--calls", "text", "--mode", "none", "--xref", path}},
                  runs);
    QList<double> cpu, memory;
    for (int round = 0; round < runs; ++round) {
        cpu << pairs[0][round].cpuSeconds / std::max(pairs[1][round].cpuSeconds, 1e-6);
        memory << pairs[0][round].peakMb / std::max(pairs[1][round].peakMb, 1e-6);
    }
    std::printf("  whole processes, code with references / text --xref (median of %d pairs, load %s): processor "
                "time %.2f, peak memory %.2f\n\n",
                runs, qPrintable(LoadAverage()), Median(cpu), Median(memory));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    int procedures = 20000;
    int show = 0;
    QStringList projects;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--runs" && i + 1 < args.size()) {
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == "--show" && i + 1 < args.size()) {
            show = args[++i].toInt();
        } else if (args[i] == "--procedures" && i + 1 < args.size()) {
            procedures = args[++i].toInt();
        } else if (args[i].startsWith("--")) {
            std::fprintf(stderr, "usage: kestrune_call_reading_bench [--runs N] [--procedures N] [--show N] "
                                 "[PROJECT.vbp|GROUP.vbg ...]\n");
            return 2;
        } else {
            projects << args[i];
        }
    }
    QTemporaryDir temporary;
    if (projects.isEmpty()) {
        SyntheticProjectSize size;
        size.procedures = procedures;
        projects << SyntheticProject::Large(size).WriteTo(temporary.path() + "/synthetic");
    }
    for (const QString &project : projects)
        Compare(project, runs, show);
    return 0;
}
